// The point, path and sprite clipboards: every copy, cut and paste command with its refusals
// and questions word for word, and the document each leaves.

#include "editing_fixture.h"

#include "editor/editing/clipboards.h"
#include "editor/editing/canvas_mouse.h"
#include "editor/editing/insert_remove.h"
#include "editor/shell/effect_list.h"
#include "editor/shell/text_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace canvas_test;
using editing::PointEditing;
using editing_test::Session;

// The (x, y) of every point of a path.
Points positions(const editor::PathRecord& path) {
    Points result;
    for (const editor::PointRecord& p : path.points) result.emplace_back(p.x, p.y);
    return result;
}

// Sprite and path numbers start at 1, as the tests use them: sprite 1 is "One" in the default
// session and the only sprite in oneSprite().
editor::PathRecord& pathOf(Session& s, int sprite, int path) { return s.sprites.at(sprite).paths.at(path); }

// What the canvas menu offers to paste now.
bool canPastePath(Session& s) {
    // changeMenus recomputes the menu flags from the current state, so it has to run before the
    // flag is read. Without it, the flag would still hold whatever the last refresh left there.
    editing::changeMenus(s.e);
    return s.e.menus.pastePathEnabled;
}
bool canPastePoint(Session& s) {
    editing::changeMenus(s.e);
    return s.e.menus.pastePointEnabled;
}

// The style entry on point 1 of path 1, or nothing.
std::optional<editor::EffectEntry> styleOf(const editor::SpriteRecord& sprite) {
    // Only point 1 of path 1 is searched, which is where these tests expect a text sprite's style.
    // Effect positions start at 1, so findEffect giving anything below 1 means there is no style
    // entry.
    const editor::EffectList& effects = sprite.paths.at(1).points.at(1).effects;
    const int k = editor::Module1::findEffect(editor::kTextStyleEffect, effects);
    if (k < 1) return std::nullopt;
    return effects.at(k);
}

using Command = std::function<void(PointEditing&)>;

// One refusal case. Each case gets a fresh document, then prepare sets the selection and
// clipboards, then the command runs. The command must show exactly the one message, trailing
// spaces included.
struct Refusal {
    const char* what;
    std::function<editor::SpriteList()> document;
    std::function<void(Session&)> prepare;  // selection and clipboards before the command
    Command command;
    std::string message;
};

// A single sprite with a single one-point path, so any Cut Sprite meets "the only sprite".
editor::SpriteList oneSprite() { return document({sprite("Only", {path("Path 1", {{10, 20}})})}); }

// One sprite of two paths: "Start" (10, 10) (50, 10) and "Back" (100, 100) (200, 100) (150, 200).
editor::SpriteList twoPaths() {
    return document({sprite("Twin", {path("Start", {{10, 10}, {50, 10}}), path("Back", {{100, 100}, {200, 100}, {150, 200}})})});
}

