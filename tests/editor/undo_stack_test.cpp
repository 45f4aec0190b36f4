// The undo snapshots: whole, independent copies of the sprite list, newest first, 30 at most.

#include "editor/editing/undo_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editor::PathRecord;
using editor::PointRecord;
using editor::SpriteList;
using editor::SpriteRecord;
using editor::UndoStack;

namespace {

// A document of sprites with these names, each with one path of one point carrying an effect.
SpriteList document(const std::vector<std::string>& names) {
    // created() makes a list that exists; a default SpriteList is compared with one in the last
    // test.
    SpriteList sprites = SpriteList::created();
    for (const std::string& name : names) {
        SpriteRecord sprite;
        sprite.name = name;
        sprite.paths = forms::DocList<PathRecord>::created();
        // append returns a reference to the new element, so the path and its point are filled in
        // place.
        PathRecord& path = sprite.paths.append();
        path.name = "Path 1";
        path.points = forms::DocList<PointRecord>::created();
        PointRecord& point = path.points.append();
        point.x = 5;
        point.effects = editor::EffectList::created();
        // Effect 99 carries the default style text, so each snapshot holds data three levels deep.
        point.effects.append({99, {}, "S:12:0:False:False:False:False"});
        sprites.append(sprite);
    }
    return sprites;
}

std::vector<std::string> names(const SpriteList& sprites) {
    std::vector<std::string> out;
    for (const SpriteRecord& sprite : sprites) out.push_back(sprite.name);
    return out;
}

TEST(UndoStack, EmptyStackHasNothingToUndo) {
    UndoStack stack;
    EXPECT_TRUE(stack.empty());
    // Undo on an empty stack returns an empty optional and leaves the stack empty.
    EXPECT_FALSE(stack.undo().has_value());
    EXPECT_TRUE(stack.empty());
}

TEST(UndoStack, UndosGiveTheStoredStatesNewestFirstThenNothing) {
    UndoStack stack;
    stack.store(document({"A"}));
    stack.store(document({"A", "B"}));
    stack.store(document({"A", "B", "C"}));
    EXPECT_EQ(stack.size(), 3u);
    // Each undo removes what it returns, so the three calls give the states in reverse order of
    // storing.
    EXPECT_EQ(names(stack.undo()->sprites), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(stack.undo()->sprites), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(stack.undo()->sprites), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(stack.undo().has_value());
}

TEST(UndoStack, TheThirtyFirstSnapshotDropsTheOldest) {
    UndoStack stack;
    // Stores states 1 to 31. With room for 30, state 1 is pushed out, so the undos give 31 down to
    // 2.
    for (int i = 1; i <= 31; ++i) stack.store(document({"state " + std::to_string(i)}));
    EXPECT_EQ(stack.size(), UndoStack::kCapacity);
    for (int i = 31; i >= 2; --i) {
        const auto snapshot = stack.undo();
        ASSERT_TRUE(snapshot.has_value()) << i;
        EXPECT_EQ(names(snapshot->sprites), (std::vector<std::string>{"state " + std::to_string(i)}));
    }
    EXPECT_FALSE(stack.undo().has_value());  // the state before the first command is gone
}

TEST(UndoStack, ASnapshotIsAnIndependentDeepCopy) {
    UndoStack stack;
    SpriteList sprites = document({"A", "B"});
    const forms::ObjectHandle box{5, 9};
    sprites.at(1).paths.at(1).points.at(1).canvasBox = box;
    // Slot 0 gets a name so the test can show that a snapshot does not keep it.
    sprites.at(0).name = "spare";
    stack.store(sprites);
    // Stored twice, so the second undo below has its own copy to compare.
    stack.store(sprites);
    const SpriteList before = sprites;

    // Later edits of the document reach no snapshot.
    sprites.at(1).name = "changed";
    sprites.at(1).paths.at(1).points.at(1).x = 77;
    sprites.at(2).paths.at(1).points.at(1).effects.at(1).text = "S:1";
    // The edits reach every depth: a sprite name, a point coordinate, an effect text, and the
    // removal of a whole sprite.
    sprites.remove(2);

    auto newest = stack.undo();
    ASSERT_TRUE(newest.has_value());
    // The snapshot names the document's canvas objects by handle; the spare slot is not kept.
    EXPECT_EQ(newest->sprites.at(1).paths.at(1).points.at(1).canvasBox, box);
    // Slot 0 comes back with an empty name. It is set back to "spare" so the whole list can be
    // compared with before.
    EXPECT_EQ(newest->sprites.at(0).name, "");
    newest->sprites.at(0).name = "spare";
    EXPECT_EQ(newest->sprites, before);

    // Changing what one undo gave back leaves the snapshot below it as it was.
    newest->sprites.at(2).paths.at(1).points.at(1).effects.at(1).text = "S:2";
    auto older = stack.undo();
    ASSERT_TRUE(older.has_value());
    older->sprites.at(0).name = "spare";
    EXPECT_EQ(older->sprites, before);
}

TEST(UndoStack, ADocumentWithoutSpritesComesBackAsAnEmptyList) {
    // A default list and a created one both come back as an existing list with count 0.
    for (const SpriteList& sprites : {SpriteList(), SpriteList::created()}) {
        UndoStack stack;
        stack.store(sprites);
        const auto snapshot = stack.undo();
        ASSERT_TRUE(snapshot.has_value());
        EXPECT_TRUE(snapshot->sprites.exists());
        EXPECT_EQ(snapshot->sprites.count(), 0);
    }
}

TEST(UndoStack, ClearDropsEverySnapshot) {
    UndoStack stack;
    stack.store(document({"A"}));
    stack.store(document({"B"}));
    stack.clear();
    EXPECT_TRUE(stack.empty());
    EXPECT_FALSE(stack.undo().has_value());
    // After clear the stack can be used again, and the new store is its only snapshot.
    stack.store(document({"C"}));
    EXPECT_EQ(names(stack.undo()->sprites), (std::vector<std::string>{"C"}));
}

}  // namespace
