// The canvas's mouse without a window: the hit test, selecting and the marker, the point drag,
// the Ctrl drag of a whole path, the release, and what the pop-up menus show, driven as a user
// would through the calls the editor window makes.

#include "editing_fixture.h"

#include "editor/editing/canvas_mouse.h"
#include "editor/editing/hit_test.h"
#include "editor/editing/insert_remove.h"
#include "editor/editing/view_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace canvas_test;
using editing_test::Session;
using Selection = std::vector<int>;

const Selection kNone{0, 0, 0};

// Overlapping boxes: sprite A has path 1 at (100, 100) and (200, 100) and path 2 at
// (110, 110); sprite B has (105, 100) and (200, 100).
editor::SpriteList overlapping() {
    return document({sprite("A", {path("Path 1", {{100, 100}, {200, 100}}), path("Path 2", {{110, 110}})}),
                     sprite("B", {path("Path 1", {{105, 100}, {200, 100}})})});
}

struct HitCase {
    const char* what;
    int x;
    int y;
    Selection expected;
};

TEST(CanvasHitTest, BoxesAnswerOnBothEdgesAndTheLowestSpritePathAndPointWins) {
    const std::vector<HitCase> cases = {
        {"top-left corner", 100, 100, {1, 1, 1}},
        {"x + 17 and y + 17 still hit", 117, 117, {1, 1, 1}},
        {"x + 18 misses A's first box; A's path 2 comes before B", 118, 110, {1, 2, 1}},
        {"only B's box under the mouse", 118, 100, {2, 1, 1}},
        {"x - 1 misses", 99, 100, kNone},
        {"one pixel right of B's box", 123, 100, kNone},
        {"two sprites' boxes on one spot: the lower sprite", 200, 100, {1, 1, 2}},
        {"far corner of that spot", 217, 117, {1, 1, 2}},
        {"x + 18 misses", 218, 100, kNone},
        {"y + 18 misses", 200, 118, kNone},
    };
    for (const HitCase& c : cases) {
        Session s(overlapping());
        s.click(static_cast<float>(c.x), static_cast<float>(c.y));
        EXPECT_EQ(s.selection(), c.expected) << c.what;
    }
    // The box test alone, on its edges.
    EXPECT_TRUE(editing::pointBoxContains(-5, -5, 17, 17, 12, 12));
    EXPECT_FALSE(editing::pointBoxContains(-5, -5, 17, 17, 13, 12));
    EXPECT_FALSE(editing::pointBoxContains(-5, -5, 17, 17, -6, 0));
}

TEST(CanvasHitTest, WithPathsHiddenOnlyTheCurrentSpriteAnswers) {
    Session s(overlapping());
    s.select(2, 1, 1);
    s.e.state.pathsHidden = true;
    s.click(110, 105);  // on A's box too, but A is hidden
    EXPECT_EQ(s.selection(), (Selection{2, 1, 1}));
    s.click(200, 100);  // B's second point; A's lies under it as well
    EXPECT_EQ(s.selection(), (Selection{2, 1, 2}));
    // A miss keeps the sprite, so that the canvas keeps showing it.
    s.click(600, 600);
    EXPECT_EQ(s.selection(), (Selection{2, 0, 0}));

    // Without a current sprite nothing can be hit.
    s.select(0, 0, 0);
    s.click(110, 105);
    EXPECT_EQ(s.selection(), kNone);
    // Nor with a sprite number that names none.
    s.select(7, 0, 0);
    s.click(110, 105);
    EXPECT_EQ(s.selection(), (Selection{7, 0, 0}));
}

TEST(CanvasSelection, AClickSelectsThePointHighlightsItsPathAndTheMarkerFollows) {
    Session s;
    s.click(305, 205);  // sprite Two, point 2 at (300, 200)
    EXPECT_EQ(s.selection(), (Selection{2, 1, 2}));
    s.tick();
    EXPECT_TRUE(s.e.scene.pointSelector.visible());
    EXPECT_FLOAT_EQ(s.e.scene.pointSelector.left(), 291);
    EXPECT_FLOAT_EQ(s.e.scene.pointSelector.top(), 191);
    // The current path solid red and 3 wide, the other sprites dashed black.
    for (int n = 3; n <= 5; ++n) {
        EXPECT_EQ(s.e.scene.aLine(n).borderColor(), canvas::kRed) << n;
        EXPECT_EQ(s.e.scene.aLine(n).borderWidth(), 3) << n;
    }
    EXPECT_EQ(s.e.scene.aLine(1).borderStyle(), canvas::BorderStyle::Dash);

    // A miss clears the selection and hides the marker.
    s.click(700, 700);
    EXPECT_EQ(s.selection(), kNone);
    EXPECT_FALSE(s.e.scene.pointSelector.visible());
    s.tick();
    EXPECT_FALSE(s.e.scene.pointSelector.visible());
    EXPECT_EQ(s.e.scene.aLine(3).borderColor(), canvas::kBlack);
}