// Every case must leave the document, the selection, all three clipboards and the undo stack
// exactly as they were, with no question asked and no sprite list refill.
TEST(Clipboards, EachRefusalShowsItsOwnMessageAndChangesNothing) {
    // Fills the path clipboard with path 1 of sprite 2. The lambda below captures it by reference
    // so that one case can put something on the clipboard and still hit a later refusal.
    const auto fillPath = [](Session& s) { s.e.state.pathClipboard = pathOf(s, 2, 1); };
    // select(sprite, path, point) sets the selection. As the case names show, 0 stands for nothing
    // selected and -1 for no list selection. Some messages differ only by a trailing space, which
    // is why they are compared word for word.
    const std::vector<Refusal> cases = {
        {"Copy Path without a selection", threeSprites, [](Session& s) { s.select(0, 0, 0); },
         editing::copyPath, "You must select a path."},
        {"Copy Path without a point", threeSprites, [](Session& s) { s.select(2, 1, 0); }, editing::copyPath,
         "You must select a path."},
        {"Copy Path on a point that is gone", threeSprites, [](Session& s) { s.select(2, 1, 9); },
         editing::copyPath, "You must select a path."},
        {"Copy Point without a selection", threeSprites, [](Session& s) { s.select(0, 0, 0); },
         editing::copyPoint, "You must select a path. "},
        {"Copy Point on a path that is gone", threeSprites, [](Session& s) { s.select(2, 4, 1); },
         editing::copyPoint, "You must select a path. "},
        {"Copy Sprite with no list selection", threeSprites, [](Session& s) { s.select(-1, 0, 0); },
         editing::copySprite, "Please select a sprite first!"},
        {"Copy Sprite on a sprite that is gone", threeSprites, [](Session& s) { s.select(7, 1, 1); },
         editing::copySprite, "Please select a sprite first!"},
        {"Cut Path without a sprite", threeSprites, [](Session& s) { s.select(0, 1, 1); }, editing::cutPath,
         "You must select a path."},
        {"Cut Path of the only path, even without a point", threeSprites, [](Session& s) { s.select(2, 0, 0); },
         editing::cutPath, "You can't cut the only path!"},
        {"Cut Path without a point", twoPaths, [](Session& s) { s.select(1, 2, 0); }, editing::cutPath,
         "You must select a path."},
        {"Cut Path on a path that is gone", twoPaths, [](Session& s) { s.select(1, 3, 1); }, editing::cutPath,
         "You must select a path."},
        {"Cut Point without a point", threeSprites, [](Session& s) { s.select(2, 1, 0); }, editing::cutPoint,
         "You must select a path."},
        {"Cut Point on a point that is gone", threeSprites, [](Session& s) { s.select(2, 1, 4); },
         editing::cutPoint, "You must select a path."},
        {"Cut Sprite of the only sprite, selected", oneSprite, [](Session& s) { s.select(1, 1, 1); },
         editing::cutSprite, "You cannot cut the only sprite!"},
        {"Cut Sprite of the only sprite, none selected", oneSprite, [](Session& s) { s.select(0, 0, 0); },
         editing::cutSprite, "You cannot cut the only sprite!"},
        {"Cut Sprite without a selection", threeSprites, [](Session& s) { s.select(0, 0, 0); },
         editing::cutSprite, "Please select a sprite first!"},
        {"Paste Path with an empty clipboard comes first", threeSprites,
         [](Session& s) { s.select(0, 0, 0); }, editing::pastePath, "Nothing on the clipboard"},
        {"Paste Path of a path without a name", threeSprites,
         [](Session& s) {
             // A path whose name is empty counts as an empty clipboard. It gets the same message
             // as a clipboard that was never filled, even though its points are there.
             s.select(2, 1, 1);
             s.e.state.pathClipboard = pathOf(s, 2, 1);
             s.e.state.pathClipboard.name.clear();
         },
         editing::pastePath, "Nothing on the clipboard"},
        {"Paste Path without a sprite", threeSprites,
         [&](Session& s) {
             // The clipboard is full here, so the refusal can only come from the missing sprite.
             s.select(-1, 0, 0);
             fillPath(s);
         },
         editing::pastePath, "Select a sprite"},
        {"Paste Point without a point, clipboard empty", threeSprites, [](Session& s) { s.select(2, 1, 0); },
         editing::pastePoint, "You must select a path"},
        {"Paste Point without a point, clipboard full", threeSprites,
         [](Session& s) {
             // A full point clipboard does not help: with no point selected, Paste Point still
             // refuses.
             s.select(0, 0, 0);
             s.e.state.pointClipboard = s.point(1, 1, 1);
         },
         editing::pastePoint, "You must select a path"},
        {"Paste Sprite with an empty clipboard", threeSprites, [](Session& s) { s.select(2, 1, 1); },
         editing::pasteSprite, "Nothing on clipboard"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(c.document());
        c.prepare(s);
        // The mouse position is set so that a paste would have a target. A refusal must come
        // before any use of that position.
        s.moveTo(400, 300);
        // These copies are taken after prepare, so only the command itself is being checked.
        const editor::SpriteList before = s.sprites;
        const editing::EditingState state = s.e.state;
        // The counter is zeroed here so that refills done while building the session or preparing
        // it are not counted.
        s.host.spriteListRefills = 0;
        c.command(s.e);
        EXPECT_EQ(s.host.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(s.host.questions.empty());
        EXPECT_EQ(s.host.spriteListRefills, 0);
        EXPECT_TRUE(s.e.undoStack.empty());
        EXPECT_EQ(s.sprites, before);
        EXPECT_EQ(s.e.state.currentSprite, state.currentSprite);
        EXPECT_EQ(s.e.state.currentPath, state.currentPath);
        EXPECT_EQ(s.e.state.currentPoint, state.currentPoint);
        EXPECT_EQ(s.e.state.pathClipboard, state.pathClipboard);
        EXPECT_EQ(s.e.state.pointClipboard, state.pointClipboard);
        EXPECT_EQ(s.e.state.spriteClipboard, state.spriteClipboard);
    }
}

// Copy Path snapshots the path, and each paste moves a fresh copy so that its first point lands on
// the mouse.
TEST(Clipboards, CopyPathPastedTwiceGivesTwoIndependentPathsOfTheSameShapeUnderFreeNames) {
    Session s;
    s.select(2, 1, 2);
    editing::copyPath(s.e);
    EXPECT_TRUE(s.host.messages.empty());
    EXPECT_TRUE(canPastePath(s));
    // The clipboard is a copy: a later edit of the source does not reach it.
    s.point(2, 1, 1).x = 999;
    // Sprite 2's path 1 is (100, 100) (300, 100) (200, 300). The clipboard keeps 100 after the
    // source is set to 999.
    EXPECT_EQ(s.e.state.pathClipboard.points.at(1).x, 100);

    // Sprite One has one path: asked, answered No, the copy becomes path 2.
    s.select(1, 1, 1);
    s.moveTo(50, 60);
    editing::pastePath(s.e);
    EXPECT_EQ(s.host.questions,
              std::vector<std::string>{"Would you like to replace the sprite's first path with the new path?"});
    ASSERT_EQ(s.sprites.at(1).paths.count(), 2);
    // The shift is mouse minus first point: (50 - 100, 60 - 100) = (-50, -40). Applied to (300,
    // 100), that gives (250, 60).
    EXPECT_EQ(positions(pathOf(s, 1, 2)), (Points{{50, 60}, {250, 60}, {150, 260}}));
    // "Path 1" is taken in sprite One: the pasted path gets a name of its own.
    EXPECT_EQ(pathOf(s, 1, 2).name, "Path 1-2");

    // Two paths now: no question; the path comes last again.
    s.moveTo(400, 500);
    editing::pastePath(s.e);
    // There is still only the first question: with two paths, no question is asked.
    EXPECT_EQ(s.host.questions.size(), 1u);
    ASSERT_EQ(s.sprites.at(1).paths.count(), 3);
    EXPECT_EQ(positions(pathOf(s, 1, 3)), (Points{{400, 500}, {600, 500}, {500, 700}}));
    EXPECT_EQ(pathOf(s, 1, 3).name, "Path 1-3");
    // Changing the first pasted copy leaves the second copy at 400, so the two pastes share
    // nothing.
    s.point(1, 2, 1).x = 1;
    EXPECT_EQ(s.point(1, 3, 1).x, 400);

    // The selection stays, and the canvas shows the new points.
    EXPECT_EQ(s.e.state.currentSprite, 1);
    EXPECT_EQ(s.e.state.currentPath, 1);
    // Sprite One's boxes come first. Its paths hold 2 + 3 + 3 = 8 points, so box 8 is the last
    // point of path 3, at (500, 700).
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 12);
    // Sprite One's eighth point is the last of its third path.
    EXPECT_TRUE(s.e.scene.aPoint(8).visible());
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(8).left(), 500);
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(8).top(), 700);
    EXPECT_TRUE(s.host.messages.empty());
}

