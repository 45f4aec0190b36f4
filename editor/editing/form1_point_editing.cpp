// The editor window's point-editing mode: "Edit Points", Esc, the hint label, the deferred
// redraw and the selection marker. The work is done by the editing core; this only wires the
// controls and timers to it.

#include "editor/shell/form1.h"

#include "editor/editing/canvas_mouse.h"

#include "editor/forms/clickable_label.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QApplication>

namespace editor {

void Form1::placeCanvasControls() {
    // The hint lies on a layer of its own that shows only with the canvas: while the properties
    // view is up the hint keeps its shown state but is not drawn over the tabs, like the rest of
    // the canvas.
    auto* canvasLayer = new QWidget(this);
    forms::place(canvasLayer, 3960, 120, 8295, 495);
    canvasLayer->hide();
    auto* hint = new forms::ClickableLabel(
        "Press the escape (ESC) key to return to the properties window (Click to hide)", canvasLayer);
    QFont font("MS Sans Serif");
    font.setPointSize(12);
    hint->setFont(font);
    hint->setStyleSheet("background: transparent;");
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->clickName = "Form1.escWarning_Click";
    hint->onClick = [this] { escWarning_Click(); };
    forms::place(hint, 0, 0, 8295, 495);
    hint->hide();
    escWarning = hint;

    QObject::connect(Command11, &QPushButton::clicked, this,
                     [this] { forms::guardEvent("Form1.Command11_Click", [this] { Command11_Click(); }); });

    // Both timers tick only while they have work; an idle editor costs no processor time.
    updateTimer.setInterval(1);
    updateTimer.setWork([this] {
        // A modal box runs its own event loop: the redraw waits until it closes.
        return pointEditing.state.redrawPending && !pointEditing.busy() && !QApplication::activeModalWidget();
    });
    updateTimer.onTimeout([this] { forms::guardEvent("Form1.updateTimer_Timer", [this] { updateTimer_Timer(); }); });
    Timer4.setInterval(1);
    Timer4.setWork([this] { return editing::selectionMarkerOutOfPlace(pointEditing); });
    Timer4.onTimeout([this] { forms::guardEvent("Form1.Timer4_Timer", [this] { Timer4_Timer(); }); });
    Timer4.start();

    pointEditing.scene.onRepaintNeeded([this] { update(); });

    // Mouse moves reach the window without a button held: the hit test and the commands work
    // at the last position.
    setMouseTracking(true);
    placeCanvasMenus();
}

void Form1::Command11_Click() { editing::enterPointEditingMode(pointEditing); }

void Form1::leavePointEditingMode() {
    // The effect panel and the windows it opened edit the canvas's point: they close first.
    closePointEditors();
    editing::leavePointEditingMode(pointEditing);
}

void Form1::updateTimer_Timer() {
    // A modal box opened by anyone runs its own event loop: the request waits until it closes.
    if (QApplication::activeModalWidget()) return;
    editing::updateTimerTick(pointEditing);
}

void Form1::Timer4_Timer() { editing::placeSelectionMarker(pointEditing); }

void Form1::escWarning_Click() { escWarning->hide(); }

}  // namespace editor