TEST(CanvasSelection, AfterThePointMenuTheNextLeftPressOnlyClearsTheSelection) {
    Session s;
    s.rightClick(15, 25);  // point menu of sprite One's point 1, dismissed
    EXPECT_EQ(s.selection(), (Selection{1, 1, 1}));
    EXPECT_TRUE(s.e.state.popupOnPoint);
    s.click(305, 205);
    EXPECT_EQ(s.selection(), kNone);
    EXPECT_FALSE(s.e.state.popupOnPoint);
    EXPECT_FALSE(s.e.state.draggingPoint);
    s.click(305, 205);
    EXPECT_EQ(s.selection(), (Selection{2, 1, 2}));

    // With Hide Paths in force the press keeps the sprite and its path.
    s.e.state.pathsHidden = true;
    s.rightClick(305, 205);
    s.click(305, 205);
    EXPECT_EQ(s.selection(), (Selection{2, 1, 0}));
}

TEST(CanvasSelection, AfterPointHereTheNextMissKeepsTheSelectionOnceAndArmsTheDrag) {
    Session s;
    s.click(305, 205);
    // Point Here from the canvas menu: the menu's own miss keeps the selection.
    s.rightClick(600, 300, [&] { editing::createPoint(s.e); });
    EXPECT_EQ(s.selection(), (Selection{2, 1, 2}));
    EXPECT_EQ(s.sprites.at(2).paths.at(1).points.count(), 4);
    EXPECT_FALSE(s.e.state.keepSelectionOnce);
    // The next miss clears.
    s.click(700, 700);
    EXPECT_EQ(s.selection(), kNone);

    // Point Here by its key: the next left press on empty canvas keeps the selection, and the
    // point drag moves the selected point to the mouse.
    s.click(305, 205);
    s.moveTo(650, 100);
    editing::createPoint(s.e);
    s.moveTo(700, 700);
    s.press();
    EXPECT_EQ(s.selection(), (Selection{2, 1, 2}));
    EXPECT_TRUE(s.e.state.draggingPoint);
    s.moveTo(710, 720);
    s.release();
    EXPECT_EQ(s.point(2, 1, 2).x, 710);
    EXPECT_EQ(s.point(2, 1, 2).y, 720);
}

TEST(CanvasDrag, ThePointJumpsToTheMouseItsSegmentsHideAndTheReleaseRedraws) {
    Session s;
    s.moveTo(305, 205);
    s.press();
    ASSERT_TRUE(s.e.state.draggingPoint);
    s.moveTo(400.4f, 300.5f);  // whole pixels, halves to even
    EXPECT_EQ(s.point(2, 1, 2).x, 400);
    EXPECT_EQ(s.point(2, 1, 2).y, 300);
    const canvas::CanvasScene& scene = s.e.scene;
    EXPECT_FLOAT_EQ(scene.aPoint(4).left(), 400);
    EXPECT_FLOAT_EQ(scene.aPoint(4).top(), 300);
    EXPECT_FALSE(scene.aLine(4).visible());  // from the dragged point
    EXPECT_FALSE(scene.aLine(3).visible());  // into it
    EXPECT_TRUE(scene.aLine(5).visible());
    s.moveTo(401.5f, 302);
    EXPECT_EQ(s.point(2, 1, 2).x, 402);

    s.release();
    EXPECT_FALSE(s.e.state.draggingPoint);
    EXPECT_TRUE(scene.aLine(4).visible());
    EXPECT_TRUE(scene.aLine(3).visible());
    EXPECT_FLOAT_EQ(scene.aLine(4).x1(), 410.5f);
    EXPECT_FLOAT_EQ(scene.aLine(3).x2(), 410.5f);
    EXPECT_FLOAT_EQ(scene.aLine(3).y2(), 310.5f);
    // Moves after the release drag nothing; drags store no snapshot.
    s.moveTo(10, 10);
    EXPECT_EQ(s.point(2, 1, 2).x, 402);
    EXPECT_TRUE(s.e.undoStack.empty());
}