// With one path and the answer Yes, the sprite keeps a single path: the clipboard's, moved to the
// mouse.
TEST(Clipboards, PastePathOnASpriteOfOnePathAsksAndYesReplacesThePath) {
    Session s;
    s.select(2, 1, 1);
    editing::copyPath(s.e);
    s.select(1, 1, 1);
    s.moveTo(700, 100);
    s.host.answers = {true};
    editing::pastePath(s.e);
    EXPECT_EQ(s.host.questions.size(), 1u);
    ASSERT_EQ(s.sprites.at(1).paths.count(), 1);
    EXPECT_EQ(positions(pathOf(s, 1, 1)), (Points{{700, 100}, {900, 100}, {800, 300}}));
    // The replaced path's name is free again.
    EXPECT_EQ(pathOf(s, 1, 1).name, "Path 1");
}

// The question is asked only when the target sprite has exactly one path. With three, the copy is
// simply appended.
TEST(Clipboards, PastePathOnASpriteOfThreePathsAddsPathFourWithoutAQuestion) {
    Session s(document({sprite("Many", {path("A", {{1, 1}}), path("B", {{2, 2}}), path("C", {{3, 3}})}),
                               sprite("Other", {path("Loop", {{10, 10}, {20, 30}})})}));
    s.select(2, 1, 2);
    editing::copyPath(s.e);
    s.select(1, 2, 1);
    // Loop (10, 10) (20, 30) is shifted by (-15, -3), giving (-5, 7) and (5, 27).
    s.moveTo(-5, 7);
    editing::pastePath(s.e);
    EXPECT_TRUE(s.host.questions.empty());
    ASSERT_EQ(s.sprites.at(1).paths.count(), 4);
    // A name that is free stays as it was.
    EXPECT_EQ(pathOf(s, 1, 4).name, "Loop");
    // Negative positions are kept.
    EXPECT_EQ(positions(pathOf(s, 1, 4)), (Points{{-5, 7}, {5, 27}}));
}

