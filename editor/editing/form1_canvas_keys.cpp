// The editor window's own key events: the canvas key table. Keys typed into a control are the
// control's; the window does not preview them.

#include "editor/shell/form1.h"

#include "editor/editing/canvas_keys.h"
#include "editor/editing/canvas_mouse.h"
#include "editor/forms/vb_errors.h"

#include <QApplication>
#include <QKeyEvent>

namespace editor {

namespace {

// The key code of a key event, as the table names keys; 0 for keys it has no use for.
int keyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    switch (key) {
    case Qt::Key_Escape: return editing::key::kEscape;
    case Qt::Key_Space: return editing::key::kSpace;
    case Qt::Key_Control: return editing::key::kControl;
    case Qt::Key_Delete: return editing::key::kDelete;
    default: return 0;
    }
}

// The modifier mask: Shift, Ctrl and Alt; other modifiers (the keypad's) do not count.
int modifierMaskOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m.testFlag(Qt::ShiftModifier) ? editing::modifier::kShift : 0) |
           (m.testFlag(Qt::ControlModifier) ? editing::modifier::kCtrl : 0) |
           (m.testFlag(Qt::AltModifier) ? editing::modifier::kAlt : 0);
}

// The window itself has the focus, not one of its controls.
bool keysAreTheWindows(const QWidget& window) {
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == &window;
}

}  // namespace

void Form1::Form_KeyDown(int KeyCode, int Shift) {
    using C = editing::CanvasKeyCommand;
    switch (editing::canvasKeyCommand(KeyCode, Shift)) {
    case C::LeaveMode: leavePointEditingMode(); break;
    case C::SnapToGuidelines: snapToGuidelines(); break;
    case C::CtrlDown: editing::ctrlKeyDown(pointEditing); break;
    case C::CopyPoint: copyPoint_Click(); break;
    case C::CopyPath: copyPath_Click(); break;
    case C::CopySprite: copySprite_Click(); break;
    case C::PointHere: createPoint_Click(); break;
    case C::CutPoint: cutpoint_Click(); break;
    case C::CutPath: cutPath_Click(); break;
    case C::CutSprite: cutSprite_Click(); break;
    case C::HorizontalGuideline: hGuideline_click(); break;
    case C::VerticalGuideline: vGuideline_Click(); break;
    case C::PastePoint: pastePoint_Default_Click(); break;
    case C::PastePath: pastePath_Default_Click(); break;
    case C::PasteSprite: pasteSprite_Click(); break;
    case C::RemovePoint: removePoint_Click(); break;
    case C::RemoveGuidelines: removeGuidelineAtMouse(); break;
    case C::None: break;
    }
}

bool Form1::event(QEvent* event) {
    // While the canvas shows, a lone Alt is the canvas's: handed on, the frame's menu bar would
    // take the focus with it and swallow the next key, Esc included.
    if (event->type() == QEvent::ShortcutOverride && pointEditing.modeOn() && keysAreTheWindows(*this)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool Form1::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab leave the keys with the canvas while it shows: nothing else there takes
    // them, and the canvas commands would go with the focus.
    if (pointEditing.modeOn() && keysAreTheWindows(*this)) return true;
    return QWidget::focusNextPrevChild(next);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // The canvas takes commands only while it shows (the point-editing mode), and not while the
    // effect panel is open, whatever has the focus.
    if (!pointEditing.modeOn() || !keysAreTheWindows(*this) || effectPanelOpen()) {
        event->ignore();
        return;
    }
    const int keyCode = keyCodeOf(*event);
    const int shift = modifierMaskOf(*event);
    if (editing::canvasKeyCommand(keyCode, shift) == editing::CanvasKeyCommand::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Every press counts, auto-repeated ones too: holding P adds a point per repeat.
    forms::guardEvent("Form1.Form_KeyDown", [&] { Form_KeyDown(keyCode, shift); });
}

}  // namespace editor