TEST(CanvasDrag, CtrlDragShiftsTheWholePathAndReleasingCtrlTurnsItIntoAPointDrag) {
    Session s;
    editing::ctrlKeyDown(s.e);
    s.moveTo(305, 205);
    s.press();
    EXPECT_TRUE(s.e.state.pathDragArmed);
    s.moveTo(315, 210);
    EXPECT_EQ(s.point(2, 1, 1).x, 110);
    EXPECT_EQ(s.point(2, 1, 1).y, 205);
    EXPECT_EQ(s.point(2, 1, 2).x, 310);
    EXPECT_EQ(s.point(2, 1, 3).y, 405);
    // The path's boxes and segments follow at once; other sprites stay.
    const canvas::CanvasScene& scene = s.e.scene;
    EXPECT_FLOAT_EQ(scene.aPoint(3).left(), 110);
    EXPECT_TRUE(scene.aLine(5).visible());
    EXPECT_FLOAT_EQ(scene.aLine(5).x2(), 118.5f);  // last point back to the first
    EXPECT_FLOAT_EQ(scene.aLine(5).y2(), 213.5f);
    EXPECT_EQ(s.point(1, 1, 1).x, 10);

    editing::ctrlKeyUp(s.e);
    s.moveTo(320, 220);
    EXPECT_EQ(s.point(2, 1, 2).x, 320);
    EXPECT_EQ(s.point(2, 1, 2).y, 220);
    EXPECT_EQ(s.point(2, 1, 1).x, 110);
    s.release();
    EXPECT_FALSE(s.e.state.pathDragArmed);
    EXPECT_TRUE(s.e.undoStack.empty());
}

TEST(CanvasDrag, ACtrlReleaseThatWentElsewhereDoesNotLeaveCtrlHeld) {
    Session s;
    editing::ctrlKeyDown(s.e);
    // A message box took the focus; Ctrl was let go there.
    editing::keyboardFocusLost(s.e);
    s.moveTo(305, 205);
    s.press();
    EXPECT_FALSE(s.e.state.pathDragArmed);
    s.moveTo(330, 240);
    s.release();
    EXPECT_EQ(s.point(2, 1, 2).x, 330);
    EXPECT_EQ(s.point(2, 1, 1).x, 100);  // the rest of the path stays
    EXPECT_EQ(s.point(2, 1, 3).x, 200);
}

TEST(CanvasDrag, APathDragThatWouldLeaveTheSixteenBitRangeMovesNothing) {
    Session s(document({sprite("Edge", {path("Path 1", {{32700, 10}, {100, 10}})})}));
    editing::ctrlKeyDown(s.e);
    s.moveTo(105, 15);
    s.press();
    ASSERT_EQ(s.selection(), (Selection{1, 1, 2}));
    s.moveTo(205, 15);  // point 1 would go to 32800
    EXPECT_EQ(s.point(1, 1, 1).x, 32700);
    EXPECT_EQ(s.point(1, 1, 2).x, 100);
    s.moveTo(195, 25);  // a step that fits moves the path again
    EXPECT_EQ(s.point(1, 1, 1).x, 32690);
    EXPECT_EQ(s.point(1, 1, 2).x, 90);
    EXPECT_EQ(s.point(1, 1, 2).y, 20);
}

TEST(CanvasDrag, AStaleSelectionDragsNothing) {
    Session s;
    s.click(305, 205);
    s.moveTo(305, 205);
    s.press();
    // The point went away under the press (the path lost its last points).
    s.sprites.at(2).paths.at(1).points.remove(3);
    s.sprites.at(2).paths.at(1).points.remove(2);
    s.moveTo(400, 400);
    EXPECT_EQ(s.sprites.at(2).paths.at(1).points.count(), 1);
    EXPECT_EQ(s.point(2, 1, 1).x, 100);
    s.release();
}

TEST(CanvasMouse, PressesAreIgnoredWhileTheModeIsOffButMovesAreTracked) {
    Session s;
    editing::leavePointEditingMode(s.e);
    s.select(0, 0, 0);
    s.click(305, 205);
    EXPECT_EQ(s.selection(), kNone);
    EXPECT_EQ(s.e.state.mouseX, 305);
    s.host.menuChoices.push_back([&] { FAIL() << "no menu while the mode is off"; });
    s.press(true);
    EXPECT_TRUE(s.host.menus.empty());
}