// Replacing a text sprite's first path must not lose the style stored on its point 1. The pasted
// point must not bring a second style along with it.
TEST(Clipboards, ATextSpriteKeepsItsStyleWhenPastePathReplacesItsFirstPath) {
    const std::string style = "S:20:255:True:False:False:False";
    editor::SpriteRecord other = textSprite("Other", "Arial", "S:9:0:False:False:False:False", 5, 5);
    // This gives the copied point an extra effect entry, numbered 3, so the test can check that
    // the pasted point's own entries survive.
    editor::Module1::setEffectNumber(3, 250, other.paths.at(1).points.at(1).effects);
    Session s(document({textSprite("Hello", "Arial", style), other}));
    // The path of another text sprite, whose first point carries that sprite's style and a wait.
    s.select(2, 1, 1);
    editing::copyPath(s.e);
    s.select(1, 1, 1);
    s.moveTo(300, 300);
    s.host.answers = {true};
    editing::pastePath(s.e);
    ASSERT_EQ(s.sprites.at(1).paths.count(), 1);
    // This is point 1 of the replaced path: its effects are the pasted point's, with the target
    // sprite's style in place.
    const editor::EffectList& effects = s.point(1, 1, 1).effects;
    const std::optional<editor::EffectEntry> kept = styleOf(s.sprites.at(1));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text, style);
    // One style entry, the pasted point's own effects kept.
    int styles = 0;
    // The style is counted by id, because two style entries would pass the findEffect check but
    // fail here.
    for (const editor::EffectEntry& entry : effects) styles += entry.id == editor::kTextStyleEffect ? 1 : 0;
    EXPECT_EQ(styles, 1);
    EXPECT_GE(editor::Module1::findEffect(3, effects), 1);
    EXPECT_EQ(s.point(1, 1, 1).x, 300);
}

