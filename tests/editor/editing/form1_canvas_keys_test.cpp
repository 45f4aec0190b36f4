// The canvas keys in the real editor window, offscreen: the clipboard and guideline commands
// reached through the key table, keys typed into a box staying the box's, and the clipboards
// and guidelines outliving another document.

#include "qt_test_support.h"


#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using editor_test::EditorSession;

const char* kScript =
    "\r\n[scrScript]&Keys+Test&|1&0&0&0&3&"
    "<Sprite>&Ball&ball.png&6&1&64&48&A+ball&"
    "<Path>&3&0&Loop&"
    "<Point>&&0&100&False&100&200&&"
    "<Point>&(3,250)&0&100&False&300&200&&"
    "<Point>&&0&100&False&200&400&&"
    "<Sprite>&Star&star.png&3&1&32&32&A+star&"
    "<Path>&1&0&Still&"
    "<Point>&&0&100&False&600&100&&"
    "<Sprite>&Moon&moon.png&3&1&32&32&A+moon&"
    "<Path>&1&0&Arc&"
    "<Point>&&0&100&False&800&600&&\r\n";

const char* kOtherScript =
    "\r\n[scrScript]&Other&|0&0&0&0&1&"
    "<Sprite>&Kite&kite.png&2&1&16&16&A+kite&"
    "<Path>&1&0&Wind&"
    "<Point>&&0&100&False&50&50&&\r\n";

using editor_test::tickUntil;

struct KeysSession : EditorSession {
    editor::Form1* f = nullptr;
    KeysSession() {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("keys.scc", kScript).string()), 0);
    }
    void enter() {
        QTest::mouseClick(f->Command11, Qt::LeftButton);
        EXPECT_TRUE(tickUntil([this] { return !f->pointEditing.state.redrawPending; }));
        f->setFocus();
    }
    void select(int sprite, int path, int point) {
        f->currentSprite = static_cast<std::int16_t>(sprite);
        f->currentPath = static_cast<std::int16_t>(path);
        f->currentPoint = static_cast<std::int16_t>(point);
    }
    // A mouse move over the canvas, as the window system delivers it.
    void mouseAt(int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), f->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &event);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(f, k, modifiers); }
    int pointCount(int sprite, int path) const { return f->sprites.at(sprite).paths.at(path).points.count(); }
};

TEST(CanvasKeysWindow, TheClipboardKeysCopyCutAndPasteOnTheCanvas) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;

    // Ctrl+C copies the point, Ctrl+V pastes it as the last point at the mouse.
    s.select(1, 1, 2);
    s.key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(f->pointEditing.state.pointClipboard.has_value());
    s.mouseAt(400, 500);
    s.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(s.pointCount(1, 1), 4);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(4).x, 400);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(4).effects, f->sprites.at(1).paths.at(1).points.at(2).effects);

    // Ctrl+Shift+C matches no row: the path clipboard stays empty.
    s.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(!f->pointEditing.state.pathClipboard.name.empty());
    // Shift+C copies the path; Shift+V on a sprite of one path asks, and No adds it as path 2.
    s.key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_TRUE(!f->pointEditing.state.pathClipboard.name.empty());
    s.select(2, 1, 1);
    s.mouseAt(10, 10);
    s.key(Qt::Key_V, Qt::ShiftModifier);
    ASSERT_EQ(s.answers.questions.size(), 1u);
    EXPECT_EQ(s.answers.questions[0].toStdString(),
              "Would you like to replace the sprite's first path with the new path?");
    ASSERT_EQ(f->sprites.at(2).paths.count(), 2);
    EXPECT_EQ(f->sprites.at(2).paths.at(2).points.at(1).x, 10);
    EXPECT_EQ(f->sprites.at(2).paths.at(2).name, "Loop");

    // Alt+C copies the sprite and leaves no sprite selected; Ctrl+Alt+V does nothing; Alt+V
    // pastes it as the fourth sprite.
    s.key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(f->pointEditing.state.spriteClipboard.name, "Star");
    EXPECT_EQ(f->currentSprite, -1);
    s.mouseAt(700, 300);
    s.key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(f->sprites.count(), 3);
    s.key(Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(f->sprites.count(), 4);
    EXPECT_EQ(f->sprites.at(4).name, "Star-4");
    EXPECT_EQ(f->spr_List->listCount(), 4);

    // Alt+X cuts the selected sprite; the canvas is built again on the next tick.
    s.select(3, 1, 1);
    s.key(Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(f->sprites.count(), 3);
    EXPECT_EQ(f->pointEditing.state.spriteClipboard.name, "Moon");
    EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));
    EXPECT_EQ(f->aLabel.ubound(), 3);
    EXPECT_TRUE(s.answers.messages.empty());

    // Refusals come as message boxes: Alt+X without a selection.
    s.key(Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), "Please select a sprite first!");
}

