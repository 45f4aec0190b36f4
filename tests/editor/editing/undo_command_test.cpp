// Undo over the canvas commands, without a window: snapshots taken back in reverse order, the
// thirty that are kept, which commands store one, and what Undo leaves as it was.

#include "editing_fixture.h"

#include "editor/editing/canvas_mouse.h"
#include "editor/editing/insert_remove.h"
#include "editor/editing/undo_command.h"
#include "editor/editing/view_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace canvas_test;
using editing_test::Session;
using Selection = std::vector<int>;

// Sprite "Multi": path 1 of three points, paths 2 and 3 of one point; sprite "Other".
editor::SpriteList multi() {
    return document({sprite("Multi", {path("Path 1", {{100, 100}, {200, 100}, {200, 200}}),
                                      path("Path 2", {{400, 400}}), path("Path 3", {{500, 400}})}),
                     sprite("Other", {path("Path 1", {{700, 50}})})});
}

TEST(Undo, WithNothingStoredOnlyTheMessage) {
    Session s;
    s.select(2, 1, 1);
    // before is copied so that the document can be shown untouched. The selection 2, 1, 1 must
    // also survive here, whereas a real undo clears the sprite and the path.
    const editor::SpriteList before = s.sprites;
    editing::undoThing(s.e);
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"Nothing to undo"}));
    EXPECT_EQ(s.sprites, before);
    // No redraw is scheduled and the sprite list is not refilled, so an empty stack touches
    // nothing but the message.
    EXPECT_FALSE(s.e.state.redrawPending);
    EXPECT_EQ(s.host.spriteListRefills, 0);
    EXPECT_EQ(s.selection(), (Selection{2, 1, 1}));
}

TEST(Undo, ThreeCommandsAreTakenBackInReverseOrder) {
    Session s(multi());
    // states[k] is the document just before command k + 1, so the undo that runs when k has a
    // given value in the loop below must restore states[k].
    std::vector<editor::SpriteList> states{s.sprites};
    // The click at (205, 105) lands near path 1's point (200, 100), and the move sets the mouse
    // position that Point Here uses.
    s.click(205, 105);
    s.moveTo(600, 600);
    editing::createPoint(s.e);  // path 1 gets a fourth point
    states.push_back(s.sprites);
    s.select(1, 1, 2);
    editing::removePoint(s.e);
    states.push_back(s.sprites);
    s.select(1, 3, 1);
    editing::removePath(s.e);
    // All three commands must store a snapshot, or the loop below would compare against the wrong
    // states.
    ASSERT_EQ(s.e.undoStack.size(), 3u);

    for (int k = 2; k >= 0; --k) {
        // The count is reset each time, so each single undo is shown to refill the sprite list
        // exactly once.
        s.host.spriteListRefills = 0;
        editing::undoThing(s.e);
        EXPECT_EQ(s.sprites, states[static_cast<std::size_t>(k)]) << k;
        EXPECT_TRUE(s.e.state.redrawPending);
        EXPECT_EQ(s.host.spriteListRefills, 1);
        // No sprite and no path selected afterwards; the point number stays.
        EXPECT_EQ(s.selection(), (Selection{-1, 0, 1}));
        s.tick();  // the deferred full redraw
        EXPECT_FALSE(s.e.state.redrawPending);
    }
    // By now every snapshot has been taken back, so this undo only posts the message and the first
    // state remains.
    editing::undoThing(s.e);
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"Nothing to undo"}));
    EXPECT_EQ(s.sprites, states[0]);
}

TEST(Undo, ThirtyOfThirtyOneSnapshotsAreKept) {
    Session s(multi());
    s.select(1, 1, 1);
    // Each pass adds one point to path 1 of sprite 1, starting from its three points. That makes
    // 31 commands and 31 snapshots, one more than the stack keeps.
    for (int k = 1; k <= 31; ++k) {
        s.moveTo(static_cast<float>(10 * k), 700);
        editing::createPoint(s.e);
    }
    ASSERT_EQ(s.sprites.at(1).paths.at(1).points.count(), 34);
    EXPECT_EQ(s.e.undoStack.size(), 30u);
    // The undo for command k restores the count before it, 3 + k - 1: k = 31 gives 33, and k = 2
    // gives 4. After thirty undos the oldest kept state has 4 points.
    for (int k = 31; k >= 2; --k) {
        editing::undoThing(s.e);
        EXPECT_EQ(s.sprites.at(1).paths.at(1).points.count(), 3 + k - 1) << k;
    }
    // None of the thirty undos runs out of snapshots.
    EXPECT_TRUE(s.host.messages.empty());
    editing::undoThing(s.e);
    EXPECT_EQ(s.host.messages, (std::vector<std::string>{"Nothing to undo"}));
    EXPECT_EQ(s.sprites.at(1).paths.at(1).points.count(), 4);  // the state before command 1 is lost
}