// Any paste whose shifted points leave the range of -32767 to 32767 is dropped whole and silently.
// Here that is 32000 + 800 for the path and -32000 - 800 for the sprite.
TEST(Clipboards, APasteThatWouldCarryAPointOutOfTheCoordinateRangeChangesNothing) {
    Session s(document({sprite("Wide", {path("Far", {{100, 200}, {32000, 200}})}),
                               sprite("Deep", {path("Low", {{0, 0}}), path("High", {{0, -32000}})})}));
    s.select(1, 1, 1);
    editing::copyPath(s.e);
    // Sprite Deep has two paths, so Paste Path asks no question and the range check is the only
    // thing that stops it.
    s.select(2, 1, 1);
    editing::copySprite(s.e);
    s.select(2, 1, 1);
    const editor::SpriteList before = s.sprites;

    s.moveTo(900, 200);  // 32000 + 800
    editing::pastePath(s.e);
    EXPECT_TRUE(s.host.questions.empty());
    s.moveTo(0, -800);  // -32000 - 800
    editing::pasteSprite(s.e);
    // The document is unchanged and no message is shown, so both pastes refused without a word.
    EXPECT_EQ(s.sprites, before);
    EXPECT_TRUE(s.host.messages.empty());

    // Within the range the same clipboards paste.
    s.moveTo(867, 200);
    editing::pastePath(s.e);
    EXPECT_EQ(pathOf(s, 2, 3).points.at(2).x, 32767);
}

// With no first point to measure a shift from, the pasted sprite keeps its points where they were
// and ignores the mouse.
TEST(Clipboards, ASpriteWhoseFirstPathHasNoPointPastesWhereItWas) {
    editor::SpriteRecord odd = sprite("Odd", {path("Empty", {}), path("Loop", {{10, 10}, {40, 50}})});
    Session s(document({sprite("Base", {path("P", {{0, 0}})}), odd}));
    s.select(2, 2, 1);
    editing::copySprite(s.e);
    s.moveTo(500, 500);
    editing::pasteSprite(s.e);
    ASSERT_EQ(s.sprites.count(), 3);
    // The new name is the old name, a dash and the sprite's new number, which is 3 here.
    EXPECT_EQ(s.sprites.at(3).name, "Odd-3");
    EXPECT_TRUE(pathOf(s, 3, 1).points.empty());
    EXPECT_EQ(positions(pathOf(s, 3, 2)), (Points{{10, 10}, {40, 50}}));
}

// Copy Sprite refills the list and clears the sprite and path selection. The current point number
// is left at 3.
TEST(Clipboards, CopySpriteClearsTheSelectionAndPasteSpriteNamesTheCopyAfterItsNumber) {
    Session s;
    s.select(2, 1, 3);
    editing::copySprite(s.e);
    EXPECT_EQ(s.host.spriteListRefills, 1);
    EXPECT_EQ(s.e.state.currentSprite, -1);
    EXPECT_EQ(s.e.state.currentPath, 0);
    EXPECT_EQ(s.e.state.currentPoint, 3);
    // Nothing is selected now: Paste Path and Copy Point refuse.
    s.e.state.pathClipboard = pathOf(s, 1, 1);
    editing::pastePath(s.e);
    editing::copyPoint(s.e);
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"Select a sprite", "You must select a path. "}));
    s.host.messages.clear();

    s.moveTo(700, 100);
    editing::pasteSprite(s.e);
    ASSERT_EQ(s.sprites.count(), 4);
    EXPECT_EQ(s.sprites.at(4).name, "Two-4");
    EXPECT_EQ(positions(pathOf(s, 4, 1)), (Points{{700, 100}, {900, 100}, {800, 300}}));
    EXPECT_EQ(s.host.spriteListRefills, 2);
    // One label per sprite. The pasted sprite's label shows its new name.
    EXPECT_EQ(s.e.scene.aLabel.ubound(), 4);
    EXPECT_EQ(s.e.scene.aLabel(4).caption(), "Two-4");

    // Again and again: each paste is a sprite of its own.
    s.moveTo(0, 0);
    editing::pasteSprite(s.e);
    EXPECT_EQ(s.sprites.at(5).name, "Two-5");
    EXPECT_EQ(positions(pathOf(s, 5, 1)), (Points{{0, 0}, {200, 0}, {100, 200}}));
    EXPECT_EQ(positions(pathOf(s, 4, 1)), (Points{{700, 100}, {900, 100}, {800, 300}}));

    // "Two-6" is taken: the copy takes the next free number.
    s.sprites.at(1).name = "Two-6";
    editing::pasteSprite(s.e);
    EXPECT_EQ(s.sprites.at(6).name, "Two-7");
    EXPECT_TRUE(s.host.messages.empty());
}