TEST(CanvasKeysWindow, PointKeysAddAPointPerPressAndRepeatAndDeleteRemovesWithAnyModifier) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    s.select(2, 1, 1);
    s.mouseAt(650, 150);
    // Held down: the press and three repeats, each a point with its own snapshot.
    QTest::keyPress(f, Qt::Key_P);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p", true);
        QApplication::sendEvent(f, &repeat);
    }
    QTest::keyRelease(f, Qt::Key_P);
    EXPECT_EQ(s.pointCount(2, 1), 5);
    EXPECT_EQ(f->undoStack.size(), 4u);
    // Shift+P and Ctrl+P act as P.
    s.key(Qt::Key_P, Qt::ShiftModifier);
    s.key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(s.pointCount(2, 1), 7);
    EXPECT_EQ(f->sprites.at(2).paths.at(1).points.at(7).x, 650);

    // Delete and Shift+Delete remove the current point.
    s.select(1, 1, 2);
    s.key(Qt::Key_Delete);
    EXPECT_EQ(s.pointCount(1, 1), 2);
    s.key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(s.pointCount(1, 1), 1);
    // Ctrl+Shift+X and Alt+G match no row.
    s.key(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    s.key(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f->sprites.count(), 3);
    EXPECT_EQ(f->guideLine.ubound(), 0);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(CanvasKeysWindow, CutKeysCutPointAndPath) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    // Ctrl+X: point 3 of Ball's path goes and is on the clipboard.
    s.select(1, 1, 3);
    s.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(s.pointCount(1, 1), 2);
    ASSERT_TRUE(f->pointEditing.state.pointClipboard.has_value());
    EXPECT_EQ(f->pointEditing.state.pointClipboard->y, 400);
    // Shift+X on a sprite of one path: refused.
    s.key(Qt::Key_X, Qt::ShiftModifier);
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), "You can't cut the only path!");
    EXPECT_TRUE(f->pointEditing.state.pathClipboard.name.empty());
}

