/*
 * Hosts a form's content in a sub-window with only a title, a system menu and a close button. Its
 * fixed size is given in twips or taken from the content's size hint. Closing is first asked of
 * mayClose and then reported to onClosed, each run through guardEvent.
 */
#include "editor/forms/form_window.h"

#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QCloseEvent>

namespace forms {

FormWindow::FormWindow(QWidget* content, int widthTwips, int heightTwips, QWidget* parent)
    : QMdiSubWindow(parent) {
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWidget(content);
    // Both sizes must be positive; otherwise the size is fitted when the window is first shown.
    if (widthTwips > 0 && heightTwips > 0) setFixedSize(pixels(widthTwips), pixels(heightTwips));
    else fitContent_ = true;
}

void FormWindow::showEvent(QShowEvent* event) {
    // Title bar and borders are known only once the window is polished inside its frame.
    if (fitContent_) {
        fitContent_ = false;
        setFixedSize(sizeHint());
    }
    QMdiSubWindow::showEvent(event);
}

void FormWindow::fitToContent() {
    // The earlier fixed size pins the minimum and maximum, so both are released before the size
    // hint is taken again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(sizeHint());
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (mayClose) {
        bool allowed = true;
        guardEvent("window close", [&] { allowed = mayClose(); });
        if (!allowed) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
    // onClosed runs only when the close went through, and not when the base class refused it.
    if (event->isAccepted() && onClosed) guardEvent("window close", [this] { onClosed(); });
}

}  // namespace forms
