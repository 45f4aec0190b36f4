/*
 * Tests DocList, a list that starts out not created. Until create() or created() makes it, it
 * reads as empty, and append or at throws forms::RuntimeError. Its items are numbered from 1, and
 * slot 0 is spare. The second group checks that copying a SpriteRecord copies its nested DocLists
 * deeply, while canvas handles are copied as they are.
 */
#include "editor/forms/doc_list.h"
#include "editor/shell/document_records.h"

#include <gtest/gtest.h>

using editor::PathRecord;
using editor::PointRecord;
using editor::SpriteRecord;
using forms::DocList;

namespace {

// Builds a created list holding the given items at positions 1..n.
DocList<int> listOf(std::initializer_list<int> items) {
    auto list = DocList<int>::created();
    for (int i : items) list.append(i);
    return list;
}

TEST(DocList, NeverCreatedListReadsEmptyAndRefusesAppend) {
    DocList<int> list;
    EXPECT_FALSE(list.exists());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_THROW(list.at(0), forms::RuntimeError);
    EXPECT_THROW(list.append(1), forms::RuntimeError);
    list.create();
    EXPECT_TRUE(list.exists());
    EXPECT_EQ(list.count(), 0);
    list.append(7);
    EXPECT_EQ(list.at(1), 7);
}

// Reading slot 0 is allowed, but iteration skips it. The sum is 10+20+30=60, so only items
// 1..count are visited.
TEST(DocList, ItemsRunFromOneWithSpareSlotZero) {
    auto list = listOf({10, 20, 30});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(1), 10);
    EXPECT_EQ(list.at(3), 30);
    EXPECT_NO_THROW(list.at(0));  // the spare slot exists but is never an item
    EXPECT_THROW(list.at(4), forms::RuntimeError);
    EXPECT_THROW(list.at(-1), forms::RuntimeError);
    int sum = 0;
    for (int v : list) sum += v;
    EXPECT_EQ(sum, 60);
}

// remove(2) on {10,20,30,40} leaves {10,30,40}. Both 0 and count+1 are out of range for remove.
TEST(DocList, RemovingItemKMovesLaterItemsDown) {
    auto list = listOf({10, 20, 30, 40});
    list.remove(2);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(2), 30);
    EXPECT_EQ(list.at(3), 40);
    EXPECT_THROW(list.remove(0), forms::RuntimeError);
    EXPECT_THROW(list.remove(4), forms::RuntimeError);
}

// Every change made to the original after the copy must leave the copy alone, down to the effect
// entry three lists deep.
TEST(DocumentRecords, CopyIsDeepExceptCanvasObjects) {
    SpriteRecord sprite;
    sprite.name = "Sprite 1";
    sprite.paths = DocList<PathRecord>::created();
    PathRecord path;
    path.name = "Path 1";
    path.points = DocList<PointRecord>::created();
    PointRecord point;
    point.x = 5;
    point.effects = editor::EffectList::created();
    point.effects.append(editor::EffectEntry{3, forms::Variant::integer(4), {}});
    const forms::ObjectHandle marker{7, 3};
    point.canvasBox = marker;
    path.points.append(point);
    sprite.paths.append(path);

    SpriteRecord copy = sprite;
    sprite.name = "changed";
    sprite.paths.at(1).points.at(1).x = 99;
    sprite.paths.at(1).points.at(1).effects.at(1).id = 8;
    sprite.paths.remove(1);

    EXPECT_EQ(copy.name, "Sprite 1");
    ASSERT_EQ(copy.paths.count(), 1);
    EXPECT_EQ(copy.paths.at(1).points.at(1).x, 5);
    EXPECT_EQ(copy.paths.at(1).points.at(1).effects.at(1).id, 3);
    // The handle {7,3} is copied as is, so both records refer to one canvas object.
    EXPECT_EQ(copy.paths.at(1).points.at(1).canvasBox, marker);  // the copy names the same box
}

}  // namespace
