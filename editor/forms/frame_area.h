#pragma once
// The client area of the frame window: its child windows lie in a workspace that scrolls as
// a whole. The workspace is as large as the view, or as far as a child window reaches past
// it, so that the scroll bars' handles show where the view is and how much of the workspace
// it shows. Scrolling moves the view, never the child windows: each keeps its own place and
// coordinates. A child window that shrinks to a size the view can hold is brought wholly into
// view (the editor window's properties after the larger canvas, say).

#include <QMdiArea>
#include <QScrollArea>
#include <QTimer>

namespace forms {

class FrameArea : public QScrollArea {
public:
    explicit FrameArea(QWidget* parent = nullptr);

    // Where the child windows live.
    QMdiArea* workspace() const { return workspace_; }
    // The part of the workspace in view, in the workspace's coordinates.
    QRect visibleRect() const;
    // Sizes the workspace to the view and the child windows (done on every change of
    // either; a change made while the workspace is being sized is seen to once that is done).
    void fitWorkspace();

    // A frame opens as large as its workspace would have it.
    QSize sizeHint() const override { return workspace_->sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls as little as brings `window` wholly into view, when the view can hold it.
    void bringIntoView(const QWidget* window);

    QMdiArea* workspace_;
    bool fitting_ = false;
    QTimer fitAgain_;
};

}  // namespace forms