TEST(CanvasKeysWindow, TheMenuItemsRunTheSameCommands) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    const auto rightClick = [&](int x, int y, const std::string& item) {
        s.answers.popupChoices.push_back(item);
        s.mouseAt(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), f->mapToGlobal(QPointF(x, y)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(f, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), f->mapToGlobal(QPointF(x, y)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &release);
    };
    // Before any copy the canvas menu offers neither paste item.
    rightClick(500, 500, "");
    ASSERT_EQ(s.answers.popups.size(), 1u);
    EXPECT_FALSE(s.answers.popups[0].item("pastePoint_Default")->enabled);
    EXPECT_FALSE(s.answers.popups[0].item("pastePath_Default")->enabled);
    EXPECT_TRUE(s.answers.popups[0].item("pasteSprite")->enabled);

    // "Copy Point" on Ball's second point, then "Paste Point Here" on empty canvas: the point
    // is added to the path that stays selected.
    rightClick(305, 205, "copyPoint");
    rightClick(420, 480, "pastePoint_Default");
    EXPECT_TRUE(s.answers.popups[2].item("pastePoint_Default")->enabled);
    ASSERT_EQ(s.pointCount(1, 1), 4);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(4).x, 420);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(4).y, 480);

    // The guideline items place guidelines through the mouse.
    rightClick(700, 650, "vGuideline");
    rightClick(10, 20, "hGuideline");
    ASSERT_EQ(f->guideLine.ubound(), 2);
    EXPECT_FLOAT_EQ(f->guideLine(1).x1(), 700);
    EXPECT_FLOAT_EQ(f->guideLine(2).y1(), 20);

    // "Copy Sprite" on Star, "Paste Sprite Here" at (900, 50).
    rightClick(605, 105, "copySprite");
    rightClick(900, 50, "pasteSprite");
    ASSERT_EQ(f->sprites.count(), 4);
    EXPECT_EQ(f->sprites.at(4).name, "Star-4");
    EXPECT_EQ(f->sprites.at(4).paths.at(1).points.at(1).x, 900);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(CanvasKeysWindow, GuidelineKeysPlaceSnapToAndRemoveGuidelines) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    s.mouseAt(500, 300);
    s.key(Qt::Key_G, Qt::AltModifier);  // no row
    EXPECT_EQ(f->guideLine.ubound(), 0);
    s.key(Qt::Key_G, Qt::ControlModifier);
    s.key(Qt::Key_G, Qt::ShiftModifier);
    ASSERT_EQ(f->guideLine.ubound(), 2);
    EXPECT_FLOAT_EQ(f->guideLine(1).y1(), 300);
    EXPECT_FLOAT_EQ(f->guideLine(1).x2(), 1024);
    EXPECT_FLOAT_EQ(f->guideLine(2).x1(), 500);
    EXPECT_FLOAT_EQ(f->guideLine(2).y2(), 768);

    // Painted dotted across the canvas, on top of everything.
    tickUntil([f] { return !f->pointEditing.scene.repaintPending(); });
    const QImage picture = f->grab().toImage();
    int dark = 0, light = 0;
    for (int x = 0; x < 1024; ++x) (qGray(picture.pixel(x, 300)) < 100 ? dark : light) += 1;
    EXPECT_GT(dark, 200);
    EXPECT_GT(light, 200);
    dark = 0;
    for (int y = 0; y < 768; ++y) dark += qGray(picture.pixel(500, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 150);

    // Space snaps the current point: the box at the mouse has its top edge 10 below the
    // horizontal guideline and its left edge 5 right of the vertical one.
    s.select(1, 1, 3);
    s.mouseAt(505, 310);
    s.key(Qt::Key_Space);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(3).x, 500);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(3).y, 300);
    EXPECT_FLOAT_EQ(f->aPoint(3).left(), 500);

    // L at the crossing removes both.
    s.mouseAt(503, 296);
    s.key(Qt::Key_L);
    EXPECT_EQ(f->guideLine.ubound(), 0);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(CanvasKeysWindow, KeysTypedIntoABoxNeverReachTheTable) {
    KeysSession s;
    editor::Form1* f = s.f;
    f->window()->activateWindow();
    f->dscr_Name->setFocus();
    tickUntil([f] { return QApplication::focusWidget() == f->dscr_Name; });
    ASSERT_EQ(QApplication::focusWidget(), f->dscr_Name);
    s.select(1, 1, 2);
    s.mouseAt(100, 100);
    QTest::keyClick(f->dscr_Name, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(f->dscr_Name, Qt::Key_G, Qt::ShiftModifier);
    QTest::keyClick(f->dscr_Name, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f->dscr_Name, Qt::Key_L);
    EXPECT_EQ(f->guideLine.ubound(), 0);
    EXPECT_FALSE(f->pointEditing.state.pointClipboard.has_value());
    // The letters went into the box.
    const QString typed = f->dscr_Name->text();
    EXPECT_TRUE(typed.startsWith("Keys Test") && typed.size() > 9) << typed.toStdString();
}

TEST(CanvasKeysWindow, WhileTheEffectPanelIsOpenNoKeyReachesTheTable) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    s.select(1, 1, 2);
    f->pointEffects_Click();
    ASSERT_TRUE(f->effectPanelOpen());
    s.mouseAt(100, 100);
    // Neither with the focus in the panel's value box nor with the window's own focus.
    f->effectParamText->setFocus();
    QTest::keyClick(f->effectParamText, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(f->effectParamText, Qt::Key_Delete);
    f->setFocus();
    s.key(Qt::Key_G, Qt::ControlModifier);
    s.key(Qt::Key_C, Qt::ControlModifier);
    s.key(Qt::Key_Escape);
    EXPECT_EQ(f->guideLine.ubound(), 0);
    EXPECT_FALSE(f->pointEditing.state.pointClipboard.has_value());
    EXPECT_TRUE(f->effectPanelOpen());
    EXPECT_EQ(s.pointCount(1, 1), 3);

    // "Done" gives the canvas its keys back.
    f->Command12_Click();
    f->setFocus();
    s.key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f->guideLine.ubound(), 1);
}