// A text sprite's copy keeps its image as "Text" and only its name gains the number.
TEST(Clipboards, APastedTextSpriteShowsItsTextWithTheNumber) {
    Session s(document({sprite("Ball", {path("P", {{0, 0}})}), textSprite("Hello", "Arial", "S:12:0")}));
    s.select(2, 1, 1);
    editing::copySprite(s.e);
    editing::pasteSprite(s.e);
    EXPECT_EQ(s.sprites.at(3).name, "Hello-3");
    EXPECT_EQ(s.sprites.at(3).image, "Text");
}

// Cut Sprite keeps no undo snapshot. It removes the sprite, empties the canvas objects and the
// selection box, and leaves a full redraw pending.
TEST(Clipboards, CutSpriteTakesTheSpriteOutAndAsksForAFullRedraw) {
    Session s;
    s.host.timer = false;
    s.select(2, 1, 2);
    s.e.scene.pointSelector.setVisible(true);
    editing::cutSprite(s.e);
    ASSERT_EQ(s.sprites.count(), 2);
    EXPECT_EQ(s.sprites.at(1).name, "One");
    EXPECT_EQ(s.sprites.at(2).name, "Three");
    EXPECT_EQ(s.e.state.spriteClipboard.name, "Two");
    // The timer flag is checked to be unchanged after the cut.
    EXPECT_FALSE(s.host.timer);  // the mode stays as it was: Cut Sprite does not switch it on
    EXPECT_EQ(s.host.spriteListRefills, 1);
    EXPECT_TRUE(s.e.undoStack.empty());
    EXPECT_TRUE(s.e.state.redrawPending);
    EXPECT_EQ(s.e.scene.aPoint.ubound(), 0);
    EXPECT_EQ(s.e.scene.aLine.ubound(), 0);
    EXPECT_EQ(s.e.scene.aLabel.ubound(), 0);
    EXPECT_FALSE(s.e.scene.pointSelector.visible());
    EXPECT_EQ(s.e.state.currentSprite, -1);
    EXPECT_EQ(s.e.state.currentPath, 0);

    s.moveTo(100, 200);
    editing::pasteSprite(s.e);
    // The sprite list now holds two sprites, so the pasted copy is number 3.
    EXPECT_EQ(s.sprites.at(3).name, "Two-3");
    EXPECT_EQ(positions(pathOf(s, 3, 1)), (Points{{100, 200}, {300, 200}, {200, 400}}));
}

