// The sprite list of the "Sprites" tab: Add, Remove, reordering and renaming, and the undo
// snapshots that Add and Remove store.

#include "panel_session.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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
    f->pointSelector.setVisible(true);
    f->Command3_Click();
    EXPECT_FALSE(f->pointSelector.visible());  // the selection marker goes with the sprite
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

namespace {

using editor_test::listItems;
using editor_test::PanelSession;
using editor_test::pathText;
using editor_test::pointText;
using editor_test::spriteText;

// The body of a saved script: everything after the sprite count.
std::string spritesPart(const std::string& saved) {
    const auto first = saved.find("<Sprite>");
    return first == std::string::npos ? std::string() : saved.substr(first, saved.size() - 2 - first);
}

// A script of sprites with these names, each with one path of one point at (i, i).
std::string scriptOf(const std::vector<std::string>& names) {
    std::string text = "\r\n[scrScript]&Show&|1&0&0&0&" + std::to_string(names.size()) + "&";
    int i = 0;
    for (const std::string& name : names) {
        ++i;
        std::string written = name;  // a script writes every blank as "+"
        std::replace(written.begin(), written.end(), ' ', '+');
        text += spriteText(written, "No+Image", "0", 1, 512, 512, "D" + std::to_string(i)) + pathText("Path+1", 1) +
                pointText("(0,0)", i, i);
    }
    return text + "\r\n";
}

TEST(SpriteList, AddGivesTheNextSpriteEveryDefaultAndSelectsIt) {
    PanelSession s(kTwo);
    s.f->Command2->click();
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"Sprite 1", "Sprite 2", "Sprite 3"}));
    EXPECT_EQ(s.f->spr_List->listIndex(), 2);
    EXPECT_EQ(s.f->currentSprite, 3);
    EXPECT_EQ(s.f->currentPath, 0);
    EXPECT_EQ(s.f->spr_Name->textStd(), "Sprite 3");
    EXPECT_EQ(s.f->spr_ID->textStd(), "3");
    EXPECT_EQ(listItems(s.f->pathList), (std::vector<std::string>{"Path 1"}));
    EXPECT_EQ(spritesPart(s.saved()),
              spritesPart(kTwo) + spriteText("Sprite+3", "No+Image", "0", 1, 512, 512, "(Sprite+Description)") +
                  pathText("Path+1", 1) + pointText("(0,0)", 0, 0));
}

TEST(SpriteList, AddMakesNamesUniqueFromTheBaseName) {
    struct Case {
        std::vector<std::string> existing;
        std::string added;
    };
    const std::vector<Case> cases = {
        {{"Sprite 3", "Other"}, "Sprite 3_1"},
        {{"Sprite 3", "Sprite 3_1"}, "Sprite 3_2"},
        {{"Sprite 3_1", "Sprite 3"}, "Sprite 3_2"},
        {{"sprite 3", "Other"}, "Sprite 3"},  // names compare with their case
        {{"A", "B", "C"}, "Sprite 4"},
    };
    for (const Case& c : cases) {
        PanelSession s(scriptOf(c.existing));
        s.f->Command2_Click();
        EXPECT_EQ(s.f->sprites.at(s.f->sprites.count()).name, c.added) << c.added;
        EXPECT_EQ(s.f->spr_List->textStd(), c.added);
    }
}

TEST(SpriteList, RemovingTheOnlySpriteThenAddingGivesSprite1) {
    PanelSession s(scriptOf({"Only"}));
    s.f->spr_List->setListIndex(0);
    s.f->Command3->click();
    EXPECT_EQ(s.f->spr_List->listCount(), 0);
    EXPECT_EQ(s.f->currentSprite, -1);
    EXPECT_EQ(s.f->pathList->listCount(), 0);
    s.f->Command2->click();
    EXPECT_EQ(spritesPart(s.saved()), spriteText("Sprite+1", "No+Image", "0", 1, 512, 512, "(Sprite+Description)") +
                                          pathText("Path+1", 1) + pointText("(0,0)", 0, 0));
}

TEST(SpriteList, AddOnAWindowThatNeverHeldADocumentMakesABareSprite1) {
    EditorSession s;
    Form1* f = s.editor();
    ASSERT_FALSE(f->sprites.exists());
    f->Command2_Click();
    ASSERT_EQ(f->sprites.count(), 1);
    const editor::SpriteRecord& sprite = f->sprites.at(1);
    EXPECT_EQ(sprite.name, "Sprite 1");
    EXPECT_EQ(sprite.image, "");
    EXPECT_EQ(sprite.imageWidth, 0);
    ASSERT_EQ(sprite.paths.count(), 1);
    EXPECT_EQ(sprite.paths.at(1).name, "Path 1");
    ASSERT_EQ(sprite.paths.at(1).points.count(), 1);
    EXPECT_EQ(sprite.paths.at(1).points.at(1).effects.count(), 0);
    EXPECT_EQ(f->spr_List->textStd(), "Sprite 1");
    ASSERT_EQ(f->undoStack.size(), 1u);
    EXPECT_EQ(f->undoStack.undo()->sprites.count(), 0);
}

