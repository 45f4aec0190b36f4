// The point-editing mode in the real editor window, offscreen: "Edit Points" on a loaded
// script, the canvas it paints, Esc back to the properties view.

#include "qt_test_support.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using editor_test::EditorSession;

// Two image sprites and a text sprite whose font is not installed anywhere.
const char* kScript =
    "\r\n[scrScript]&Canvas+Test&|1&0&0&0&3&"
    "<Sprite>&Ball&ball.png&6&1&64&48&A+ball&"
    "<Path>&3&0&Loop&"
    "<Point>&&0&100&False&100&200&&"
    "<Point>&&0&100&False&300&200&&"
    "<Point>&&0&100&False&200&400&&"
    "<Sprite>&Star&star.png&3&1&32&32&A+star&"
    "<Path>&1&0&Still&"
    "<Point>&&0&100&False&600&100&&"
    "<Sprite>&Hello&Text&1&1&0&0&No+Such+Face+Anywhere&"
    "<Path>&1&0&Caption&"
    "<Point>&(99,S:20:255:True:False:False:False)&0&100&False&500&600&&\r\n";

// Lets the window's 1 ms timers tick for a while.
void tick(int ms = 50) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using editor_test::tickUntil;

struct EditingSession : EditorSession {
    editor::Form1* f = nullptr;
    EditingSession() {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("canvas.scc", kScript).string()), 0);
    }
    // A press of "Edit Points" and the first tick of the deferred redraw.
    void enter() {
        QTest::mouseClick(f->Command11, Qt::LeftButton);
        EXPECT_TRUE(tickUntil([this] { return !f->pointEditing.state.redrawPending; }));
    }
};

TEST(PointEditingWindow, EditPointsShowsTheCanvasWithTheDocumentAndEscReturns) {
    EditingSession s;
    editor::Form1* f = s.f;
    ASSERT_EQ(f->sprites.count(), 3);
    f->window()->activateWindow();
    f->Command11->setFocus();
    QTest::mouseClick(f->Command11, Qt::LeftButton);
    EXPECT_TRUE(f->updateTimer.isActive());
    EXPECT_TRUE(f->theTab->isHidden());
    EXPECT_TRUE(f->theStatus->isHidden());
    EXPECT_FALSE(f->escWarning->isHidden());
    EXPECT_EQ(f->size(), QSize(1024, 768));
    // The refused font became "Times New Roman" in the document, without a message.
    EXPECT_EQ(f->sprites.at(3).description, "Times New Roman");
    EXPECT_TRUE(s.answers.messages.empty());
    EXPECT_TRUE(f->pointEditing.state.redrawPending);
    EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));

    // The scene: five boxes and segments, three labels; the text sprite's label in its style.
    EXPECT_EQ(f->aPoint.ubound(), 5);
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(f->aPoint(n).visible()) << n;
    EXPECT_FLOAT_EQ(f->aPoint(2).left(), 300);
    EXPECT_FLOAT_EQ(f->aLine(3).x1(), 208.5f);
    EXPECT_FLOAT_EQ(f->aLine(3).x2(), 108.5f);
    EXPECT_EQ(f->aLabel(1).caption(), "Ball");
    EXPECT_FLOAT_EQ(f->aLabel(1).top(), 217);
    const canvas::CanvasLabel& text = f->aLabel(3);
    EXPECT_EQ(text.font().name, "Times New Roman");
    EXPECT_DOUBLE_EQ(text.font().size, 20);
    EXPECT_TRUE(text.font().bold);
    EXPECT_EQ(text.foreColor(), canvas::kRed);
    EXPECT_GT(text.width(), text.height());
    EXPECT_GT(text.height(), 20);

    // What the window paints: black boxes, the current path (loading selected sprite 1 and its
    // path 1) solid red and 3 wide, white labels with red text for the text sprite.
    const QImage picture = f->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    EXPECT_EQ(picture.pixel(300 + 3, 200 + 3), qRgb(0, 0, 0));   // inside box 2, off its segment
    EXPECT_EQ(picture.pixel(650, 650), qRgb(255, 255, 255));     // empty canvas
    int segment = 0;
    for (int x = 130; x < 290; ++x)
        for (int y = 205; y <= 212; ++y) segment += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(segment, 160 * 3);  // from point 1 to point 2
    int red = 0;
    const QRect label(static_cast<int>(text.left()), static_cast<int>(text.top()), static_cast<int>(text.width()),
                      static_cast<int>(text.height()));
    for (int y = label.top(); y < label.bottom(); ++y)
        for (int x = label.left(); x < label.right(); ++x) red += qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) < 60;
    EXPECT_GT(red, 10);

    // Esc, typed with the window focused as entering left it: the properties view at its small
    // size, the canvas emptied.
    ASSERT_EQ(QApplication::focusWidget(), f);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f->updateTimer.isActive());
    EXPECT_FALSE(f->theTab->isHidden());
    EXPECT_FALSE(f->theStatus->isHidden());
    EXPECT_FALSE(f->escWarning->isHidden());  // the hint stays until it is clicked
    EXPECT_EQ(f->size(), QSize(464, 318));
    EXPECT_EQ(f->aPoint.ubound(), 0);
    EXPECT_EQ(f->aLabel.ubound(), 0);
    EXPECT_EQ(f->currentSprite, -1);
    EXPECT_EQ(f->currentPath, 0);
    QTest::mouseClick(f->escWarning, Qt::LeftButton);
    EXPECT_TRUE(f->escWarning->isHidden());
}