// Paste Point appends a copy of the clipboard point at the mouse, with its sound and effects. It
// does not move the selection to the new point.
TEST(Clipboards, PastePointAddsTheCopyAsTheLastPointAtTheMouseAgainAndAgain) {
    Session s;
    s.select(2, 1, 1);
    // Nothing copied yet: the item is off and the command does nothing.
    EXPECT_FALSE(canPastePoint(s));
    editing::pastePoint(s.e);
    // Sprite 2's path 1 still has its three points, and there is no message: the empty clipboard
    // is ignored silently.
    EXPECT_EQ(s.sprites.at(2).paths.at(1).points.count(), 3);
    EXPECT_TRUE(s.host.messages.empty());

    editor::Module1::setEffectNumber(3, 500, s.point(2, 1, 2).effects);
    s.point(2, 1, 2).sound = "ding.wav|0";
    s.select(2, 1, 2);
    editing::copyPoint(s.e);
    EXPECT_TRUE(canPastePoint(s));

    s.select(1, 1, 1);
    s.moveTo(640, 480);
    editing::pastePoint(s.e);
    // Sprite 1's path had 2 points, so the paste is point 3.
    ASSERT_EQ(s.sprites.at(1).paths.at(1).points.count(), 3);
    const editor::PointRecord& pasted = s.point(1, 1, 3);
    EXPECT_EQ(pasted.x, 640);
    EXPECT_EQ(pasted.y, 480);
    EXPECT_EQ(pasted.sound, "ding.wav|0");
    EXPECT_EQ(pasted.effects, s.point(2, 1, 2).effects);
    // The pasted point is not selected, and the next miss keeps the selection.
    EXPECT_EQ(s.e.state.currentPoint, 1);
    // This flag makes the next click on empty canvas keep the current selection.
    EXPECT_TRUE(s.e.state.keepSelectionOnce);
    EXPECT_FALSE(s.e.state.skipVisibilityPass);
    // Its box and the closing segment back to point 1 are drawn.
    ASSERT_NE(s.e.scene.aPoint.resolve(pasted.canvasBox), nullptr);
    EXPECT_TRUE(s.e.scene.aPoint.resolve(pasted.canvasBox)->visible());
    // The pasted point, now last, carries the segment that closes the path back to point 1.
    const canvas::CanvasLine* closing = s.e.scene.aLine.resolve(pasted.canvasLine);
    ASSERT_NE(closing, nullptr);
    EXPECT_FLOAT_EQ(closing->x2(), 18.5f);

    s.moveTo(1, 2);
    editing::pastePoint(s.e);
    // Each paste is appended after the previous one, in the order the pastes were made.
    EXPECT_EQ(positions(pathOf(s, 1, 1)), (Points{{10, 20}, {110, 20}, {640, 480}, {1, 2}}));
}

// The point clipboard holds its own record. Leaving point editing removes the canvas objects it
// referred to, yet Paste Point stays on. Paste Path stays off because nothing was copied into the
// path clipboard.
TEST(Clipboards, ACopiedPointStaysPastableAfterItsCanvasObjectsAreGone) {
    Session s;
    s.select(3, 1, 1);
    editing::copyPoint(s.e);
    editing::leavePointEditingMode(s.e);
    EXPECT_EQ(s.e.scene.aLine.resolve(s.e.state.pointClipboard->canvasLine), nullptr);
    EXPECT_TRUE(canPastePoint(s));
    EXPECT_FALSE(canPastePath(s));
}

// The clipboards belong to the editing state, not to the document, so they survive a document
// swap.
TEST(Clipboards, ContentCopiedBeforeAnotherDocumentIsLoadedPastesIntoIt) {
    Session s;
    s.select(2, 1, 3);
    editing::copyPoint(s.e);
    editing::copyPath(s.e);
    editing::copySprite(s.e);
    // Another screensaver replaces the document in the same window.
    s.sprites = document({sprite("New", {path("Start", {{5, 5}})})});
    s.select(1, 1, 1);
    s.moveTo(30, 40);
    editing::pastePoint(s.e);
    // There is no prepared answer, so the question gets No and the path is appended as path 2.
    editing::pastePath(s.e);  // one path: asked, No appends
    editing::pasteSprite(s.e);
    EXPECT_EQ(positions(pathOf(s, 1, 1)), (Points{{5, 5}, {30, 40}}));
    EXPECT_EQ(positions(pathOf(s, 1, 2)), (Points{{30, 40}, {230, 40}, {130, 240}}));
    EXPECT_EQ(s.sprites.at(2).name, "Two-2");
    EXPECT_TRUE(s.host.messages.empty());
}

