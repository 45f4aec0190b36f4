// The canvas in a frame window smaller than itself, offscreen: the frame's scroll bars and the
// wheel bring every canvas pixel into view, and clicks, keys, drags and guidelines made there
// land in canvas pixels. Input goes to the frame window as the window system delivers it.

#include "qt_test_support.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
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
    QMdiArea* area = nullptr;

    explicit SmallFrameSession(QSize frameSize) {
        frame->showNormal();
        frame->resize(frameSize);
        area = frame->mdiArea;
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

}  // namespace
