// Canvas editing in the real editor window, offscreen: synthesised mouse events through a
// press, a drag and a release, the two pop-up menus as the window builds them (answered by a
// scripted menu), the middle button, the Ctrl key, Undo by its shortcut, what New, Load and
// the recent files do to the undo stack and the view options, every way a point's editors
// close, and the tutorial's sentences on selecting, adding and undoing.

#include "qt_test_support.h"

#include "editor/panels/animation_editor.h"
#include "editor/panels/sound_select_form.h"
#include "editor/shell/effect_list.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using editor_test::EditorSession;
using Selection = std::vector<int>;

// Ball: (100, 200) (300, 200) (200, 400) on path "Loop" and (600, 300) on path "Other";
// Star: (600, 100); Hello, a text sprite: (500, 600).
const char* kScript =
    "\r\n[scrScript]&Canvas+Test&|1&0&0&0&3&"
    "<Sprite>&Ball&ball.png&6&2&64&48&A+ball&"
    "<Path>&3&0&Loop&"
    "<Point>&&0&100&False&100&200&&"
    "<Point>&&0&100&False&300&200&&"
    "<Point>&&0&100&False&200&400&&"
    "<Path>&1&0&Other&"
    "<Point>&&0&100&False&600&300&&"
    "<Sprite>&Star&star.png&3&1&32&32&A+star&"
    "<Path>&1&0&Still&"
    "<Point>&&0&100&False&600&100&&"
    "<Sprite>&Hello&Text&1&1&0&0&Arial&"
    "<Path>&1&0&Caption&"
    "<Point>&(99,S:20:255:True:False:False:False)&0&100&False&500&600&&\r\n";

using editor_test::tickUntil;

// A mouse event as the window system delivers it to the editor window.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void key(QWidget* w, QEvent::Type type, Qt::Key k, bool autoRepeat = false) {
    QKeyEvent event(type, k, type == QEvent::KeyPress && k == Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier,
                    QString(), autoRepeat);
    QApplication::sendEvent(w, &event);
}