// Cut Path copies the path first, then removes it, leaving one undo snapshot.
TEST(Clipboards, CutPathCopiesThePathAndRemovePathTakesItAwayWithASnapshot) {
    Session s(twoPaths());
    s.select(1, 2, 3);
    editing::cutPath(s.e);
    EXPECT_TRUE(s.host.messages.empty());
    EXPECT_EQ(s.e.state.pathClipboard.name, "Back");
    EXPECT_EQ(positions(s.e.state.pathClipboard), (Points{{100, 100}, {200, 100}, {150, 200}}));
    ASSERT_EQ(s.sprites.at(1).paths.count(), 1);
    EXPECT_EQ(pathOf(s, 1, 1).name, "Start");
    EXPECT_EQ(s.e.undoStack.size(), 1u);
    // The cut path pastes back as a new last path.
    s.select(1, 1, 1);
    s.moveTo(300, 300);
    editing::pastePath(s.e);  // one path: asked; No appends
    ASSERT_EQ(s.sprites.at(1).paths.count(), 2);
    EXPECT_EQ(positions(pathOf(s, 1, 2)), (Points{{300, 300}, {400, 300}, {350, 400}}));
    // "Back" is free in this sprite, so the name stays as it is.
    EXPECT_EQ(pathOf(s, 1, 2).name, "Back");
}

// After the first path is cut, "Second" becomes path 1. The style, kept on point 1 of path 1, must
// be found there with the same text.
TEST(Clipboards, ATextSpriteKeepsItsStyleWhenItsFirstPathIsCut) {
    const std::string style = "S:30:65280:False:False:True:False";
    editor::SpriteRecord text = textSprite("Hello", "Arial", style);
    text.paths.append(path("Second", {{400, 400}}));
    Session s(document({text}));
    s.select(1, 1, 2);
    editing::cutPath(s.e);
    ASSERT_EQ(s.sprites.at(1).paths.count(), 1);
    EXPECT_EQ(pathOf(s, 1, 1).name, "Second");
    const std::optional<editor::EffectEntry> kept = styleOf(s.sprites.at(1));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text, style);
}

// The copy is made before Remove Point runs, so it stays on the clipboard whether the removal goes
// ahead, is refused or is asked about.
TEST(Clipboards, CutPointKeepsTheCopyWhateverRemovePointDoes) {
    // A later point: removed at once, with a snapshot.
    {
        Session s(twoPaths());
        s.select(1, 2, 2);
        editing::cutPoint(s.e);
        EXPECT_EQ(s.e.state.pointClipboard->x, 200);
        EXPECT_EQ(positions(pathOf(s, 1, 2)), (Points{{100, 100}, {150, 200}}));
        EXPECT_EQ(s.e.undoStack.size(), 1u);
        EXPECT_TRUE(s.host.messages.empty());
    }
    // The first point of the first path: Remove Point refuses, the copy stays.
    {
        Session s(twoPaths());
        s.select(1, 1, 1);
        editing::cutPoint(s.e);
        EXPECT_EQ(s.host.messages, std::vector<std::string>{"You cannot delete the first point of the first path!"});
        EXPECT_EQ(s.e.state.pointClipboard->x, 10);
        EXPECT_EQ(s.sprites.at(1).paths.at(1).points.count(), 2);
        EXPECT_TRUE(s.e.undoStack.empty());
    }
    // The first point of a later path: the question; No keeps the path (the snapshot stays).
    {
        Session s(twoPaths());
        s.select(1, 2, 1);
        editing::cutPoint(s.e);
        EXPECT_EQ(s.host.questions, std::vector<std::string>{"This will delete the selected path, proceed?"});
        EXPECT_EQ(s.e.state.pointClipboard->x, 100);
        EXPECT_EQ(s.sprites.at(1).paths.count(), 2);
        EXPECT_EQ(s.e.undoStack.size(), 1u);
        // Yes removes the whole path.
        s.host.answers = {true};
        editing::cutPoint(s.e);
        EXPECT_EQ(s.sprites.at(1).paths.count(), 1);
    }
}

}  // namespace
