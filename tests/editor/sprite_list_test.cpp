// The sprite list of the "Sprites" tab: Add, Remove, reordering and renaming, and the undo
// snapshots that Add and Remove store.

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::Form1;
using editor_test::EditorSession;

const char* kTwo =
    "\r\n[scrScript]&Two&|1&0&0&0&2&"
    "<Sprite>&Sprite+1&No+Image&0&1&512&512&(Sprite+Description)&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)&0&0&False&0&0&&"
    "<Sprite>&Sprite+2&No+Image&0&1&512&512&(Sprite+Description)&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)&0&0&False&0&0&&\r\n";

std::vector<std::string> names(const editor::SpriteList& sprites) {
    std::vector<std::string> out;
    for (const editor::SpriteRecord& sprite : sprites) out.push_back(sprite.name);
    return out;
}

struct Loaded : EditorSession {
    explicit Loaded(const char* text = kTwo) {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("show.scc", text).string()), 0);
    }
    Form1* f = nullptr;
};

TEST(SpriteListUndo, AddAndRemoveStoreTheDocumentAsItWasBeforeThem) {
    Loaded s;
    Form1* f = s.f;
    EXPECT_TRUE(f->undoStack.empty());
    f->Command2_Click();
    EXPECT_EQ(names(f->sprites), (std::vector<std::string>{"Sprite 1", "Sprite 2", "Sprite 3"}));
    f->spr_List->setListIndex(0);
    f->Command3_Click();
    EXPECT_EQ(names(f->sprites), (std::vector<std::string>{"Sprite 2", "Sprite 3"}));
    // Remove without a selection changes nothing but still stores a snapshot.
    ASSERT_EQ(f->spr_List->listIndex(), -1);
    f->Command3_Click();
    EXPECT_EQ(names(f->sprites), (std::vector<std::string>{"Sprite 2", "Sprite 3"}));

    ASSERT_EQ(f->undoStack.size(), 3u);
    EXPECT_EQ(names(f->undoStack.undo()->sprites), (std::vector<std::string>{"Sprite 2", "Sprite 3"}));
    EXPECT_EQ(names(f->undoStack.undo()->sprites), (std::vector<std::string>{"Sprite 1", "Sprite 2", "Sprite 3"}));
    EXPECT_EQ(names(f->undoStack.undo()->sprites), (std::vector<std::string>{"Sprite 1", "Sprite 2"}));
}

TEST(SpriteListUndo, LoadingAnotherDocumentEmptiesTheStack) {
    Loaded s;
    Form1* f = s.f;
    f->Command2_Click();
    ASSERT_FALSE(f->undoStack.empty());
    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("other.scc", kTwo).string()), 0);
    EXPECT_TRUE(f->undoStack.empty());
    // New and the recent files load through the same path; New is checked here as the user
    // reaches it, from the frame window's menu.
    f->Command2_Click();
    ASSERT_FALSE(f->undoStack.empty());
    s.frame->NAS_Click();
    ASSERT_EQ(s.editor(), f);
    EXPECT_TRUE(f->undoStack.empty());
}

}  // namespace
