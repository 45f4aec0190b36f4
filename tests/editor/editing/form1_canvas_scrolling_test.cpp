// The canvas in a frame window smaller than itself, offscreen: the frame's scroll bars and the
// wheel bring every canvas pixel into view, and clicks, keys, drags and guidelines made there
// land in canvas pixels. Input goes to the frame window as the window system delivers it.

#include "qt_test_support.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor_test::EditorSession;
using editor_test::tickUntil;

// One path through the four corners of the frame and (960, 700): (5, 5), (1000, 5),
// (1000, 745), (960, 700), (5, 745).
const char* kCornersScript =
    "\r\n[scrScript]&Corners&|0&0&0&0&1&"
    "<Sprite>&Corners&a.png&1&1&16&16&A&<Path>&5&0&Round&"
    "<Point>&&0&100&False&5&5&&"
    "<Point>&&0&100&False&1000&5&&"
    "<Point>&&0&100&False&1000&745&&"
    "<Point>&&0&100&False&960&700&&"
    "<Point>&&0&100&False&5&745&&\r\n";

struct SmallFrameSession : EditorSession {
    editor::Form1* f = nullptr;
    QAbstractScrollArea* area = nullptr;  // the frame's scrolling area

    explicit SmallFrameSession(QSize frameSize) {
        frame->showNormal();
        frame->resize(frameSize);
        area = frame->frameArea;
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("corners.scc", kCornersScript).string()), 0);
        f->window()->activateWindow();
        QTest::mouseClick(f->Command11, Qt::LeftButton);  // "Edit Points"
        EXPECT_TRUE(tickUntil([this] { return !f->pointEditing.state.redrawPending; }));
    }

    QWindow* window() const { return frame->windowHandle(); }
    // Where a canvas pixel lies in the frame window, as it is scrolled now.
    QPoint inFrame(QPoint canvas) const { return f->mapTo(frame.get(), canvas); }
    // Whether the canvas pixel can be seen (and so clicked) in the frame's area.
    bool inView(QPoint canvas) const { return area->viewport()->rect().contains(f->mapTo(area->viewport(), canvas)); }
    bool columnInView(int x) const {
        const int at = f->mapTo(area->viewport(), QPoint(x, 0)).x();
        return at >= 0 && at < area->viewport()->width();
    }
    bool rowInView(int y) const {
        const int at = f->mapTo(area->viewport(), QPoint(0, y)).y();
        return at >= 0 && at < area->viewport()->height();
    }

    // One turn of the wheel by `notches` in the middle of the frame's area, over the canvas;
    // horizontal turns it sideways.
    void wheel(int notches, bool horizontal = false) {
        const QPoint middle = area->viewport()->rect().center();
        EXPECT_TRUE(f->isAncestorOf(area->viewport()->childAt(middle)) || area->viewport()->childAt(middle) == f);
        const QPoint at = area->viewport()->mapTo(frame.get(), middle);
        const QPoint delta = horizontal ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
        QWheelEvent event(QPointF(at), QPointF(frame->mapToGlobal(at)), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // From the window system: it goes to what lies under the mouse and on to its parents
        // while none takes it (a posted event would not travel).
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(window(), &event);
    }
    // Turns the wheel until the condition holds (within far more turns than the canvas needs).
    bool wheelUntil(const std::function<bool()>& condition, int notches, bool horizontal = false) {
        for (int i = 0; i < 100 && !condition(); ++i) wheel(notches, horizontal);
        return condition();
    }

    void moveTo(QPoint canvas) { QTest::mouseMove(window(), inFrame(canvas)); }
    void clickAt(QPoint canvas) {
        moveTo(canvas);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, inFrame(canvas));
    }
    void dragTo(QPoint from, QPoint to) {
        moveTo(from);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, inFrame(from));
        QTest::mouseMove(window(), inFrame(to));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, inFrame(to));
    }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window(), key, modifiers);
    }

    // A scroll bar's handle or groove, in the bar's coordinates, as the style draws it.
    static QRect partOf(const QScrollBar* bar, QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    }
    QPoint onBar(const QScrollBar* bar, QPoint at) const { return bar->mapTo(frame.get(), at); }
    // Drags the bar's handle by the mouse from its middle to `to` (in the bar's coordinates).
    void dragHandle(QScrollBar* bar, QPoint to) {
        const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mouseMove(window(), onBar(bar, from));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, onBar(bar, from));
        QTest::mouseMove(window(), onBar(bar, (from + to) / 2));
        QTest::mouseMove(window(), onBar(bar, to));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, onBar(bar, to));
    }
    void clickOn(QScrollBar* bar, QStyle::SubControl part) {
        const QPoint at = onBar(bar, partOf(bar, part).center());
        QTest::mouseMove(window(), at);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Scrolls the canvas's far corner into view, then leaves the point-editing mode with Esc;
    // whether the properties view then fits the frame's height.
    bool escapeFromTheFarCorner() {
        if (!wheelUntil([this] { return rowInView(767); }, -1) || !wheelUntil([this] { return columnInView(1023); }, -1, true))
            return false;
        type(Qt::Key_Escape);
        return tickUntil([this] { return !area->verticalScrollBar()->isVisible(); });
    }
    // The canvas pixel at the view's top left corner.
    QPoint viewCorner() const { return f->mapFrom(area->viewport(), QPoint(0, 0)); }

    const editor::PathRecord& path() const { return f->sprites.at(1).paths.at(1); }
    std::vector<int> selection() const { return {f->currentSprite, f->currentPath, f->currentPoint}; }
};

