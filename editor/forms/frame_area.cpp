#include "editor/forms/frame_area.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>

namespace forms {

FrameArea::FrameArea(QWidget* parent) : QScrollArea(parent), workspace_(new QMdiArea) {
    setFrameShape(QFrame::NoFrame);
    // Keys go to the child windows, never to the scrolling.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The workspace itself never scrolls: it is always large enough for its windows.
    workspace_->setFrameShape(QFrame::NoFrame);
    workspace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    workspace_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(workspace_);

    fitAgain_.setSingleShot(true);
    fitAgain_.setInterval(0);
    connect(&fitAgain_, &QTimer::timeout, this, [this] { fitWorkspace(); });
    viewport()->installEventFilter(this);
    workspace_->viewport()->installEventFilter(this);
    fitWorkspace();
}

QRect FrameArea::visibleRect() const { return QRect(-workspace_->pos(), viewport()->size()); }

void FrameArea::fitWorkspace() {
    if (fitting_) {
        fitAgain_.start();
        return;
    }
    QSize size = viewport()->size();
    for (const QMdiSubWindow* window : workspace_->subWindowList()) {
        // A minimised or maximised window takes its place from the workspace's size.
        if (window->isHidden() || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) continue;
        const QRect placed = window->geometry();
        size = size.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
    }
    if (workspace_->size() == size) return;
    fitting_ = true;
    workspace_->resize(size);
    fitting_ = false;
}

void FrameArea::bringIntoView(const QWidget* window) {
    const QRect placed = window->geometry();
    const QRect view = visibleRect();
    if (window->isHidden() || placed.width() > view.width() || placed.height() > view.height()) return;
    if (placed.left() < view.left())
        horizontalScrollBar()->setValue(placed.left());
    else if (placed.right() > view.right())
        horizontalScrollBar()->setValue(placed.right() + 1 - view.width());
    if (placed.top() < view.top())
        verticalScrollBar()->setValue(placed.top());
    else if (placed.bottom() > view.bottom())
        verticalScrollBar()->setValue(placed.bottom() + 1 - view.height());
}

bool FrameArea::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A child window the workspace makes itself (addSubWindow of a plain widget) is still
        // being built when it arrives, and cannot be told from other widgets yet.
        if (QObject* child = static_cast<QChildEvent*>(event)->child();
            watched == workspace_->viewport() && child->isWidgetType())
            child->installEventFilter(this);
        fitWorkspace();
        break;
    case QEvent::Resize: {
        fitWorkspace();
        // A window made smaller, not one the user is making larger by its border.
        const auto* resize = static_cast<QResizeEvent*>(event);
        const bool shrunk = resize->size().width() < resize->oldSize().width() ||
                            resize->size().height() < resize->oldSize().height();
        if (shrunk && watched != viewport() && watched != workspace_->viewport())
            bringIntoView(static_cast<QWidget*>(watched));
        break;
    }
    case QEvent::ChildRemoved:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        fitWorkspace();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace forms