struct CanvasSession : EditorSession {
    editor::Form1* f = nullptr;
    CanvasSession() {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("canvas.scc", kScript).string()), 0);
        f->window()->activateWindow();
        QTest::mouseClick(f->Command11, Qt::LeftButton);
        EXPECT_TRUE(tickUntil([this] { return !f->pointEditing.state.redrawPending; }));
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        mouse(f, QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        move(at);
        mouse(f, QEvent::MouseButtonPress, at, button, button);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(f, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void click(QPoint at) {
        press(at);
        release(at);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        press(from, button);
        move((from + to) / 2, button);
        move(to, button);
        release(to, button);
    }
    // A right press there; the scripted menu chooses `item` (empty: dismissed).
    void rightClick(QPoint at, const std::string& item = {}) {
        answers.popupChoices.push_back(item);
        press(at, Qt::RightButton);
        release(at, Qt::RightButton);
    }
    Selection selection() const { return {f->currentSprite, f->currentPath, f->currentPoint}; }
    const editor::PointRecord& point(int sprite, int path, int k) const {
        return f->sprites.at(sprite).paths.at(path).points.at(k);
    }
};

bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

TEST(CanvasEditingWindow, APressDragAndReleaseMoveThePointAndThePaintedScene) {
    CanvasSession s;
    editor::Form1* f = s.f;
    EXPECT_TRUE(f->hasMouseTracking());
    s.drag(QPoint(305, 205), QPoint(420, 330));
    EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
    EXPECT_EQ(s.point(1, 1, 2).x, 420);
    EXPECT_EQ(s.point(1, 1, 2).y, 330);
    EXPECT_EQ(s.point(1, 1, 1).x, 100);
    EXPECT_FALSE(f->pointEditing.state.draggingPoint);
    EXPECT_TRUE(f->undoStack.empty());
    EXPECT_TRUE(tickUntil([f] { return f->pointSelector.visible(); }));

    const QImage picture = f->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    EXPECT_EQ(picture.pixel(423, 333), qRgb(0, 0, 0));        // the box where the point was dropped
    EXPECT_EQ(picture.pixel(303, 203), qRgb(255, 255, 255));  // nothing left where it was
    // The current path's segments run to the new place: from point 1 and on to point 3.
    int intoPoint = 0;
    for (int dy = -2; dy <= 2; ++dy) intoPoint += isRed(picture.pixel(268, 273 + dy)) ? 1 : 0;
    EXPECT_GT(intoPoint, 0);
    int onToPoint3 = 0;
    for (int dy = -2; dy <= 2; ++dy) onToPoint3 += isRed(picture.pixel(318, 373 + dy)) ? 1 : 0;
    EXPECT_GT(onToPoint3, 0);
    // The old segment from point 1 to (300, 200) is gone.
    EXPECT_FALSE(isRed(picture.pixel(200, 208)));
    // The selection marker around the dropped point.
    EXPECT_FLOAT_EQ(f->pointSelector.left(), 411);
    EXPECT_FLOAT_EQ(f->pointSelector.top(), 321);
}

TEST(CanvasEditingWindow, TheMiddleButtonActsAsTheLeftAndPressesWaitForTheMode) {
    CanvasSession s;
    s.drag(QPoint(605, 105), QPoint(650, 150), Qt::MiddleButton);
    EXPECT_EQ(s.selection(), (Selection{2, 1, 1}));
    EXPECT_EQ(s.point(2, 1, 1).x, 650);

    // In the properties view a press does nothing; moves are still followed.
    s.f->leavePointEditingMode();
    s.press(QPoint(105, 205));
    s.release(QPoint(105, 205));
    EXPECT_EQ(s.selection(), (Selection{-1, 0, 1}));
    EXPECT_EQ(s.f->pointEditing.state.mouseX, 105);
    EXPECT_TRUE(s.answers.popups.empty());
}

TEST(CanvasEditingWindow, TheWindowTakesTheKeysOnlyInTheModeAndCtrlFollowsTheRealRelease) {
    CanvasSession s;
    editor::Form1* f = s.f;
    EXPECT_EQ(f->focusPolicy(), Qt::ClickFocus);
    s.press(QPoint(700, 700));
    s.release(QPoint(700, 700));
    EXPECT_EQ(QApplication::focusWidget(), f);

    key(f, QEvent::KeyPress, Qt::Key_Control);
    EXPECT_TRUE(f->pointEditing.state.ctrlDown);
    key(f, QEvent::KeyRelease, Qt::Key_Control, true);  // auto-repeat
    EXPECT_TRUE(f->pointEditing.state.ctrlDown);
    // A Ctrl drag moves the whole path.
    s.drag(QPoint(305, 205), QPoint(315, 215));
    EXPECT_EQ(s.point(1, 1, 1).x, 110);
    EXPECT_EQ(s.point(1, 1, 3).y, 410);
    EXPECT_EQ(s.point(1, 2, 1).x, 600);  // the sprite's other path stays

    // The focus goes elsewhere while Ctrl is held and let go: a later plain drag moves one point.
    f->theTab->show();
    f->spr_Name->setFocus();
    ASSERT_TRUE(tickUntil([f] { return QApplication::focusWidget() == f->spr_Name; }));
    EXPECT_FALSE(f->pointEditing.state.ctrlDown);
    f->theTab->hide();
    s.drag(QPoint(315, 215), QPoint(350, 250));
    EXPECT_EQ(s.point(1, 1, 2).x, 350);
    EXPECT_EQ(s.point(1, 1, 1).x, 110);

    f->leavePointEditingMode();
    EXPECT_EQ(f->focusPolicy(), Qt::NoFocus);
}

// Name and caption of every item in menu order, a submenu's items after its own.
void flatten(const std::vector<forms::MenuItem>& items, std::vector<const forms::MenuItem*>& out) {
    for (const forms::MenuItem& item : items) {
        out.push_back(&item);
        flatten(item.items, out);
    }
}

std::vector<std::pair<std::string, std::string>> namesAndCaptions(const forms::PopupMenu& menu) {
    std::vector<const forms::MenuItem*> items;
    flatten(menu.items, items);
    std::vector<std::pair<std::string, std::string>> out;
    for (const forms::MenuItem* item : items) out.emplace_back(item->name, item->caption.toStdString());
    return out;
}

TEST(CanvasEditingWindow, ThePointMenuHasEveryItemInOrderShownAndEnabled) {
    CanvasSession s;
    s.rightClick(QPoint(105, 205));
    ASSERT_EQ(s.answers.popups.size(), 1u);
    const forms::PopupMenu& menu = s.answers.popups[0];
    EXPECT_EQ(menu.name, "pointOptions");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"pointEffects", "Effects"},
        {"removePoint", "Remove                            Del"},
        {"cutpoint", "Cut Point                     Ctrl+X"},
        {"copyPoint", "Copy Point                  Ctrl+C"},
        {"cutPath", "Cut Path                    Shift+X"},
        {"copyPath", "Copy Path                 Shift+C"},
        {"cutSprite", "Cut Sprite                     Alt+X"},
        {"copySprite", "Copy Sprite                  Alt+C"},
        {"InsertPointAfter", "Insert Point After"},
        {"InsertPointBefore", "Insert Point Before"},
        {"showpaths", "Show Paths"},
        {"hidepaths", "Hide Paths"},
        {"sio", "Show Image Outline"},
        {"sio_Current", "For the current point"},
        {"sio_first", "For the first point"},
        {"sio_None", "Not at all."},
        {"selectSound", "Select Sound"},
        {"removePath", "Remove Path"},
    };
    EXPECT_EQ(namesAndCaptions(menu), expected);
    std::vector<const forms::MenuItem*> items;
    flatten(menu.items, items);
    for (const forms::MenuItem* item : items) {
        EXPECT_EQ(item->visible, item->name != "removePath") << item->name;
        EXPECT_TRUE(item->enabled) << item->name;
    }
    EXPECT_EQ(menu.items[12].items.size(), 3u);  // the outline choices in their submenu
    EXPECT_TRUE(menu.item("sio_None")->checked);
    EXPECT_FALSE(menu.item("sio_first")->checked);
    EXPECT_FALSE(menu.item("sio_Current")->checked);
}

TEST(CanvasEditingWindow, TheCanvasMenuHasEveryItemInOrderAndItsPasteItemsFollowTheClipboards) {
    CanvasSession s;
    editor::Form1* f = s.f;
    f->currentSprite = 1;
    s.rightClick(QPoint(800, 500));
    ASSERT_EQ(s.answers.popups.size(), 1u);
    const forms::PopupMenu& menu = s.answers.popups[0];
    EXPECT_EQ(menu.name, "defaultOptions");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"createPoint", "Point Here                           P"},
        {"pastePoint_Default", "Paste Point Here         Ctrl+V"},
        {"pastePath_Default", "Paste Path Here        Shift+V"},
        {"pasteSprite", "Paste Sprite Here         Alt+V"},
        {"showpaths_2", "Show Paths"},
        {"hidepaths_2", "Hide Paths"},
        {"showText", "Show Text"},
        {"hGuideline", "Horizontal Guideline    Ctrl+G"},
        {"vGuideline", "Vertical Guideline       Shift+G"},
    };
    EXPECT_EQ(namesAndCaptions(menu), expected);
    for (const forms::MenuItem& item : menu.items) {
        const bool paste = item.name == "pastePoint_Default" || item.name == "pastePath_Default";
        EXPECT_EQ(item.visible, item.name != "showText") << item.name;
        EXPECT_EQ(item.enabled, !paste) << item.name;
    }

    // With a text sprite current "Show Text" shows, checked; with copies on the clipboards the
    // paste items are enabled.
    f->pointEditing.state.pathClipboard.name = "Loop";
    f->pointEditing.state.pointClipboard = s.point(1, 1, 1);
    f->currentSprite = 3;
    s.rightClick(QPoint(800, 500));
    const forms::PopupMenu& second = s.answers.popups[1];
    EXPECT_TRUE(second.item("showText")->visible);
    EXPECT_TRUE(second.item("showText")->checked);
    EXPECT_TRUE(second.item("pastePoint_Default")->enabled);
    EXPECT_TRUE(second.item("pastePath_Default")->enabled);
}

