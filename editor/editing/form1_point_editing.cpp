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
    auto* hint = new forms::ClickableLabel(
        "Press the escape (ESC) key to return to the properties window (Click to hide)", this);
    QFont font("MS Sans Serif");
    font.setPointSize(12);
    hint->setFont(font);
    hint->setStyleSheet("background: transparent;");
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->clickName = "Form1.escWarning_Click";
    hint->onClick = [this] { escWarning_Click(); };
    forms::place(hint, 3960, 120, 8295, 495);
    hint->hide();
    escWarning = hint;

    QObject::connect(Command11, &QPushButton::clicked, this,
                     [this] { forms::guardEvent("Form1.Command11_Click", [this] { Command11_Click(); }); });

    updateTimer.setInterval(1);
    connect(&updateTimer, &QTimer::timeout, this,
            [this] { forms::guardEvent("Form1.updateTimer_Timer", [this] { updateTimer_Timer(); }); });
    Timer4.setInterval(1);
    connect(&Timer4, &QTimer::timeout, this,
            [this] { forms::guardEvent("Form1.Timer4_Timer", [this] { Timer4_Timer(); }); });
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
