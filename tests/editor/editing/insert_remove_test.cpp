// Point Here, Insert Point After and Before, Remove Point and Remove Path on the canvas,
// without a window: the positions, the selection afterwards, the questions and messages word
// for word, the undo snapshots, and selections that name nothing.

#include "editing_fixture.h"

#include "editor/editing/insert_remove.h"
#include "editor/editing/undo_command.h"
#include "editor/shell/effect_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace canvas_test;
using editing_test::Session;
using Selection = std::vector<int>;

// A square of four points on path 1; paths 2 to 4 of one point each.
editor::SpriteList square(int extraPaths = 0) {
    // Path 1 of sprite Square is a square of four points, 100 apart, starting at (100, 100).
    std::vector<editor::PathRecord> paths = {path("Path 1", {{100, 100}, {200, 100}, {200, 200}, {100, 200}})};
    // Extra path j holds one point at (300 + j, 300), so square(1) gives paths 1 and 2, and
    // square(3) gives paths 1 to 4.
    for (int j = 2; j <= extraPaths + 1; ++j) paths.push_back(path("Path " + std::to_string(j), {{300 + j, 300}}));
    // Sprite Other follows with one path of one point, which adds one box to every visible-box
    // count below.
    return document({sprite("Square", paths), sprite("Other", {path("Path 1", {{700, 50}})})});
}

std::vector<std::pair<int, int>> positions(const editor::PathRecord& p) {
    std::vector<std::pair<int, int>> out;
    for (const editor::PointRecord& point : p.points) out.emplace_back(point.x, point.y);
    return out;
}

std::vector<std::string> pathNames(const editor::SpriteRecord& s) {
    std::vector<std::string> out;
    for (const editor::PathRecord& p : s.paths) out.push_back(p.name);
    return out;
}

// Counts the loaded point boxes that are visible, so a box left standing for a removed point would
// show in the count.
int visibleBoxes(const canvas::CanvasScene& scene) {
    int n = 0;
    scene.aPoint.forEachLoaded(1, [&](int, const canvas::CanvasShape& box) { n += box.visible() ? 1 : 0; });
    return n;
}

TEST(PointHere, AppendsAPointAtTheMouseWithVisibilityZeroAndKeepsTheSelection) {
    Session s(square());
    // The click lands 5 pixels right of and below point 2 at (200, 100), and that selects point 2.
    s.click(205, 105);  // point 2
    s.moveTo(600, 500);
    editing::createPoint(s.e);
    const editor::PathRecord& p = s.sprites.at(1).paths.at(1);
    ASSERT_EQ(p.points.count(), 5);
    // The new point goes at the end of the path, not after the selected point 2.
    EXPECT_EQ(positions(p).back(), std::make_pair(600, 500));
    const editor::EffectList& effects = p.points.at(5).effects;
    ASSERT_EQ(effects.count(), 1);
    // Its one effect has id 0, empty text, and a value that is present and equal to 0.
    EXPECT_EQ(effects.at(1).id, 0);
    EXPECT_TRUE(effects.at(1).text.empty());
    EXPECT_FALSE(effects.at(1).value.isEmpty());
    EXPECT_EQ(effects.at(1).value.toDouble(), 0);
    EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
    EXPECT_TRUE(s.e.state.keepSelectionOnce);
    // On the canvas at once: its box, and the loop closing through it.
    EXPECT_TRUE(s.e.scene.aPoint(5).visible());
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(5).left(), 600);
    EXPECT_FLOAT_EQ(s.e.scene.aLine(4).x2(), 608.5f);
    EXPECT_FLOAT_EQ(s.e.scene.aLine(5).x2(), 108.5f);
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(6).left(), 700);  // the next sprite's point moved up one element

    // Point Here stores one undo snapshot, and undoing it brings the path back to four points.
    ASSERT_EQ(s.e.undoStack.size(), 1u);
    editing::undoThing(s.e);
    EXPECT_EQ(s.sprites.at(1).paths.at(1).points.count(), 4);
}

TEST(PointHere, WithoutAPathThatExistsOnlyTheMessage) {
    // Sprite 0, path 0, sprite -1, sprite 9 of two and path 4 of one all name no path.
    for (const Selection& sel : std::vector<Selection>{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {9, 1, 1}, {1, 4, 1}}) {
        Session s(square());
        s.select(sel[0], sel[1], sel[2]);
        const editor::SpriteList before = s.sprites;
        editing::createPoint(s.e);
        EXPECT_EQ(s.host.messages, (std::vector<std::string>{"You must have a path selected"})) << sel[0] << sel[1];
        EXPECT_TRUE(s.e.undoStack.empty());
        EXPECT_EQ(s.sprites, before);
    }
}