TEST(CanvasScrolling, EveryCanvasPixelIsReachedInASmallFrameAndInputLandsInCanvasPixels) {
    struct Frame {
        const char* name;
        QSize size;
        bool wide;  // wide enough for the canvas: only the vertical scroll bar shows
    };
    const Frame frames[] = {
        {"853 x 682, a frame without a window manager", QSize(853, 682), false},
        {"1366 x 700, a laptop screen", QSize(1366, 700), true},
    };
    for (const Frame& size : frames) {
        SCOPED_TRACE(size.name);
        SmallFrameSession s(size.size);
        editor::Form1* f = s.f;
        ASSERT_EQ(f->size(), QSize(1024, 768));
        // The frame cuts the canvas off below (and on the right unless it is wide enough).
        ASSERT_TRUE(s.inView(QPoint(10, 10)));
        ASSERT_FALSE(s.inView(QPoint(1016, 766)));
        EXPECT_TRUE(s.area->verticalScrollBar()->isVisible());
        EXPECT_EQ(s.area->horizontalScrollBar()->isVisible(), !size.wide);

        // The wheel over the canvas brings its lower right corner into view.
        ASSERT_TRUE(s.wheelUntil([&s] { return s.columnInView(1023); }, -1, true)) << "the right part is out of reach";
        ASSERT_TRUE(s.wheelUntil([&s] { return s.rowInView(767); }, -1)) << "the lower part is out of reach";
        EXPECT_FALSE(s.inView(QPoint(0, 0)));

        // A click on the point at (960, 700) selects it; Delete removes it.
        s.clickAt(QPoint(965, 705));
        EXPECT_EQ(s.selection(), (std::vector<int>{1, 1, 4}));
        s.type(Qt::Key_Delete);
        ASSERT_EQ(s.path().points.count(), 4);
        EXPECT_EQ(s.path().points.at(4).x, 5);

        // P places a point of the selected path at the mouse, in canvas pixels.
        s.clickAt(QPoint(1003, 748));
        ASSERT_EQ(s.selection(), (std::vector<int>{1, 1, 3}));
        s.moveTo(QPoint(900, 740));
        s.type(Qt::Key_P);
        ASSERT_EQ(s.path().points.count(), 5);
        EXPECT_EQ(s.path().points.at(5).x, 900);
        EXPECT_EQ(s.path().points.at(5).y, 740);

        // A drag takes the box's corner to the mouse; a guideline goes through the mouse.
        s.dragTo(QPoint(1003, 748), QPoint(1010, 760));
        EXPECT_EQ(s.path().points.at(3).x, 1010);
        EXPECT_EQ(s.path().points.at(3).y, 760);
        s.moveTo(QPoint(700, 755));
        s.type(Qt::Key_G, Qt::ControlModifier);
        s.type(Qt::Key_G, Qt::ShiftModifier);
        ASSERT_EQ(f->guideLine.ubound(), 2);
        EXPECT_FLOAT_EQ(f->guideLine(1).y1(), 755);
        EXPECT_FLOAT_EQ(f->guideLine(2).x1(), 700);

        // Back to the top left: its point is clicked there.
        ASSERT_TRUE(s.wheelUntil([&s] { return s.rowInView(0); }, 1));
        ASSERT_TRUE(s.wheelUntil([&s] { return s.columnInView(0); }, 1, true));
        s.clickAt(QPoint(8, 8));
        EXPECT_EQ(s.selection(), (std::vector<int>{1, 1, 1}));
        EXPECT_TRUE(s.answers.messages.empty());

        // Esc: the properties view fits the frame again, and nothing is scrolled away.
        s.type(Qt::Key_Escape);
        EXPECT_FALSE(f->theTab->isHidden());
        EXPECT_TRUE(tickUntil([&s] { return !s.area->verticalScrollBar()->isVisible(); }));
        EXPECT_TRUE(s.inView(QPoint(0, 0)));
    }
}