TEST(PointEditingWindow, NothingOfTheCanvasShowsThroughThePropertiesView) {
    EditingSession s;
    editor::Form1* f = s.f;
    f->window()->activateWindow();
    s.enter();
    // Everything the canvas draws beyond its boxes: guidelines across the window, the image
    // outline and the selection marker at Ball's first point, the hint.
    f->currentSprite = 1;
    f->currentPath = 1;
    f->currentPoint = 1;
    ASSERT_TRUE(tickUntil([f] { return f->pointSelector.visible(); }));
    f->sio_first_Click();
    for (const auto& [x, y] : {std::pair{120, 150}, std::pair{300, 300}}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), f->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &move);
        f->hGuideline_click();
        f->vGuideline_Click();
    }
    ASSERT_TRUE(f->imageLine(1).visible());
    ASSERT_EQ(f->guideLine.ubound(), 4);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(f->theTab->isHidden());
    tick();
    const QImage shown = f->grab().toImage();

    // The same window with nothing of the canvas left.
    f->pointSelector.setVisible(false);
    f->guideLine.unloadFrom(1);
    for (int k = 1; k <= 4; ++k) f->imageLine(k).setVisible(false);
    f->escWarning->hide();
    const QImage bare = f->grab().toImage();
    ASSERT_EQ(shown.size(), bare.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(PointEditingWindow, TheSelectionMarkerFollowsTheSelectionOnTheTimer) {
    EditingSession s;
    s.enter();
    editor::Form1* f = s.f;
    EXPECT_FALSE(f->pointSelector.visible());
    f->currentSprite = 1;
    f->currentPath = 1;
    f->currentPoint = 3;
    EXPECT_TRUE(tickUntil([f] { return f->pointSelector.visible(); }));
    EXPECT_FLOAT_EQ(f->pointSelector.left(), 191);
    EXPECT_FLOAT_EQ(f->pointSelector.top(), 391);
    const QImage picture = f->grab().toImage();
    int marker = 0;
    for (int y = 385; y < 430; ++y)
        for (int x = 185; x < 230; ++x) marker += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(marker, 20);
    f->currentPoint = 4;  // beyond the path
    EXPECT_TRUE(tickUntil([f] { return !f->pointSelector.visible(); }));
}

TEST(PointEditingWindow, EscTypedIntoABoxIsTheBoxsOwn) {
    EditingSession s;
    editor::Form1* f = s.f;
    f->theTab->setCurrentTab(1);
    f->spr_List->setListIndex(1);
    ASSERT_EQ(f->currentSprite, 2);
    f->window()->activateWindow();
    f->spr_Name->setFocus();
    tick(10);
    ASSERT_EQ(QApplication::focusWidget(), f->spr_Name);
    QTest::keyClick(f->spr_Name, Qt::Key_Escape);
    // Leaving would have refilled the sprite list without a selection.
    EXPECT_EQ(f->spr_List->listIndex(), 1);
    EXPECT_EQ(f->currentSprite, 2);
}

TEST(PointEditingWindow, TheHiddenPathsMessageShowsOnceWhileTheBoxRunsItsOwnEventLoop) {
    EditingSession s;
    s.enter();
    editor::Form1* f = s.f;
    // The sprite list lost its selection; Hide Paths is in force.
    f->currentSprite = -1;
    f->pointEditing.state.pathsHidden = true;
    s.answers.whileBoxOpen = [] { tick(100); };
    f->pointEditing.requestFullRedraw();
    EXPECT_TRUE(tickUntil([&] { return !s.answers.messages.empty(); }));
    tick(100);
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), "You cannot hide paths when you have no sprite selected!");
    EXPECT_FALSE(f->pointEditing.state.redrawPending);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(f->aPoint(n).visible());
}

TEST(PointEditingWindow, ARedrawRequestedWhileTheModeIsOffRunsOnceOnEntering) {
    EditingSession s;
    editor::Form1* f = s.f;
    f->pointEditing.requestFullRedraw();
    tick();
    EXPECT_TRUE(f->pointEditing.state.redrawPending);
    EXPECT_EQ(f->aPoint.ubound(), 0);
    s.enter();
    EXPECT_FALSE(f->pointEditing.state.redrawPending);
    EXPECT_EQ(f->aPoint.ubound(), 5);
}

}  // namespace