TEST(CanvasEditingWindow, ChosenItemsRunTheirCommandsBeforeTheMenuCloses) {
    CanvasSession s;
    editor::Form1* f = s.f;
    s.click(QPoint(305, 205));
    // Point Here at the spot of the right press; the selection stays.
    s.rightClick(QPoint(800, 500), "createPoint");
    ASSERT_EQ(f->sprites.at(1).paths.at(1).points.count(), 4);
    EXPECT_EQ(s.point(1, 1, 4).x, 800);
    EXPECT_EQ(s.point(1, 1, 4).y, 500);
    EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));

    // The outline choice in the submenu; the check mark moves.
    s.rightClick(QPoint(305, 205), "sio_first");
    EXPECT_EQ(f->pointEditing.view.outline, canvas::OutlineChoice::FirstPoint);
    EXPECT_TRUE(f->imageLine(1).visible());
    EXPECT_TRUE(f->pointOptions.item("sio_first")->checked);
    EXPECT_FALSE(f->pointOptions.item("sio_None")->checked);
    s.press(QPoint(700, 700));  // after the point menu: only clears
    s.release(QPoint(700, 700));

    // "Show Text" with the text sprite current: the check mark turns over.
    f->currentSprite = 3;
    s.rightClick(QPoint(900, 650), "showText");
    EXPECT_FALSE(f->pointEditing.view.showText);
    EXPECT_FALSE(f->defaultOptions.item("showText")->checked);

    // "Effects" opens the effect panel on the point; the canvas takes no presses meanwhile.
    s.rightClick(QPoint(605, 105), "pointEffects");
    EXPECT_TRUE(f->effectPanelOpen());
    EXPECT_FALSE(f->updateTimer.isActive());
    s.press(QPoint(105, 205));
    s.release(QPoint(105, 205));
    EXPECT_EQ(s.selection(), (Selection{2, 1, 1}));
    f->Command12_Click();  // "Done"
    ASSERT_TRUE(f->updateTimer.isActive());
    s.press(QPoint(900, 700));  // after the point menu: only clears
    s.release(QPoint(900, 700));

    // "Select Sound" opens the sound window over the hidden editor window.
    s.rightClick(QPoint(605, 105), "selectSound");
    EXPECT_TRUE(f->parentWidget()->isHidden());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible()) w->close();
    EXPECT_TRUE(tickUntil([f] { return !f->parentWidget()->isHidden(); }));
    s.press(QPoint(900, 700));  // after the point menu: only clears
    s.release(QPoint(900, 700));

    // Hide Paths and Show Paths from the point menu; then Cut Sprite takes the sprite under the
    // press out.
    s.rightClick(QPoint(605, 105), "hidepaths");
    EXPECT_TRUE(f->pointEditing.state.pathsHidden);
    s.rightClick(QPoint(605, 105), "showpaths");
    EXPECT_FALSE(f->pointEditing.state.pathsHidden);
    s.rightClick(QPoint(605, 105), "cutSprite");
    EXPECT_EQ(f->sprites.count(), 2);
    EXPECT_EQ(f->pointEditing.state.spriteClipboard.name, "Star");
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(CanvasEditingWindow, CtrlZUndoesAndSaysWhenThereIsNothingToUndo) {
    CanvasSession s;
    editor::Form1* f = s.f;
    EXPECT_FALSE(f->editMenu->menuAction()->isVisible());
    s.press(QPoint(305, 205));
    s.release(QPoint(305, 205));
    s.rightClick(QPoint(800, 500), "createPoint");
    s.rightClick(QPoint(305, 205), "removePoint");
    ASSERT_EQ(f->sprites.at(1).paths.at(1).points.count(), 3);
    ASSERT_EQ(f->undoStack.size(), 2u);

    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.count(), 4);
    EXPECT_EQ(f->currentSprite, -1);
    EXPECT_EQ(f->spr_List->listIndex(), -1);
    EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));
    EXPECT_TRUE(f->aPoint(4).visible());
    EXPECT_FLOAT_EQ(f->aPoint(4).left(), 800);
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->sprites.at(1).paths.at(1).points.count(), 3);
    EXPECT_TRUE(s.answers.messages.empty());
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.answers.messages, (std::vector<QString>{"Nothing to undo"}));
}

TEST(CanvasEditingWindow, RemovePathAndPointAskAndRefuseWordForWord) {
    CanvasSession s;
    editor::Form1* f = s.f;
    s.rightClick(QPoint(105, 205), "removePoint");
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), "You cannot delete the first point of the first path!");
    s.press(QPoint(900, 700));
    s.release(QPoint(900, 700));
    s.answers.yesNoAnswers = {true};
    s.rightClick(QPoint(605, 305), "removePoint");  // the first point of path 2
    ASSERT_EQ(s.answers.questions.size(), 1u);
    EXPECT_EQ(s.answers.questions[0].toStdString(), "This will delete the selected path, proceed?");
    EXPECT_EQ(f->sprites.at(1).paths.count(), 1);
    // Ball has one path left: Remove Path refuses it, before it looks at the stale path number.
    f->removePath_Click();
    EXPECT_EQ(s.answers.messages.back().toStdString(), "You cannot delete the only path!");
    f->currentSprite = 0;
    f->removePath_Click();
    EXPECT_EQ(s.answers.messages.back().toStdString(), "You must select a path.");
    EXPECT_EQ(f->sprites.at(1).paths.count(), 1);
}