// The frame's scroll bars as every desktop program has them: a handle's place shows the view's
// place and its length the share of the canvas in view; dragging a handle moves the view the
// same way with the handle under the mouse; the wheel and the arrow buttons move the view;
// and once the window fits the frame again, no bar and no offset are left.
TEST(CanvasScrolling, TheScrollBarsShowWhereTheViewIsAndMoveItTheWayTheyAreDragged) {
    const QSize frames[] = {QSize(910, 512), QSize(853, 682), QSize(1366, 700)};
    for (const QSize& frameSize : frames) {
        SCOPED_TRACE(testing::Message() << frameSize.width() << " x " << frameSize.height());
        SmallFrameSession s(frameSize);
        const QWidget* editorWindow = s.f->parentWidget();
        const QSize view = s.area->viewport()->size();
        const QPoint atStart = s.f->mapTo(s.frame.get(), QPoint(0, 0));
        for (QScrollBar* bar : {s.area->verticalScrollBar(), s.area->horizontalScrollBar()}) {
            if (!bar->isVisible()) continue;
            const bool vertical = bar->orientation() == Qt::Vertical;
            SCOPED_TRACE(vertical ? "vertical" : "horizontal");
            const auto along = [vertical](QPoint p) { return vertical ? p.y() : p.x(); };
            const int viewLength = vertical ? view.height() : view.width();
            // The workspace reaches as far as the editor window, and no farther.
            const int reach = vertical ? editorWindow->geometry().bottom() + 1 : editorWindow->geometry().right() + 1;
            ASSERT_GT(reach, viewLength);

            // At the top left: the handle at the start of its track, as long as the view's share.
            EXPECT_EQ(bar->minimum(), 0);
            EXPECT_EQ(bar->value(), 0);
            EXPECT_EQ(bar->maximum(), reach - viewLength);
            EXPECT_EQ(bar->pageStep(), viewLength);
            EXPECT_EQ(s.viewCorner(), QPoint(0, 0) - s.f->mapTo(editorWindow, QPoint(0, 0)));
            const QRect groove = s.partOf(bar, QStyle::SC_ScrollBarGroove);
            const QRect handle = s.partOf(bar, QStyle::SC_ScrollBarSlider);
            const int grooveLength = vertical ? groove.height() : groove.width();
            const int handleLength = vertical ? handle.height() : handle.width();
            EXPECT_EQ(along(handle.topLeft()), along(groove.topLeft()));
            EXPECT_NEAR(handleLength, grooveLength * viewLength / reach, 2);

            // Dragged to the end: the view shows the end of the canvas, the handle is at the end
            // of its track and under the mouse.
            const QPoint end = vertical ? QPoint(groove.center().x(), groove.bottom() - handleLength / 2)
                                        : QPoint(groove.right() - handleLength / 2, groove.center().y());
            s.dragHandle(bar, end);
            EXPECT_EQ(bar->value(), bar->maximum());
            EXPECT_TRUE(vertical ? s.rowInView(767) : s.columnInView(1023));
            EXPECT_TRUE(s.partOf(bar, QStyle::SC_ScrollBarSlider).contains(end));
            EXPECT_EQ(along(s.partOf(bar, QStyle::SC_ScrollBarSlider).bottomRight()), along(groove.bottomRight()));
            // Dragged on past the end, it stays there; the workspace did not grow.
            s.dragHandle(bar, end + (vertical ? QPoint(0, 40) : QPoint(40, 0)));
            EXPECT_EQ(bar->value(), bar->maximum());
            EXPECT_EQ(bar->maximum(), reach - viewLength);

            // Half way back up: the view half way, the handle under the mouse.
            const QPoint middle = groove.center();
            s.dragHandle(bar, middle);
            EXPECT_NEAR(bar->value(), bar->maximum() / 2, bar->maximum() / 10 + 2);
            EXPECT_TRUE(s.partOf(bar, QStyle::SC_ScrollBarSlider).contains(middle));
            EXPECT_EQ(along(s.viewCorner()) + along(s.f->mapTo(editorWindow, QPoint(0, 0))), bar->value());

            // Dragged to the start: the top left again.
            s.dragHandle(bar, vertical ? QPoint(groove.center().x(), groove.top()) : QPoint(groove.left(), groove.center().y()));
            EXPECT_EQ(bar->value(), 0);
            EXPECT_TRUE(s.inView(QPoint(0, 0)));

            // The arrow buttons and the wheel move the view the same way.
            s.clickOn(bar, QStyle::SC_ScrollBarAddLine);
            EXPECT_EQ(bar->value(), bar->singleStep());
            s.clickOn(bar, QStyle::SC_ScrollBarSubLine);
            EXPECT_EQ(bar->value(), 0);
            s.wheel(-1, !vertical);
            EXPECT_GT(bar->value(), 0);
            EXPECT_GT(along(s.viewCorner()), 0);
            s.wheel(1, !vertical);
            EXPECT_EQ(bar->value(), 0);
        }

        // Scrolled to the far corner, then Esc: the properties view fits the frame, so no bar and
        // no offset are left: the editor window is where it was.
        ASSERT_TRUE(s.escapeFromTheFarCorner());
        EXPECT_FALSE(s.area->horizontalScrollBar()->isVisible());
        EXPECT_EQ(s.frame->frameArea->visibleRect().topLeft(), QPoint(0, 0));
        EXPECT_EQ(editorWindow->pos(), QPoint(0, 0));
        EXPECT_EQ(s.f->mapTo(s.frame.get(), QPoint(0, 0)), atStart);

        // The same while another window (the welcome window) reaches a little past the frame's
        // right edge: its bar stays, but the editor window is brought wholly into view.
        ASSERT_FALSE(s.frame->welcomeWindow.isNull());
        s.frame->welcomeWindow->move(view.width() + 20 - s.frame->welcomeWindow->width(), 40);
        QTest::mouseClick(s.f->Command11, Qt::LeftButton);  // "Edit Points"
        ASSERT_TRUE(tickUntil([&s] { return s.f->size() == QSize(1024, 768); }));
        ASSERT_TRUE(s.escapeFromTheFarCorner());
        EXPECT_TRUE(s.area->horizontalScrollBar()->isVisible());
        EXPECT_EQ(s.frame->frameArea->visibleRect().topLeft(), QPoint(0, 0));
        EXPECT_EQ(s.f->mapTo(s.frame.get(), QPoint(0, 0)), atStart);
    }
}

}  // namespace