TEST(InsertPoint, AfterPointTwoOfFourStandsFiftyPixelsLeftAndPointTwoStaysCurrent) {
    Session s(square());
    s.click(205, 105);
    editing::insertPointAfter(s.e);
    const editor::PathRecord& p = s.sprites.at(1).paths.at(1);
    // The new point stands at point 2's x minus 50, 200 - 50 = 150, with the same y, and goes
    // right after point 2.
    EXPECT_EQ(positions(p), (std::vector<std::pair<int, int>>{{100, 100}, {200, 100}, {150, 100}, {200, 200}, {100, 200}}));
    EXPECT_FALSE(p.points.at(3).effects.exists());
    EXPECT_EQ(s.selection(), (Selection{1, 1, 2}));
    EXPECT_TRUE(s.e.state.keepSelectionOnce);
    // Unlike Point Here and Remove Point, inserting stores no undo snapshot.
    EXPECT_TRUE(s.e.undoStack.empty());
    EXPECT_FLOAT_EQ(s.e.scene.aLine(2).x2(), 158.5f);

    // After the last point: a new last point joined to point 1 by the closing segment.
    s.select(1, 1, 5);
    editing::insertPointAfter(s.e);
    EXPECT_EQ(positions(p).back(), std::make_pair(50, 200));
    EXPECT_FLOAT_EQ(s.e.scene.aLine(6).x2(), 108.5f);
}

TEST(InsertPoint, BeforePointOneStandsFiftyPixelsRightAndBecomesCurrent) {
    Session s(square());
    // Effect 5 on point 1 shows whether the effects stay with the old point when a new point goes
    // in front of it.
    editor::Module1::setEffectNumber(5, 3000, s.point(1, 1, 1).effects);
    s.click(105, 105);
    // Before point 1 at (100, 100), the new point takes x + 50 = 150, stands at index 1 and
    // becomes current.
    editing::insertPointBefore(s.e);
    const editor::PathRecord& p = s.sprites.at(1).paths.at(1);
    ASSERT_EQ(p.points.count(), 5);
    EXPECT_EQ(positions(p)[0], std::make_pair(150, 100));
    EXPECT_EQ(positions(p)[1], std::make_pair(100, 100));
    EXPECT_FALSE(p.points.at(1).effects.exists());
    EXPECT_EQ(editor::Module1::findEffect(5, p.points.at(2).effects), 2);  // the former point 1 keeps its effects
    EXPECT_EQ(s.selection(), (Selection{1, 1, 1}));
    EXPECT_TRUE(s.e.undoStack.empty());
}

TEST(InsertPoint, ATextSpritesStyleMovesToTheNewFirstPoint) {
    editor::SpriteList doc = document({textSprite("Hello", "Arial", "S:20:255:True:False:False:False", 400, 300)});
    doc.at(1).paths.append(path("Path 2", {{10, 10}}));
    Session s(std::move(doc));
    s.click(405, 305);
    // The text sprite's style, kept as effect 99, moves to the new point 1 and leaves the old
    // point, which is now point 2.
    editing::insertPointBefore(s.e);
    const editor::PathRecord& p = s.sprites.at(1).paths.at(1);
    EXPECT_EQ(editor::Module1::getEffectParam(99, p.points.at(1).effects, true).text, "S:20:255:True:False:False:False");
    EXPECT_EQ(editor::Module1::findEffect(99, p.points.at(2).effects), editor::Module1::kEffectNotFound);
    // The label keeps its style at the next redraw.
    s.e.plotPoints({.updateObjects = true});
    // The label's font size of 20 comes from the style, so the style must be found on the new
    // point 1.
    EXPECT_DOUBLE_EQ(s.e.scene.aLabel(1).font().size, 20);

    // Before the first point of another path nothing moves.
    s.select(1, 2, 1);
    // Only path 1's first point carries the style. Inserting before path 2's first point leaves
    // effect 99 at path 1's point 1 and gives the new point no effects.
    editing::insertPointBefore(s.e);
    EXPECT_EQ(editor::Module1::findEffect(99, p.points.at(1).effects), 1);
    EXPECT_FALSE(s.sprites.at(1).paths.at(2).points.at(1).effects.exists());
}