TEST(CanvasMouse, ARightPressRefreshesNeitherTheOutlineNorTheColours) {
    Session s(overlapping());
    s.click(120, 125);  // A's path 2
    ASSERT_EQ(s.selection(), (Selection{1, 2, 1}));
    EXPECT_EQ(s.e.scene.aLine(1).borderWidth(), 1);
    EXPECT_EQ(s.e.scene.aLine(3).borderWidth(), 3);
    editing::chooseOutline(s.e, canvas::OutlineChoice::CurrentPoint);
    ASSERT_FLOAT_EQ(s.e.scene.imageLine(1).x1(), 110);

    s.moveTo(205, 105);  // A's path 1, point 2; the menu dismissed
    s.press(true);
    EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
    EXPECT_FLOAT_EQ(s.e.scene.imageLine(1).x1(), 110);
    EXPECT_EQ(s.e.scene.aLine(1).borderWidth(), 1);
    EXPECT_EQ(s.e.scene.aLine(3).borderWidth(), 3);
    // The release redraws and refreshes the outline: the full redraw widens the current path
    // and thins the one before.
    s.release();
    EXPECT_FLOAT_EQ(s.e.scene.imageLine(1).x1(), 200);
    EXPECT_EQ(s.e.scene.aLine(1).borderWidth(), 3);
    EXPECT_EQ(s.e.scene.aLine(3).borderWidth(), 1);

    s.click(205, 105);  // after the point menu: only clears
    EXPECT_FALSE(s.e.scene.imageLine(1).visible());
    s.click(205, 105);  // the left press thins the other path
    EXPECT_EQ(s.e.scene.aLine(3).borderWidth(), 1);
}

struct MenuCase {
    const char* what;
    std::function<void(Session&)> setup;
    int x;
    int y;
    editing::CanvasMenu menu;
    bool showTextShown;
    bool pastePointEnabled;
    bool pastePathEnabled;
};

TEST(CanvasMenus, WhichMenuOpensAndWhatItShows) {
    using editing::CanvasMenu;
    auto selectText = [](Session& s) { s.select(4, 1, 1); };
    const std::vector<MenuCase> cases = {
        {"on a point", {}, 305, 205, CanvasMenu::PointOptions, false, false, false},
        {"empty spot, nothing selected", {}, 700, 700, CanvasMenu::DefaultOptions, false, false, false},
        {"empty spot, text sprite current", selectText, 700, 700, CanvasMenu::DefaultOptions, true, false, false},
        {"empty spot, image sprite current", [](Session& s) { s.select(2, 1, 1); }, 700, 700,
         CanvasMenu::DefaultOptions, false, false, false},
        {"sprite list without a selection", [](Session& s) { s.select(-1, 0, 0); }, 700, 700,
         CanvasMenu::DefaultOptions, false, false, false},
        {"sprite number naming none", [](Session& s) { s.select(9, 1, 1); }, 700, 700, CanvasMenu::DefaultOptions,
         false, false, false},
        {"a path copied", [](Session& s) { s.e.state.pathClipboard.name = "Loop"; }, 700, 700,
         CanvasMenu::DefaultOptions, false, false, true},
        {"a point copied (its canvas objects long gone)",
         [](Session& s) {
             s.e.state.pointClipboard = s.point(1, 1, 1);
             s.e.state.pointClipboard->canvasLine = {};
         },
         700, 700, CanvasMenu::DefaultOptions, false, true, false},
    };
    for (const MenuCase& c : cases) {
        editor::SpriteList doc = threeSprites();
        doc.append(textSprite("Hello", "Arial", "S:20:255:True:False:False:False", 800, 100));
        Session s(std::move(doc));
        if (c.setup) c.setup(s);
        s.rightClick(static_cast<float>(c.x), static_cast<float>(c.y));
        ASSERT_EQ(s.host.menus.size(), 1u) << c.what;
        const auto& opened = s.host.menus[0];
        EXPECT_EQ(opened.menu, c.menu) << c.what;
        EXPECT_EQ(opened.state.showTextShown, c.showTextShown) << c.what;
        EXPECT_EQ(opened.state.pastePointEnabled, c.pastePointEnabled) << c.what;
        EXPECT_EQ(opened.state.pastePathEnabled, c.pastePathEnabled) << c.what;
    }
}

TEST(CanvasMenus, TheChosenCommandHasRunWhenTheMenuReturns) {
    Session s;
    s.click(305, 205);
    int pointsWhenMenuReturned = 0;
    s.host.menuChoices.push_back([&] { editing::createPoint(s.e); });
    s.moveTo(640, 480);
    editing::mouseDown(s.e, true);
    pointsWhenMenuReturned = s.sprites.at(2).paths.at(1).points.count();
    editing::mouseUp(s.e);
    EXPECT_EQ(pointsWhenMenuReturned, 4);
    EXPECT_EQ(s.point(2, 1, 4).x, 640);
    EXPECT_EQ(s.point(2, 1, 4).y, 480);
    // The menu opened with the selection the press found.
    EXPECT_EQ(s.host.menus[0].selection.currentSprite, 2);
}

}  // namespace