namespace {

// A window the frame makes itself (the tutorial window, where the desktop has no page viewer)
// is followed like the others: moved past the frame's edge, it can be scrolled to; moved back,
// its bar goes.
TEST(CanvasScrolling, AWindowMovedPastTheFramesEdgeCanBeScrolledTo) {
    EditorSession s;
    s.frame->showNormal();
    s.frame->resize(QSize(910, 512));
    QAbstractScrollArea* area = s.frame->frameArea;
    s.answers.desktopOpens = false;
    s.frame->tutorialsItem->trigger();
    ASSERT_FALSE(s.frame->helpWindow.isNull());
    s.frame->welcomeWindow->close();
    QMdiSubWindow* help = s.frame->helpWindow;
    help->resize(400, 300);
    help->move(0, 0);
    ASSERT_TRUE(tickUntil([area] { return !area->horizontalScrollBar()->isVisible(); }));

    help->move(area->viewport()->width() + 100, 0);
    ASSERT_TRUE(tickUntil([area] { return area->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), help->geometry().right() + 1 - area->viewport()->width());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_TRUE(s.frame->frameArea->visibleRect().contains(help->geometry()));

    help->move(0, 0);
    EXPECT_TRUE(tickUntil([area] { return !area->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(s.frame->frameArea->visibleRect().topLeft(), QPoint(0, 0));
}

}  // namespace