TEST(SpriteList, ReorderingExchangesTwoSpritesAndTheSelectionFollows) {
    struct Case {
        int row;
        int direction;
        std::vector<std::string> after;
        int selected;
    };
    const std::vector<Case> cases = {
        {0, -1, {"C", "B", "A"}, 2},  // "<" on the first: first and last change places
        {1, 1, {"A", "C", "B"}, 2},
        {2, 1, {"C", "B", "A"}, 0},   // ">" on the last
        {1, -1, {"B", "A", "C"}, 0},
    };
    for (const Case& c : cases) {
        PanelSession s(scriptOf({"A", "B", "C"}));
        s.f->spr_List->setListIndex(c.row);
        (c.direction < 0 ? s.f->Command4 : s.f->Command5)->click();
        EXPECT_EQ(listItems(s.f->spr_List), c.after) << c.row << c.direction;
        EXPECT_EQ(s.f->spr_List->listIndex(), c.selected);
        EXPECT_EQ(s.f->spr_Description->textStd(), "D" + std::to_string(c.row + 1));  // the moved sprite
        // Whole records move: each name keeps its own description and point.
        const std::string saved = s.saved();
        for (const std::string& name : c.after) {
            const int i = name[0] - 'A' + 1;
            EXPECT_NE(saved.find(spriteText(name, "No+Image", "0", 1, 512, 512, "D" + std::to_string(i)) +
                                 pathText("Path+1", 1) + pointText("(0,0)", i, i)),
                      std::string::npos);
        }
    }
    // One sprite stays where it is; without a selection nothing moves.
    PanelSession one(scriptOf({"A"}));
    one.f->spr_List->setListIndex(0);
    one.f->Command4->click();
    one.f->Command5->click();
    EXPECT_EQ(one.f->spr_List->listIndex(), 0);
    PanelSession none(scriptOf({"A", "B"}));
    none.f->spr_List->setListIndex(-1);
    none.f->Command5->click();
    EXPECT_EQ(listItems(none.f->spr_List), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(none.f->undoStack.empty());
}

TEST(SpriteList, RenameThroughTheInputBox) {
    PanelSession s(scriptOf({"A", "B", "C"}));
    s.f->spr_List->setListIndex(1);
    s.answers.inputAnswers.push_back("New name");
    QTest::mouseClick(s.f->spr_Name, Qt::LeftButton);
    ASSERT_EQ(s.answers.inputAsks.size(), 1u);
    EXPECT_EQ(s.answers.inputAsks[0].prompt, "Enter the new name:");
    EXPECT_EQ(s.answers.inputAsks[0].title, "Rename");
    EXPECT_EQ(s.answers.inputAsks[0].defaultText, "B");
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"A", "New name", "C"}));
    EXPECT_EQ(s.f->spr_List->listIndex(), 1);
    EXPECT_NE(s.saved().find(spriteText("New+name", "No+Image", "0", 1, 512, 512, "D2")), std::string::npos);

    // Cancel (an empty answer) changes nothing and keeps the selection.
    s.f->spr_Name_Click();
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"A", "New name", "C"}));
    EXPECT_EQ(s.f->spr_List->listIndex(), 1);

    // A name another sprite has is refused: names are how sprites are found.
    s.answers.inputAnswers.push_back("A");
    s.f->spr_Name_Click();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0], "There is already a sprite named \"A\".");
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"A", "New name", "C"}));
    // Its own name, or another capitalisation, is no clash.
    s.answers.inputAnswers.push_back("New name");
    s.f->spr_Name_Click();
    s.answers.inputAnswers.push_back("a");
    s.f->spr_Name_Click();
    EXPECT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"A", "a", "C"}));
    EXPECT_TRUE(s.f->undoStack.empty());  // renaming stores no snapshot

    // Without a selection the box opens empty and no sprite changes.
    s.f->spr_List->setListIndex(-1);
    s.answers.inputAnswers.push_back("Z");
    s.f->spr_Name_Click();
    EXPECT_EQ(s.answers.inputAsks.back().defaultText, "");
    EXPECT_EQ(listItems(s.f->spr_List), (std::vector<std::string>{"A", "a", "C"}));
}

TEST(SpriteList, RowsOfRepeatedNamesReachTheirOwnSprites) {
    // A loaded script may repeat a name; each row shows and changes its own sprite.
    PanelSession s(scriptOf({"Twin", "Twin", "Other"}));
    s.f->spr_List->setListIndex(1);
    EXPECT_EQ(s.f->currentSprite, 2);
    EXPECT_EQ(s.f->spr_Description->textStd(), "D2");
    s.f->spr_Description->setText(std::string("second"));
    EXPECT_EQ(s.f->sprites.at(1).description, "D1");
    EXPECT_EQ(s.f->sprites.at(2).description, "second");
    s.f->Command3->click();
    ASSERT_EQ(s.f->sprites.count(), 2);
    EXPECT_EQ(s.f->sprites.at(1).description, "D1");
    EXPECT_EQ(s.f->sprites.at(2).name, "Other");
}

}  // namespace