TEST(CanvasEditingWindow, NewLoadAndRecentFilesEmptyTheUndoStackAndKeepTheViewOptions) {
    CanvasSession s;
    editor::Form1* f = s.f;
    const std::string file = s.script("second.scc", kScript).string();
    f->sio_first_Click();
    f->showText_Click();
    auto storeOne = [&] {
        f->currentSprite = 1;
        f->currentPath = 1;
        f->createPoint_Click();
        ASSERT_FALSE(f->undoStack.empty());
    };
    storeOne();
    ASSERT_EQ(f->loadAnimatedScreensaver(file), 0);
    EXPECT_TRUE(f->undoStack.empty());
    storeOne();
    s.frame->NAS_Click();
    EXPECT_TRUE(f->undoStack.empty());
    storeOne();
    s.frame->addRecentFile(file, "second.scc");
    s.frame->RecentFile_Click(0);
    ASSERT_EQ(s.editor(), f);
    EXPECT_TRUE(f->undoStack.empty());
    EXPECT_EQ(f->pointEditing.view.outline, canvas::OutlineChoice::FirstPoint);
    EXPECT_FALSE(f->pointEditing.view.showText);
}

// A document of one sprite, to take the place of the canvas's.
const char* kKiteScript =
    "\r\n[scrScript]&Other&|0&0&0&0&1&"
    "<Sprite>&Kite&kite.png&2&1&16&16&A+kite&"
    "<Path>&2&0&Wind&"
    "<Point>&&0&100&False&50&60&&"
    "<Point>&&0&100&False&900&700&&\r\n";

// Every point of the document shows in its box where it is, and nothing else shows: the
// scene is the document's, not an earlier one's.
void expectSceneShowsTheDocument(editor::Form1* f) {
    int boxes = 0;
    for (int i = 1; i <= f->sprites.count(); ++i) {
        ASSERT_TRUE(f->aLabel.isLoaded(i));
        EXPECT_EQ(f->aLabel(i).caption(), f->sprites.at(i).name);
        EXPECT_TRUE(f->aLabel(i).visible());
        for (const editor::PathRecord& path : f->sprites.at(i).paths)
            for (const editor::PointRecord& point : path.points) {
                const canvas::CanvasShape* box = f->aPoint.resolve(point.canvasBox);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->visible());
                EXPECT_FLOAT_EQ(box->left(), point.x);
                EXPECT_FLOAT_EQ(box->top(), point.y);
                ++boxes;
            }
    }
    int shown = 0;
    f->aPoint.forEachLoaded(1, [&](int, const canvas::CanvasShape& box) { shown += box.visible() ? 1 : 0; });
    EXPECT_EQ(shown, boxes);
    f->aLabel.forEachLoaded(f->sprites.count() + 1,
                            [](int i, const canvas::CanvasLabel& label) { EXPECT_FALSE(label.visible()) << i; });
}

