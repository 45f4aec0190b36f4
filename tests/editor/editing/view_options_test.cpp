// Hide Paths and Show Paths, Show Text and the image outline choices, without a window.

#include "editing_fixture.h"

#include "editor/editing/view_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace canvas_test;
using editing_test::Session;
using Selection = std::vector<int>;

std::vector<bool> boxesShown(const canvas::CanvasScene& scene) {
    std::vector<bool> shown;
    scene.aPoint.forEachLoaded(1, [&](int, const canvas::CanvasShape& box) { shown.push_back(box.visible()); });
    return shown;
}

TEST(HidePaths, IsRefusedWithoutASpriteThatExists) {
    for (const Selection& sel : std::vector<Selection>{{0, 0, 0}, {-1, 0, 0}, {4, 1, 1}}) {
        Session s;
        s.select(sel[0], sel[1], sel[2]);
        const long long changes = s.e.scene.changeCount();
        editing::hidePaths(s.e);
        EXPECT_EQ(s.host.messages, (std::vector<std::string>{"You must have a sprite selected"}));
        EXPECT_FALSE(s.e.state.pathsHidden);
        EXPECT_EQ(s.e.scene.changeCount(), changes);
    }
}

TEST(HidePaths, ShowsOnlyTheCurrentSpriteUntilShowPaths) {
    Session s;
    s.click(305, 205);
    editing::hidePaths(s.e);
    EXPECT_TRUE(s.e.state.pathsHidden);
    EXPECT_EQ(boxesShown(s.e.scene), (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_FALSE(s.e.scene.aLabel(1).visible());
    EXPECT_TRUE(s.e.scene.aLabel(2).visible());
    // A right press on empty canvas: the menu opens, the sprite stays selected and alone.
    s.rightClick(700, 700);
    ASSERT_EQ(s.host.menus.size(), 1u);
    EXPECT_EQ(s.host.menus[0].menu, editing::CanvasMenu::DefaultOptions);
    EXPECT_EQ(s.selection(), (Selection{2, 0, 0}));
    EXPECT_EQ(boxesShown(s.e.scene), (std::vector<bool>{false, false, true, true, true, false}));
    // Sprite One's point cannot be hit now.
    s.click(15, 25);
    EXPECT_EQ(s.selection(), (Selection{2, 0, 0}));

    editing::showPaths(s.e);
    EXPECT_FALSE(s.e.state.pathsHidden);
    EXPECT_EQ(boxesShown(s.e.scene), std::vector<bool>(6, true));
    EXPECT_TRUE(s.e.scene.aLabel(1).visible());
    // Show Paths when nothing is hidden is only a full redraw.
    editing::showPaths(s.e);
    EXPECT_EQ(boxesShown(s.e.scene), std::vector<bool>(6, true));
    EXPECT_TRUE(s.host.messages.empty());
}

TEST(ShowText, TurnsTheCheckMarkOverAndTheLabelsFollowAtTheNextRedraw) {
    editor::SpriteList doc = threeSprites();
    doc.append(textSprite("Hello", "Courier New", "S:30:255:True:False:False:False", 800, 100));
    Session s(std::move(doc));
    EXPECT_TRUE(s.e.view.showText);
    EXPECT_EQ(s.e.scene.aLabel(4).font().name, "Courier New");
    editing::toggleShowText(s.e);
    EXPECT_FALSE(s.e.view.showText);
    EXPECT_EQ(s.e.scene.aLabel(4).font().name, "Courier New");  // no redraw of its own
    s.click(700, 700);                                          // a miss redraws
    EXPECT_EQ(s.e.scene.aLabel(4).font().name, "MS Sans Serif");
    EXPECT_DOUBLE_EQ(s.e.scene.aLabel(4).font().size, 12);
    editing::toggleShowText(s.e);
    EXPECT_TRUE(s.e.view.showText);
    s.click(700, 700);
    EXPECT_DOUBLE_EQ(s.e.scene.aLabel(4).font().size, 30);
}

TEST(ImageOutline, TheChoiceDrawsAtTheFirstOrTheCurrentPointOrNowhere) {
    Session s;
    const canvas::CanvasScene& scene = s.e.scene;
    EXPECT_EQ(s.e.view.outline, canvas::OutlineChoice::None);
    // Without a selection the choice only moves the check mark.
    editing::chooseOutline(s.e, canvas::OutlineChoice::CurrentPoint);
    EXPECT_EQ(s.e.view.outline, canvas::OutlineChoice::CurrentPoint);
    EXPECT_FALSE(scene.imageLine(1).visible());

    s.click(305, 205);  // the press draws the outline at the current point
    EXPECT_TRUE(scene.imageLine(1).visible());
    EXPECT_FLOAT_EQ(scene.imageLine(1).x1(), 300);
    EXPECT_FLOAT_EQ(scene.imageLine(2).y1(), 248);
    editing::chooseOutline(s.e, canvas::OutlineChoice::FirstPoint);
    EXPECT_FLOAT_EQ(scene.imageLine(1).x1(), 100);
    EXPECT_FLOAT_EQ(scene.imageLine(4).x1(), 164);
    editing::chooseOutline(s.e, canvas::OutlineChoice::None);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(scene.imageLine(k).visible()) << k;
}

TEST(ViewOptions, SurviveLeavingAndEnteringTheMode) {
    Session s;
    s.click(305, 205);
    editing::hidePaths(s.e);
    editing::toggleShowText(s.e);
    editing::chooseOutline(s.e, canvas::OutlineChoice::FirstPoint);
    editing::leavePointEditingMode(s.e);
    s.host.updateSpriteList(true);  // the refilled sprite list has no selection
    editing::enterPointEditingMode(s.e);
    EXPECT_TRUE(s.e.state.pathsHidden);
    EXPECT_FALSE(s.e.view.showText);
    EXPECT_EQ(s.e.view.outline, canvas::OutlineChoice::FirstPoint);
    // Hide Paths still in force without a selected sprite: the first redraw says so.
    s.tick();
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"You cannot hide paths when you have no sprite selected!"}));
}

}  // namespace