TEST(InsertPoint, RefusalsAndPositionsBeyondTheSixteenBitRangeChangeNothing) {
    // Points at -32760 and 32760 leave no room for a 50-pixel step inside the range -32768 to
    // 32767.
    Session s(document({sprite("Edges", {path("Path 1", {{-32760, 0}, {32760, 0}})})}));
    const editor::SpriteList before = s.sprites;
    s.select(1, 1, 1);
    editing::insertPointAfter(s.e);  // x - 50 below -32768
    s.select(1, 1, 2);
    editing::insertPointBefore(s.e);  // x + 50 above 32767
    EXPECT_EQ(s.sprites, before);
    // A refused step also leaves keepSelectionOnce clear and shows no message.
    EXPECT_FALSE(s.e.state.keepSelectionOnce);
    EXPECT_TRUE(s.host.messages.empty());

    // Point 0, point 3 of two, sprite 0 and sprite -1 make each command show the path message
    // once.
    for (const Selection& sel : std::vector<Selection>{{1, 1, 0}, {1, 1, 3}, {0, 1, 1}, {-1, 0, 1}}) {
        s.host.messages.clear();
        s.select(sel[0], sel[1], sel[2]);
        editing::insertPointAfter(s.e);
        editing::insertPointBefore(s.e);
        EXPECT_EQ(s.host.messages, (std::vector<std::string>(2, "You must have a path selected"))) << sel[2];
        EXPECT_EQ(s.sprites, before);
    }
}

TEST(RemovePoint, ALaterPointGoesAtOnceAndTheNextOneBecomesCurrent) {
    editor::SpriteList doc = square();
    // A fifth point, copied from point 1 and moved to (150, 100), gives the path five points.
    doc.at(1).paths.at(1).points.append(doc.at(1).paths.at(1).points.at(1));
    doc.at(1).paths.at(1).points.at(5).x = 150;
    Session s(std::move(doc));
    s.click(205, 205);  // point 3 of 5
    // Point 3 at (200, 200) goes without a question, and the current number 3 now names the former
    // point 4.
    editing::removePoint(s.e);
    const editor::PathRecord& p = s.sprites.at(1).paths.at(1);
    EXPECT_EQ(positions(p), (std::vector<std::pair<int, int>>{{100, 100}, {200, 100}, {100, 200}, {150, 100}}));
    EXPECT_EQ(s.selection(), (Selection{1, 1, 3}));
    EXPECT_TRUE(s.host.questions.empty());
    EXPECT_EQ(s.e.undoStack.size(), 1u);
    // No box stands on for the removed point.
    EXPECT_EQ(visibleBoxes(s.e.scene), 5);

    // Down to the single point 1, two at a time from the end.
    s.select(1, 1, 4);
    editing::removePoint(s.e);
    s.select(1, 1, 3);
    editing::removePoint(s.e);
    s.select(1, 1, 2);
    editing::removePoint(s.e);
    EXPECT_EQ(positions(p), (std::vector<std::pair<int, int>>{{100, 100}}));
    // The current number now names no point: Remove Point does nothing with it.
    editing::removePoint(s.e);
    EXPECT_EQ(p.points.count(), 1);
    // Three removals from the end store one snapshot each, 1 + 3 = 4, and the call that did
    // nothing adds none.
    EXPECT_EQ(s.e.undoStack.size(), 4u);
    EXPECT_TRUE(s.host.messages.empty());
}

TEST(RemovePoint, TheFirstPointOfPathOneIsRefused) {
    Session s(square(1));
    s.click(105, 105);
    const editor::SpriteList before = s.sprites;
    editing::removePoint(s.e);
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"You cannot delete the first point of the first path!"}));
    EXPECT_TRUE(s.e.undoStack.empty());
    EXPECT_EQ(s.sprites, before);
}

TEST(RemovePoint, TheFirstPointOfALaterPathRemovesThePathAfterTheQuestion) {
    Session s(square(3));  // paths 1 to 4
    s.select(1, 3, 1);
    const editor::SpriteList before = s.sprites;
    editing::removePoint(s.e);  // answered No
    EXPECT_EQ(s.host.questions, (std::vector<std::string>{"This will delete the selected path, proceed?"}));
    EXPECT_EQ(s.sprites, before);
    EXPECT_EQ(s.e.undoStack.size(), 1u);  // stored before the question

    // With a Yes answer, path 3 goes and path 4 moves up into its place.
    s.host.answers = {true};
    editing::removePoint(s.e);
    EXPECT_EQ(pathNames(s.sprites.at(1)), (std::vector<std::string>{"Path 1", "Path 2", "Path 4"}));
    EXPECT_EQ(s.selection(), (Selection{1, 3, 1}));  // the former path 4 is current now
    EXPECT_EQ(s.e.undoStack.size(), 2u);
    // Seven boxes: four on path 1, one each on paths 2 and 4, and one on sprite Other.
    EXPECT_EQ(visibleBoxes(s.e.scene), 7);
}

