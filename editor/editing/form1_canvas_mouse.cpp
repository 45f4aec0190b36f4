// The editor window's mouse events on the canvas, and the Ctrl key as the path drag needs it.
// The work is done by the editing core.

#include "editor/shell/form1.h"

#include "editor/editing/canvas_mouse.h"
#include "editor/forms/vb_errors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace editor {

void Form1::mousePressEvent(QMouseEvent* event) {
    // The canvas takes the keys back from wherever they went (a message box, another window).
    if (updateTimer.isActive()) setFocus(Qt::MouseFocusReason);
    const bool right = event->button() == Qt::RightButton;
    forms::guardEvent("Form1.Form_MouseDown", [&] { editing::mouseDown(pointEditing, right); });
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    forms::guardEvent("Form1.Form_MouseMove", [&] {
        editing::mouseMove(pointEditing, static_cast<float>(at.x()), static_cast<float>(at.y()));
    });
}

void Form1::mouseReleaseEvent(QMouseEvent*) {
    forms::guardEvent("Form1.Form_MouseUp", [&] { editing::mouseUp(pointEditing); });
}

void Form1::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as release and press pairs: only the real release lets Ctrl go.
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat()) {
        editing::ctrlKeyUp(pointEditing);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void Form1::focusOutEvent(QFocusEvent* event) {
    // Whatever takes the focus now hears the Ctrl release instead of this window.
    editing::keyboardFocusLost(pointEditing);
    QWidget::focusOutEvent(event);
}

}  // namespace editor