// selection is passed in as sprite, path and point. stores means exactly one snapshot is left
// after run, and none otherwise.
struct StoreCase {
    const char* command;
    Selection selection;
    std::function<void(Session&)> run;
    bool stores;
};

TEST(Undo, OnlyTheCommandsThatChangePointsOrPathsWorthTakingBackStoreASnapshot) {
    const std::vector<StoreCase> cases = {
        {"Point Here", {1, 1, 1}, [](Session& s) { editing::createPoint(s.e); }, true},
        {"Point Here refused", {0, 0, 0}, [](Session& s) { editing::createPoint(s.e); }, false},
        {"Remove Point", {1, 1, 2}, [](Session& s) { editing::removePoint(s.e); }, true},
        {"Remove Point, path answered Yes", {1, 2, 1},
         [](Session& s) {
             // Queues one Yes for the question that Remove Point raises on path 2's only point;
             // the No case below queues nothing. Both store a snapshot.
             s.host.answers = {true};
             editing::removePoint(s.e);
         },
         true},
        {"Remove Point, path answered No", {1, 2, 1}, [](Session& s) { editing::removePoint(s.e); }, true},
        {"Remove Point refused on the first point", {1, 1, 1}, [](Session& s) { editing::removePoint(s.e); }, false},
        {"Remove Point without a point", {1, 1, 0}, [](Session& s) { editing::removePoint(s.e); }, false},
        {"Remove Path", {1, 2, 1}, [](Session& s) { editing::removePath(s.e); }, true},
        {"Remove Path refused", {2, 1, 1}, [](Session& s) { editing::removePath(s.e); }, false},
        {"Insert Point After", {1, 1, 1}, [](Session& s) { editing::insertPointAfter(s.e); }, false},
        {"Insert Point Before", {1, 1, 1}, [](Session& s) { editing::insertPointBefore(s.e); }, false},
        {"point drag", {0, 0, 0},
         [](Session& s) {
             // The press at (105, 105) is near point (100, 100), and the drag moves it to (150,
             // 150) without storing a snapshot.
             s.moveTo(105, 105);
             s.press();
             s.moveTo(150, 150);
             s.release();
         },
         false},
        {"path drag", {0, 0, 0},
         [](Session& s) {
             // With Ctrl down first, the same drag is the path drag case, which also stores
             // nothing.
             editing::ctrlKeyDown(s.e);
             s.moveTo(105, 105);
             s.press();
             s.moveTo(150, 150);
             s.release();
         },
         false},
        {"Hide Paths", {1, 1, 1}, [](Session& s) { editing::hidePaths(s.e); }, false},
        {"Show Paths", {1, 1, 1}, [](Session& s) { editing::showPaths(s.e); }, false},
        {"Show Image Outline", {1, 1, 1},
         [](Session& s) { editing::chooseOutline(s.e, canvas::OutlineChoice::FirstPoint); }, false},
    };
    for (const StoreCase& c : cases) {
        // Each case starts from a fresh session, so the stack is empty before run.
        Session s(multi());
        s.select(c.selection[0], c.selection[1], c.selection[2]);
        const editor::SpriteList before = s.sprites;
        c.run(s);
        EXPECT_EQ(s.e.undoStack.size(), c.stores ? 1u : 0u) << c.command;
        if (c.stores) {
            // The stored snapshot must equal the document from before run, which shows it is taken
            // before the change.
            EXPECT_EQ(s.e.undoStack.undo()->sprites, before) << c.command << ": the state before the change";
        }
    }
}

TEST(Undo, TakesBackTheLaterEditsThatStoredNoneAndLeavesTheClipboardsAlone) {
    Session s(multi());
    s.e.state.pathClipboard.name = "Kept";
    s.select(1, 2, 1);
    // The snapshot taken here is the only one; the insert and the drag that follow store none.
    editing::removePoint(s.e);  // answered No: the document is unchanged, a snapshot stored
    const editor::SpriteList before = s.sprites;
    s.select(1, 1, 2);
    editing::insertPointAfter(s.e);
    s.moveTo(205, 105);
    s.press();
    s.moveTo(300, 300);
    s.release();
    // The later edits must really change the document, or the undo check below would prove
    // nothing.
    ASSERT_NE(s.sprites, before);
    // One undo goes back past both unstored edits to the state when the snapshot was taken. The
    // path clipboard is not part of a snapshot.
    editing::undoThing(s.e);
    EXPECT_EQ(s.sprites, before);
    EXPECT_EQ(s.e.state.pathClipboard.name, "Kept");
}

TEST(Undo, ADocumentWithoutSpritesIsStoredAndRestoredEmpty) {
    Session s(document({}));
    // The snapshot is pushed directly, and the later assignment replaces the document without
    // storing one.
    s.e.pushUndoSnapshot();
    s.sprites = threeSprites();
    editing::undoThing(s.e);
    // After the undo the list must exist with no sprites, not read as a list that was never
    // created.
    EXPECT_TRUE(s.sprites.exists());
    EXPECT_EQ(s.sprites.count(), 0);
}

}  // namespace