TEST(RemovePoint, ASelectionThatNamesNothingRemovesNothing) {
    // The first point of a path number beyond the list: the path branch must not take the last
    // path (or the only one) in its place.
    const std::vector<Selection> stale = {{1, 5, 1}, {-1, 2, 1}, {0, 2, 1}, {1, 1, 9}, {1, 0, 1}, {1, 1, 0}, {3, 2, 1}};
    for (const Selection& sel : stale) {
        Session s(square(1));
        // The Yes answer is queued so that any question would go ahead; none of these selections
        // may get as far as asking one.
        s.host.answers = {true};
        s.select(sel[0], sel[1], sel[2]);
        const editor::SpriteList before = s.sprites;
        editing::removePoint(s.e);
        EXPECT_EQ(s.sprites, before) << sel[0] << "," << sel[1] << "," << sel[2];
        EXPECT_TRUE(s.e.undoStack.empty());
        EXPECT_TRUE(s.host.questions.empty());
        EXPECT_TRUE(s.host.messages.empty());
    }
}

TEST(RemovePath, RefusalsInTheirOrder) {
    struct Case {
        Selection sel;
        const char* message;
    };
    // The order shows how the checks run. A sprite outside 1 to 2 fails first. Next, a sprite with
    // one path is refused whatever its path and point say, as {2, 4, 0} shows. Only after that
    // must the path and the point both exist.
    const std::vector<Case> cases = {
        {{0, 0, 0}, "You must select a path."},
        {{-1, 1, 1}, "You must select a path."},
        {{5, 1, 1}, "You must select a path."},
        {{2, 1, 1}, "You cannot delete the only path!"},  // sprite Other has one path
        {{2, 4, 0}, "You cannot delete the only path!"},
        {{1, 0, 1}, "You must select a path."},
        {{1, 1, 0}, "You must select a path."},
        {{1, 3, 1}, "You must select a path."},  // path 3 of two
        {{1, 2, 2}, "You must select a path."},  // point 2 of one
    };
    for (const Case& c : cases) {
        Session s(square(1));
        s.select(c.sel[0], c.sel[1], c.sel[2]);
        const editor::SpriteList before = s.sprites;
        editing::removePath(s.e);
        EXPECT_EQ(s.host.messages, (std::vector<std::string>{c.message})) << c.sel[0] << c.sel[1] << c.sel[2];
        EXPECT_EQ(s.sprites, before);
        EXPECT_TRUE(s.e.undoStack.empty());
    }
}

TEST(RemovePath, PathOneGoesAndTheFormerPathTwoBecomesTheDefaultPath) {
    Session s(square(2));
    s.click(105, 105);
    // Path 1 goes whole with its four points. The former path 2 becomes path 1, and its first
    // point becomes current.
    editing::removePath(s.e);
    EXPECT_EQ(pathNames(s.sprites.at(1)), (std::vector<std::string>{"Path 2", "Path 3"}));
    EXPECT_EQ(s.selection(), (Selection{1, 1, 1}));
    EXPECT_EQ(s.e.undoStack.size(), 1u);
    // Three boxes: one each for the former paths 2 and 3, and one for sprite Other.
    EXPECT_EQ(visibleBoxes(s.e.scene), 3);
    editing::undoThing(s.e);
    EXPECT_EQ(pathNames(s.sprites.at(1)), (std::vector<std::string>{"Path 1", "Path 2", "Path 3"}));
}

TEST(RemovePath, ATextSpriteKeepsItsStyleWhenItsFirstPathGoes) {
    editor::SpriteList doc = document({textSprite("Hello", "Arial", "S:20:255:True:False:False:False", 400, 300)});
    doc.at(1).paths.append(path("Path 2", {{10, 10}, {60, 10}}));
    // Path 2's first point carries effect 4 with value 2 before path 1 goes.
    editor::Module1::setEffectNumber(4, 2, doc.at(1).paths.at(2).points.at(1).effects);
    Session s(std::move(doc));
    s.click(405, 305);
    editing::removePath(s.e);
    const editor::EffectList& effects = s.sprites.at(1).paths.at(1).points.at(1).effects;
    // The style moves from the removed path's first point onto the first point of the path that
    // takes its place.
    EXPECT_EQ(editor::Module1::getEffectParam(99, effects, true).text, "S:20:255:True:False:False:False");
    EXPECT_EQ(editor::Module1::findEffect(4, effects), 2);  // its own effects stay
    EXPECT_EQ(s.sprites.at(1).paths.count(), 1);
}

}  // namespace