TEST(CanvasEditingWindow, ADocumentThatReplacesTheCanvassIsDrawnAtOnce) {
    struct Way {
        const char* name;
        std::function<void(CanvasSession&, const std::string&)> replace;
    };
    const Way ways[] = {
        {"Load", [](CanvasSession& s, const std::string& file) {
             s.answers.answerFile(file);
             s.frame->LAS_Click();
         }},
        {"a recent file", [](CanvasSession& s, const std::string& file) {
             s.frame->addRecentFile(file, "kite.scc");
             s.frame->RecentFile_Click(0);
         }},
        {"New", [](CanvasSession& s, const std::string&) { s.frame->NAS_Click(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CanvasSession s;
        editor::Form1* f = s.f;
        ASSERT_EQ(f->aPoint.ubound(), 6);
        way.replace(s, s.script("kite.scc", kKiteScript).string());
        ASSERT_EQ(s.editor(), f);
        ASSERT_TRUE(f->updateTimer.isActive());
        // No tick, no click: the scene is the new document's already.
        expectSceneShowsTheDocument(f);
        const QImage picture = f->grab().toImage();
        EXPECT_EQ(picture.pixel(603, 103), qRgb(255, 255, 255));  // Star's box is gone
    }
}

// The marker and the image outline (for the first point) stand for the selection as it is.
void expectDecorationsFollowTheSelection(editor::Form1* f) {
    const int i = f->currentSprite, j = f->currentPath, k = f->currentPoint;
    const bool path = i >= 1 && i <= f->sprites.count() && j >= 1 && j <= f->sprites.at(i).paths.count();
    const bool point = path && k >= 1 && k <= f->sprites.at(i).paths.at(j).points.count();
    EXPECT_EQ(f->pointSelector.visible(), point);
    if (point) {
        EXPECT_FLOAT_EQ(f->pointSelector.left(), f->sprites.at(i).paths.at(j).points.at(k).x - 9);
    }
    EXPECT_EQ(f->imageLine(1).visible(), path);
    if (path) {
        EXPECT_FLOAT_EQ(f->imageLine(1).x1(), f->sprites.at(i).paths.at(j).points.at(1).x);
    }
}

// Lets the window's 1 ms timers do what the last command left them (a redraw, the marker's
// move) until neither has work: on a loaded machine a few milliseconds of the clock may pass
// with no tick at all.
void tickUntilIdle(editor::Form1* f) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(tickUntil([f] { return !f->updateTimer.isTicking() && !f->Timer4.isTicking(); }));
}

TEST(CanvasEditingWindow, AfterEveryCommandTheMarkerAndTheOutlineStandForWhatExists) {
    struct Command {
        const char* name;
        std::function<void(CanvasSession&)> run;
    };
    const Command commands[] = {
        {"Cut Sprite", [](CanvasSession& s) { QTest::keyClick(s.f, Qt::Key_X, Qt::AltModifier); }},
        {"Copy Sprite", [](CanvasSession& s) { QTest::keyClick(s.f, Qt::Key_C, Qt::AltModifier); }},
        {"Paste Sprite", [](CanvasSession& s) {
             QTest::keyClick(s.f, Qt::Key_C, Qt::AltModifier);
             s.press(QPoint(105, 205));
             s.release(QPoint(105, 205));
             s.move(QPoint(800, 500));
             QTest::keyClick(s.f, Qt::Key_V, Qt::AltModifier);
         }},
        {"Paste Path", [](CanvasSession& s) {
             QTest::keyClick(s.f, Qt::Key_C, Qt::ShiftModifier);
             s.move(QPoint(700, 500));
             QTest::keyClick(s.f, Qt::Key_V, Qt::ShiftModifier);
         }},
        {"Undo", [](CanvasSession& s) {
             s.move(QPoint(800, 500));
             QTest::keyClick(s.f, Qt::Key_P);
             QTest::keyClick(s.f, Qt::Key_Z, Qt::ControlModifier);
         }},
        {"Load", [](CanvasSession& s) {
             s.answers.answerFile(s.script("kite.scc", kKiteScript));
             s.frame->LAS_Click();
         }},
        {"Cut Path", [](CanvasSession& s) { QTest::keyClick(s.f, Qt::Key_X, Qt::ShiftModifier); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        CanvasSession s;
        editor::Form1* f = s.f;
        f->setFocus();
        f->sio_first_Click();
        s.press(QPoint(105, 205));
        s.release(QPoint(105, 205));
        ASSERT_EQ(s.selection(), (Selection{1, 1, 1}));
        ASSERT_TRUE(tickUntil([f] { return f->pointSelector.visible(); }));
        ASSERT_TRUE(f->imageLine(1).visible());
        command.run(s);
        tickUntilIdle(f);
        expectDecorationsFollowTheSelection(f);
    }
}

TEST(CanvasEditingWindow, TheCurrentSpritesOtherPathsAreDrawnOneWideAfterAPointIsRemoved) {
    CanvasSession s;
    editor::Form1* f = s.f;
    // Ball's path "Loop" current; its point 2 goes, and the segment of "Other" moves down to
    // the element that drew the last segment of "Loop".
    s.press(QPoint(305, 205));
    s.release(QPoint(305, 205));
    ASSERT_EQ(s.selection(), (Selection{1, 1, 2}));
    QTest::keyClick(f, Qt::Key_Delete);
    tickUntilIdle(f);
    const canvas::CanvasLine* other = f->aLine.resolve(s.point(1, 2, 1).canvasLine);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->borderWidth(), 1);
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(f->aLine.resolve(s.point(1, 1, k).canvasLine)->borderWidth(), 3) << k;
    // As painted: a thin red segment from (600, 300) round to itself shows as no wide stroke.
    const QImage picture = f->grab().toImage();
    int wide = 0;
    for (int y = 300; y <= 320; ++y) wide += isRed(picture.pixel(640, y)) ? 1 : 0;
    EXPECT_EQ(wide, 0);
}

TEST(CanvasEditingWindow, ARemovalDuringAPointDragEndsTheDrag) {
    struct Removal {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Removal removals[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.name);
        CanvasSession s;
        editor::Form1* f = s.f;
        f->setFocus();
        s.press(QPoint(305, 205));
        s.move(QPoint(350, 250), Qt::LeftButton);
        ASSERT_EQ(s.point(1, 1, 2).x, 350);
        QTest::keyClick(f, removal.key, removal.modifiers);
        ASSERT_EQ(f->sprites.at(1).paths.at(1).points.count(), 2);
        // The point that now has number 2 was never pressed: it stays where it is.
        s.move(QPoint(420, 330), Qt::LeftButton);
        s.release(QPoint(420, 330));
        EXPECT_EQ(s.point(1, 1, 2).x, 200);
        EXPECT_EQ(s.point(1, 1, 2).y, 400);
        EXPECT_EQ(s.point(1, 1, 1).x, 100);
    }
}

// A click and keys as the window system delivers them: to what lies under the mouse in the
// frame window, and to the frame window's focus widget, whatever that is now.
void clickAtWindow(editor::Form1* f, QPoint at) {
    QWindow* window = f->window()->windowHandle();
    const QPoint inWindow = f->mapTo(f->window(), at);
    QTest::mouseMove(window, inWindow);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
}

void moveAtWindow(editor::Form1* f, QPoint at) { QTest::mouseMove(f->window()->windowHandle(), f->mapTo(f->window(), at)); }

void typeAtWindow(editor::Form1* f, Qt::Key k) { QTest::keyClick(f->window()->windowHandle(), k); }

TEST(CanvasEditingWindow, EveryWayAPointsEditorsCloseLeavesTheCanvasAnsweringWithTheOpenDocument) {
    struct Way {
        const char* name;
        // Opens the point's editor on Ball's second point.
        std::function<void(CanvasSession&)> open;
        // Closes it; the editor window that is open afterwards shows the canvas.
        std::function<void(CanvasSession&, const std::string& otherFile)> close;
    };
    const auto effectPanel = [](CanvasSession& s) {
        s.rightClick(QPoint(305, 205), "pointEffects");
        ASSERT_TRUE(s.f->effectPanelOpen());
    };
    const auto animationEditor = [effectPanel](CanvasSession& s) {
        effectPanel(s);
        ASSERT_TRUE(s.f->launchAniEditor->isVisible());  // the panel opens on "Animation"
        QTest::mouseClick(s.f->launchAniEditor, Qt::LeftButton);
        editor::Form3* window = s.frame->findChild<editor::Form3*>();
        ASSERT_TRUE(window);
        window->Timer2_Timer();
    };
    const auto soundWindow = [](CanvasSession& s) {
        s.rightClick(QPoint(305, 205), "selectSound");
        ASSERT_TRUE(s.frame->findChild<editor::SoundSelectForm*>());
    };
    const auto done = [](CanvasSession& s, const std::string&) { QTest::mouseClick(s.f->Command12, Qt::LeftButton); };
    const auto fileNew = [](CanvasSession& s, const std::string&) { s.f->NASItem->trigger(); };
    const Way ways[] = {
        {"effect panel, Done", effectPanel, done},
        {"effect panel, New", effectPanel, fileNew},
        {"effect panel, Load", effectPanel, [](CanvasSession& s, const std::string& file) {
             s.answers.answerFile(file);
             s.f->LASItem->trigger();
         }},
        {"effect panel, a recent file", effectPanel, [](CanvasSession& s, const std::string& file) {
             s.frame->addRecentFile(file, "kite.scc");
             s.f->RecentFile[0]->trigger();
         }},
        {"effect panel, Close Window", effectPanel, [](CanvasSession& s, const std::string&) {
             s.f->exitItem->trigger();
             editor_test::flushDeletes();
             s.frame->NASItem->trigger();
             editor::Form1* f = s.editor();
             ASSERT_TRUE(f);
             f->window()->activateWindow();
             QTest::mouseClick(f->Command11, Qt::LeftButton);  // "Edit Points"
         }},
        {"animation editor, Exit, Done", animationEditor, [done](CanvasSession& s, const std::string& file) {
             QTest::mouseClick(s.frame->findChild<editor::Form3*>()->Command3, Qt::LeftButton);
             done(s, file);
         }},
        {"animation editor, its close box, New", animationEditor, [fileNew](CanvasSession& s, const std::string& file) {
             s.frame->findChild<editor::Form3*>()->close();
             fileNew(s, file);
         }},
        {"sound window, Ok", soundWindow, [](CanvasSession& s, const std::string&) {
             QTest::mouseClick(s.frame->findChild<editor::SoundSelectForm*>()->Command2, Qt::LeftButton);
         }},
        {"sound window, its close box", soundWindow, [](CanvasSession& s, const std::string&) {
             s.frame->findChild<editor::SoundSelectForm*>()->close();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CanvasSession s;
        const std::string otherFile = s.script("kite.scc", kKiteScript).string();
        way.open(s);
        way.close(s, otherFile);
        editor_test::flushDeletes();
        editor::Form1* f = s.editor();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->effectPanelOpen());
        EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));
        EXPECT_TRUE(f->updateTimer.isActive());
        expectSceneShowsTheDocument(f);

        // A click on the document's first point selects it (after one on an empty spot, which
        // the point menu leaves to clear the selection), P adds a point at the mouse, Esc brings
        // the tabs back.
        const editor::PointRecord first = f->sprites.at(1).paths.at(1).points.at(1);
        const int points = f->sprites.at(1).paths.at(1).points.count();
        clickAtWindow(f, QPoint(450, 250));
        clickAtWindow(f, QPoint(first.x + 5, first.y + 5));
        EXPECT_EQ((Selection{f->currentSprite, f->currentPath, f->currentPoint}), (Selection{1, 1, 1}));
        EXPECT_TRUE(tickUntil([&] { return f->pointSelector.visible() && f->pointSelector.left() == first.x - 9; }));
        moveAtWindow(f, QPoint(640, 600));
        typeAtWindow(f, Qt::Key_P);
        ASSERT_EQ(f->sprites.at(1).paths.at(1).points.count(), points + 1);
        EXPECT_EQ(f->sprites.at(1).paths.at(1).points.at(points + 1).x, 640);
        expectSceneShowsTheDocument(f);
        typeAtWindow(f, Qt::Key_Escape);
        EXPECT_FALSE(f->theTab->isHidden());
        EXPECT_FALSE(f->updateTimer.isActive());
        EXPECT_TRUE(s.answers.messages.empty());
    }
}

// Ctrl+Z while a point's editors are open does nothing: they hold the canvas as its keys and
// clicks are held, and the point they edit (here the one the Undo would take away) stays in
// the document and on the canvas. Once they are closed Ctrl+Z undoes.
TEST(CanvasEditingWindow, CtrlZWaitsWhileAPointsEditorIsOpen) {
    const auto openPanel = [](CanvasSession& s) {
        s.rightClick(QPoint(805, 505), "pointEffects");
        ASSERT_TRUE(s.f->effectPanelOpen());
    };
    const auto ctrlZAt = [](QWidget* window) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    };
    struct Editor {
        const char* name;
        // Opens the editor on the new point and types Ctrl+Z where the keys are then.
        std::function<void(CanvasSession&)> openAndUndo;
        // Stores a value through the editor and closes it; what the point then carries.
        std::function<void(CanvasSession&)> storeAndClose;
        std::function<bool(const editor::PointRecord&)> stored;
    };
    const auto addDelay = [](CanvasSession& s) {
        editor::Form1* f = s.f;
        const auto found = f->effectList->findItems("Delay", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        f->effectList->setCurrentItem(found.first());
        ASSERT_EQ(f->effectName->text(), "Delay");
        f->effectParamText->setText(QString("500"));
        QTest::mouseClick(f->Command9, Qt::LeftButton);  // "Add"
        QTest::mouseClick(f->Command12, Qt::LeftButton);  // "Done"
    };
    const auto hasDelay = [](const editor::PointRecord& p) { return editor::Module1::findEffect(5, p.effects) > 0; };
    const Editor editors[] = {
        {"effect panel, the keys in its list",
         [openPanel, ctrlZAt](CanvasSession& s) {
             openPanel(s);
             s.f->effectList->setFocus();
             ctrlZAt(s.f->window());
         },
         addDelay, hasDelay},
        {"effect panel, the keys with the window",
         [openPanel, ctrlZAt](CanvasSession& s) {
             openPanel(s);
             s.f->setFocus();
             ctrlZAt(s.f->window());
         },
         addDelay, hasDelay},
        {"animation editor",
         [openPanel, ctrlZAt](CanvasSession& s) {
             openPanel(s);
             QTest::mouseClick(s.f->launchAniEditor, Qt::LeftButton);
             editor::Form3* window = s.frame->findChild<editor::Form3*>();
             ASSERT_TRUE(window);
             window->Timer2_Timer();
             ctrlZAt(window);
         },
         [](CanvasSession& s) {
             editor::Form3* window = s.frame->findChild<editor::Form3*>();
             window->Text1->setText(QString("64"));
             QTest::mouseClick(window->Command3, Qt::LeftButton);  // "Exit"
             QTest::mouseClick(s.f->Command12, Qt::LeftButton);  // "Done"
         },
         [](const editor::PointRecord& p) {
             return editor::Module1::getEffectParam(15, p.effects, true).text.rfind("S:0:64:", 0) == 0;
         }},
        {"sound window",
         [ctrlZAt](CanvasSession& s) {
             s.rightClick(QPoint(805, 505), "selectSound");
             auto* window = s.frame->findChild<editor::SoundSelectForm*>();
             ASSERT_TRUE(window);
             ctrlZAt(window);
         },
         [](CanvasSession& s) {
             auto* window = s.frame->findChild<editor::SoundSelectForm*>();
             window->Text1->setText(QString("ding.wav"));
             QTest::mouseClick(window->Command2, Qt::LeftButton);  // "Ok"
         },
         [](const editor::PointRecord& p) { return p.sound == "ding.wav|0"; }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        CanvasSession s;
        editor::Form1* f = s.f;
        // Point Here stores the one undo step: the point it adds at (800, 500) is the one Undo
        // takes away.
        s.click(QPoint(305, 205));
        s.rightClick(QPoint(800, 500), "createPoint");
        ASSERT_EQ(f->undoStack.size(), 1u);
        s.click(QPoint(805, 505));
        ASSERT_EQ(s.selection(), (Selection{1, 1, 4}));

        e.openAndUndo(s);
        EXPECT_EQ(f->undoStack.size(), 1u);
        EXPECT_EQ(s.selection(), (Selection{1, 1, 4}));
        EXPECT_TRUE(s.answers.messages.empty());
        expectSceneShowsTheDocument(f);
        EXPECT_EQ(f->sprites.at(1).paths.at(1).points.count(), 4);
        if (f->sprites.at(1).paths.at(1).points.count() != 4) continue;  // the next editor all the same

        // The editor still works on the point.
        e.storeAndClose(s);
        EXPECT_FALSE(f->effectPanelOpen());
        EXPECT_TRUE(e.stored(s.point(1, 1, 4)));

        // Closed (its window perhaps not yet deleted), Ctrl+Z at the canvas undoes, and the
        // canvas shows what is left.
        f->setFocus();
        ctrlZAt(f->window());
        EXPECT_EQ(f->undoStack.size(), 0u);
        EXPECT_EQ(f->sprites.at(1).paths.at(1).points.count(), 3);
        EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));
        expectSceneShowsTheDocument(f);
        EXPECT_TRUE(s.answers.messages.empty());
    }
}

// What the tutorial says of selecting, adding and undoing, each sentence beside the behaviour
// that makes it true.
TEST(CanvasEditingWindow, TheTutorialSaysWhatTheCanvasDoes) {
    struct Claim {
        const char* sentence;
        std::function<void(CanvasSession&)> check;
    };
    const auto click = [](CanvasSession& s, QPoint at) {
        s.press(at);
        s.release(at);
    };
    const Claim claims[] = {
        {"A click on an empty spot clears the selection.", [click](CanvasSession& s) {
             click(s, QPoint(305, 205));
             ASSERT_EQ(s.selection(), (Selection{1, 1, 2}));
             click(s, QPoint(900, 700));
             EXPECT_EQ(s.selection(), (Selection{0, 0, 0}));
         }},
        {"After the point menu (a right click on a point) the next click only clears the selection, wherever it "
         "lands: click again to select a point.",
         [click](CanvasSession& s) {
             s.rightClick(QPoint(305, 205));
             click(s, QPoint(605, 105));
             EXPECT_EQ(s.selection(), (Selection{0, 0, 0}));
             click(s, QPoint(605, 105));
             EXPECT_EQ(s.selection(), (Selection{2, 1, 1}));
         }},
        {"The new point becomes the last point of the path, and the point you had selected stays selected",
         [click](CanvasSession& s) {
             click(s, QPoint(305, 205));
             s.move(QPoint(800, 500));
             QTest::keyClick(s.f, Qt::Key_P);
             ASSERT_EQ(s.f->sprites.at(1).paths.at(1).points.count(), 4);
             EXPECT_EQ(s.point(1, 1, 4).x, 800);
             EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
         }},
        {"Careful right after P (or Ctrl+V, Paste Point Here): the first press on an empty spot keeps the "
         "selection. A click there changes nothing, but a drag from there moves the selected point: it jumps to the "
         "mouse and follows it. The next click on an empty spot clears the selection.",
         [click](CanvasSession& s) {
             int run = 0;
             for (const QKeyCombination added : {QKeyCombination(Qt::Key_P), Qt::ControlModifier | Qt::Key_V})
                 for (const bool dragging : {false, true}) {
                     SCOPED_TRACE(run);
                     click(s, QPoint(s.point(1, 1, 2).x + 5, s.point(1, 1, 2).y + 5));
                     ASSERT_EQ(s.selection(), (Selection{1, 1, 2}));
                     QTest::keyClick(s.f, Qt::Key_C, Qt::ControlModifier);
                     s.move(QPoint(800, 500));
                     QTest::keyClick(s.f, added.key(), added.keyboardModifiers());
                     const int last = s.f->sprites.at(1).paths.at(1).points.count();
                     ASSERT_EQ(s.point(1, 1, last).x, 800);
                     const QPoint was(s.point(1, 1, 2).x, s.point(1, 1, 2).y);
                     const QPoint to(850 - 50 * run++, 650);
                     if (dragging) s.drag(QPoint(900, 700), to);
                     else click(s, QPoint(900, 700));
                     EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
                     EXPECT_EQ(QPoint(s.point(1, 1, 2).x, s.point(1, 1, 2).y), dragging ? to : was);
                     EXPECT_EQ(s.point(1, 1, last).x, 800);
                     click(s, QPoint(900, 700));
                     EXPECT_EQ(s.selection(), (Selection{0, 0, 0}));
                 }
         }},
        {"Ctrl+Z brings back all your sprites, with their paths, points, effects and sounds, as they were before "
         "the last command that stored an undo step.",
         [](CanvasSession& s) {
             // A drag before the command is kept.
             s.drag(QPoint(305, 205), QPoint(350, 250));
             const editor::SpriteList beforeP = s.f->sprites;
             s.move(QPoint(800, 500));
             QTest::keyClick(s.f, Qt::Key_P);
             ASSERT_NE(s.f->sprites, beforeP);
             QTest::keyClick(s.f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(s.f->sprites, beforeP);
             EXPECT_EQ(s.point(1, 1, 2).x, 350);
         }},
        {"Whatever you changed after that command goes too: point and path drags, inserted and pasted points, "
         "effect and sound edits, changes on the Sprites and Paths tabs. The screensaver's name, music and "
         "background colour stay as they are.",
         [click](CanvasSession& s) {
             editor::Form1* f = s.f;
             const editor::SpriteList before = f->sprites;
             click(s, QPoint(305, 205));
             s.move(QPoint(800, 500));
             QTest::keyClick(f, Qt::Key_P);
             s.drag(QPoint(105, 205), QPoint(150, 260));
             s.rightClick(QPoint(605, 105), "InsertPointAfter");
             s.rightClick(QPoint(605, 105), "pointEffects");
             f->effectList->setListIndex(
                 f->effectList->row(f->effectList->findItems("Delay", Qt::MatchExactly).value(0)));
             f->effectParamText->setText(QString("500"));
             QTest::mouseClick(f->Command9, Qt::LeftButton);   // "Add"
             QTest::mouseClick(f->Command12, Qt::LeftButton);  // "Done"
             f->processSoundInput("/s/ding.wav|0");
             f->dscr_Name->setText(QString("Renamed"));
             const editor::PointRecord& star = s.point(2, 1, 1);
             ASSERT_GT(editor::Module1::findEffect(5, star.effects), 0);
             ASSERT_EQ(star.sound, "/s/ding.wav|0");
             ASSERT_EQ(f->sprites.at(2).paths.at(1).points.count(), 2);
             ASSERT_EQ(s.point(1, 1, 1).x, 150);
             QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(f->sprites, before);
             EXPECT_EQ(f->scrName, "Renamed");
         }},
        {"Up to 30 steps are kept, and after an undo no sprite is selected.", [click](CanvasSession& s) {
             EXPECT_EQ(editor::UndoStack::kCapacity, 30u);
             click(s, QPoint(305, 205));
             QTest::keyClick(s.f, Qt::Key_P);
             QTest::keyClick(s.f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(s.f->currentSprite, -1);
         }},
        {"Press Done to give the canvas back. Until then the canvas waits: its keys and clicks do nothing, and "
         "neither does Ctrl+Z (Undo).",
         [click](CanvasSession& s) {
             editor::Form1* f = s.f;
             click(s, QPoint(305, 205));
             QTest::keyClick(f, Qt::Key_P);
             const editor::SpriteList before = f->sprites;
             s.rightClick(QPoint(305, 205), "pointEffects");
             f->setFocus();
             click(s, QPoint(605, 105));
             QTest::keyClick(f, Qt::Key_P);
             QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(f->sprites, before);
             EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
             QTest::mouseClick(f->Command12, Qt::LeftButton);  // "Done"
             f->setFocus();
             QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(f->sprites.at(1).paths.at(1).points.count(), 3);
         }},
        {"Opening another screensaver (New, Load or a recent file) empties the undo list.",
         [click](CanvasSession& s) {
             click(s, QPoint(305, 205));
             QTest::keyClick(s.f, Qt::Key_P);
             s.f->NASItem->trigger();
             QTest::keyClick(s.f, Qt::Key_Z, Qt::ControlModifier);
             EXPECT_EQ(s.answers.messages, (std::vector<QString>{"Nothing to undo"}));
         }},
    };
    EditorSession shipped;
    QTextDocument page;
    page.setHtml(QString::fromStdString(editor_test::readBytes(shipped.folder / "Tutorial" / "tutIndex.html")));
    const QString text = page.toPlainText().simplified();
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.sentence);
        EXPECT_TRUE(text.contains(QString::fromUtf8(claim.sentence)));
        CanvasSession s;
        s.f->setFocus();
        claim.check(s);
    }
}

TEST(CanvasEditingWindow, TheTimersRunOnlyWhileTheyHaveWork) {
    CanvasSession s;
    editor::Form1* f = s.f;
    const auto idle = [f] {
        tickUntilIdle(f);
        return !f->updateTimer.isTicking() && !f->Timer4.isTicking();
    };
    // The canvas drawn, nothing selected.
    EXPECT_TRUE(idle());
    // A selection: the marker is placed, then both rest.
    s.press(QPoint(305, 205));
    s.release(QPoint(305, 205));
    EXPECT_TRUE(tickUntil([f] { return f->pointSelector.visible(); }));
    EXPECT_TRUE(idle());
    // A requested redraw is done, then both rest; the mode stays on.
    f->pointEditing.requestFullRedraw();
    EXPECT_TRUE(tickUntil([f] { return !f->pointEditing.state.redrawPending; }));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(f->updateTimer.isActive());
    // The properties view.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(f->Timer4.isActive());
}

}  // namespace