TEST(CanvasKeysWindow, AfterEscTheCanvasKeysChangeNothingAndTheModeStaysOff) {
    KeysSession s;
    editor::Form1* f = s.f;
    f->window()->activateWindow();
    s.enter();
    ASSERT_EQ(QApplication::focusWidget(), f);
    s.select(1, 1, 2);
    s.mouseAt(650, 150);
    s.key(Qt::Key_Escape);
    ASSERT_FALSE(f->updateTimer.isActive());
    // The canvas gave up the focus with the mode.
    EXPECT_NE(f->window()->focusWidget(), f);
    EXPECT_NE(QApplication::focusWidget(), f);

    s.select(1, 1, 2);
    const editor::SpriteList before = f->sprites;
    const std::size_t snapshots = f->undoStack.size();
    // Typed where the focus went, and straight at the window.
    for (QWidget* target : {QApplication::focusWidget(), static_cast<QWidget*>(f)}) {
        if (!target) continue;
        QTest::keyClick(target, Qt::Key_P);
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
    }
    // The window's 1 ms timers tick a while: nothing switches the mode back on.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(f->sprites, before);
    EXPECT_EQ(f->undoStack.size(), snapshots);
    EXPECT_TRUE(f->pointEditing.state.spriteClipboard.name.empty());
    EXPECT_FALSE(f->updateTimer.isActive());
    EXPECT_FALSE(f->theTab->isHidden());
    EXPECT_TRUE(s.answers.messages.empty());
}

// Keys typed as the window system delivers them: to the focused top-level window, whose focus
// widget (whatever it is now) receives them.
void typeAtWindow(editor::Form1* f, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(f->window()->windowHandle(), k, modifiers);
}

TEST(CanvasKeysWindow, WhileTheModeIsOnTheCanvasKeepsTheKeysAgainstTabAndALoneAlt) {
    struct Stray {
        const char* name;
        std::function<void(editor::Form1*)> type;
    };
    const Stray strays[] = {
        {"Tab", [](editor::Form1* f) { typeAtWindow(f, Qt::Key_Tab); }},
        {"Shift+Tab", [](editor::Form1* f) { typeAtWindow(f, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a lone Alt", [](editor::Form1* f) { typeAtWindow(f, Qt::Key_Alt); }},
        {"a lone Alt twice", [](editor::Form1* f) {
             typeAtWindow(f, Qt::Key_Alt);
             typeAtWindow(f, Qt::Key_Alt);
         }},
    };
    for (const Stray& stray : strays) {
        SCOPED_TRACE(stray.name);
        KeysSession s;
        editor::Form1* f = s.f;
        f->window()->activateWindow();
        s.enter();
        ASSERT_TRUE(tickUntil([f] { return QApplication::focusWidget() == f; }));
        // A click on Ball's second point selects it.
        s.mouseAt(305, 205);
        QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(305, 205));
        ASSERT_EQ(f->currentPoint, 2);
        stray.type(f);
        EXPECT_EQ(QApplication::focusWidget(), f);
        // P adds a point at the mouse, Delete removes the current point, one Esc leaves.
        s.mouseAt(400, 500);
        typeAtWindow(f, Qt::Key_P);
        EXPECT_EQ(s.pointCount(1, 1), 4);
        typeAtWindow(f, Qt::Key_Delete);
        EXPECT_EQ(s.pointCount(1, 1), 3);
        typeAtWindow(f, Qt::Key_Escape);
        EXPECT_FALSE(f->updateTimer.isActive());
        EXPECT_FALSE(f->theTab->isHidden());
    }
}

TEST(CanvasKeysWindow, CtrlIsHeldFromItsPressToItsRealRelease) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    QTest::keyPress(f, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(f->pointEditing.state.ctrlDown);
    // A held key repeats: the repeated release does not let Ctrl go.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(f, &repeated);
    EXPECT_TRUE(f->pointEditing.state.ctrlDown);
    QTest::keyRelease(f, Qt::Key_Control);
    EXPECT_FALSE(f->pointEditing.state.ctrlDown);
}

TEST(CanvasKeysWindow, ClipboardsAndGuidelinesOutliveAnotherDocument) {
    KeysSession s;
    s.enter();
    editor::Form1* f = s.f;
    s.select(1, 1, 1);
    s.key(Qt::Key_C, Qt::AltModifier);
    s.mouseAt(0, 222);
    s.key(Qt::Key_G, Qt::ControlModifier);
    s.key(Qt::Key_Escape);

    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("other.scc", kOtherScript).string()), 0);
    ASSERT_EQ(f->sprites.count(), 1);
    s.enter();
    EXPECT_EQ(f->guideLine.ubound(), 1);
    s.mouseAt(20, 30);
    s.key(Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(f->sprites.count(), 2);
    EXPECT_EQ(f->sprites.at(2).name, "Ball-2");
    EXPECT_EQ(f->sprites.at(2).paths.at(1).points.at(2).x, 220);
    EXPECT_EQ(f->scrName, "Other");
}

}  // namespace
