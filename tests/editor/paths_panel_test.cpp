// The "Paths" tab: selecting, adding, removing and Set As Default Path, with their messages.

#include "panel_session.h"

#include <gtest/gtest.h>

namespace {

using editor_test::listItems;
using editor_test::PanelSession;
using editor_test::pathText;
using editor_test::pointText;
using editor_test::spriteText;

// One sprite whose paths have these names; path i has one point at (i, i). A text sprite's
// style lies on point 1 of path 1.
std::string pathsScript(const std::vector<std::string>& names, bool textSprite = false) {
    // The sprite's path count is the number of names, and its image field is Text for a text
    // sprite. For a text sprite, only path 1's point carries the extra style effect.
    std::string text = "\r\n[scrScript]&Show&|1&0&0&0&1&" +
                       spriteText("Hello", textSprite ? "Text" : "No+Image", "1", static_cast<int>(names.size()), 10,
                                  10, "Arial");
    // i counts from 1, so the first path's point is at (1,1) and savedPaths reports its x as 1.
    int i = 0;
    for (const std::string& name : names) {
        ++i;
        const std::string effects = textSprite && i == 1 ? "(0,0)(99,S:14:255:True:False:True:False)" : "(0,0)";
        text += pathText(name, 1) + pointText(effects, i, i);
    }
    return text + "\r\n";
}

// The path names in the order Save writes them, with each path's first point's x and effects.
std::vector<std::string> savedPaths(const std::string& saved) {
    std::vector<std::string> out;
    for (auto at = saved.find("<Path>&"); at != std::string::npos; at = saved.find("<Path>&", at + 1)) {
        // For "<Path>&1&0&B&", at + 7 lands on the point count. The next two & end that count and
        // the 0 field, which leaves nameStart on B.
        const auto nameStart = saved.find('&', saved.find('&', at + 7) + 1) + 1;
        const std::string name = saved.substr(nameStart, saved.find('&', nameStart) - nameStart);
        // The first <Point> after this path is its first point, and its effects run to the next &.
        // Skipping four & (after the effects, 0, 0 and False) reaches x, so
        // "<Point>&(0,0)&0&0&False&2&2&&" gives "B 2 (0,0)".
        const auto point = saved.find("<Point>&", at) + 8;
        const std::string effects = saved.substr(point, saved.find('&', point) - point);
        auto field = point;
        for (int k = 0; k < 4; ++k) field = saved.find('&', field) + 1;
        const std::string x = saved.substr(field, saved.find('&', field) - field);
        out.push_back(name + " " + x + " " + effects);
    }
    return out;
}

struct Paths : PanelSession {
    explicit Paths(const std::vector<std::string>& names, bool textSprite = false)
        : PanelSession(pathsScript(names, textSprite)) {
        // Every test below starts with the single sprite current after loading.
        EXPECT_EQ(f->currentSprite, 1);
    }
};

TEST(PathsPanel, AddNamesTheNewPathUniquelyAndLeavesNoSelection) {
    struct Case {
        std::vector<std::string> existing;
        std::string added;
    };
    // A new path is named Path n, with n one past the path count, and _1, _2 and so on are added
    // while that name is taken. With Path 1 and Path 3, the candidate Path 3 clashes and becomes
    // Path 3_1. The list shows names with spaces, while the file holds them with +.
    const std::vector<Case> cases = {
        {{"Path+1", "Path+3"}, "Path 3_1"},
        {{"Path+3", "Path+3_1"}, "Path 3_2"},
        {{"A", "B", "C"}, "Path 4"},
        {{"Path+1"}, "Path 2"},
    };
    for (const Case& c : cases) {
        Paths s(c.existing);
        s.f->Command7->click();
        EXPECT_EQ(listItems(s.f->pathList).back(), c.added);
        // Add leaves no row selected and no current path. The new path's one point at (0,0) has
        // empty effects, hence the trailing space in the expected entry.
        EXPECT_EQ(s.f->pathList->listIndex(), -1);
        EXPECT_EQ(s.f->currentPath, 0);
        std::string plus = c.added;
        std::replace(plus.begin(), plus.end(), ' ', '+');
        // The new path has one point at (0, 0) without effects.
        EXPECT_EQ(savedPaths(s.saved()).back(), plus + " 0 ");
    }
}

TEST(PathsPanel, AddOnASpriteWithoutPathsGivesPath1) {
    PanelSession s("\r\n[scrScript]&Show&|1&0&0&0&1&" + spriteText("Bare", "No+Image", "1", 0, 10, 10, "x") + "\r\n");
    s.f->sprites.at(1).paths.destroy();  // a sprite that never had a path list
    // Row 0 selects the sprite again before Add, which then starts its path list at Path 1.
    s.f->spr_List->setListIndex(0);
    s.f->Command7_Click();
    EXPECT_EQ(listItems(s.f->pathList), (std::vector<std::string>{"Path 1"}));
    EXPECT_EQ(savedPaths(s.saved()), (std::vector<std::string>{"Path+1 0 "}));
}

TEST(PathsPanel, MessagesWordForWord) {
    PanelSession none(pathsScript({"Path+1", "B"}));
    // With no sprite selected, Add's refusal is worded differently from those of Remove and Set As
    // Default.
    none.f->spr_List->setListIndex(-1);
    none.f->Command7_Click();
    none.f->Command8_Click();
    none.f->Command6_Click();
    EXPECT_EQ(none.answers.messages, (std::vector<QString>{"You must click a sprite", "There is no sprite selected!",
                                                           "There is no sprite selected!"}));

    // The only path: the message comes with or without a selected row.
    Paths one({"Path+1"});
    one.f->pathList->setListIndex(-1);
    one.f->Command8_Click();
    one.f->pathList->setListIndex(0);
    one.f->Command8_Click();
    EXPECT_EQ(one.answers.messages, (std::vector<QString>{"You can't delete the only path of the sprite!",
                                                          "You can't delete the only path of the sprite!"}));
    // The refused Remove leaves the path and its point at (1,1) in place.
    EXPECT_EQ(savedPaths(one.saved()), (std::vector<std::string>{"Path+1 1 (0,0)"}));

    // Two paths and no selection: nothing happens, without a word.
    Paths two({"Path+1", "B"});
    two.f->pathList->setListIndex(-1);
    two.f->Command8_Click();
    two.f->Command6_Click();
    EXPECT_TRUE(two.answers.messages.empty());
    EXPECT_EQ(savedPaths(two.saved()), (std::vector<std::string>{"Path+1 1 (0,0)", "B 2 (0,0)"}));
}

TEST(PathsPanel, PathCountOnTheSpritesTabFollowsAddAndRemove) {
    Paths s({"A", "B"});
    ASSERT_EQ(s.f->spr_PathCount->text(), "2");
    s.f->Command7->click();
    EXPECT_EQ(s.f->spr_PathCount->text(), "3");
    s.f->Command7->click();
    EXPECT_EQ(s.f->spr_PathCount->text(), "4");
    s.f->pathList->setListIndex(0);
    s.f->Command8->click();
    EXPECT_EQ(s.f->spr_PathCount->text(), "3");
    // Selected again, the sprite shows the paths it has.
    s.f->spr_List->setListIndex(-1);
    s.f->spr_List->setListIndex(0);
    EXPECT_EQ(s.f->spr_PathCount->text(), "3");
}

TEST(PathsPanel, RemoveTakesTheSelectedRow) {
    Paths s({"A", "Twin", "Twin"});
    s.f->pathList->setListIndex(2);
    // currentPath is the 1-based number of the selected row, so row 2 is path 3, whose one point
    // is at (3,3).
    EXPECT_EQ(s.f->currentPath, 3);
    EXPECT_EQ(listItems(s.f->pointList), (std::vector<std::string>{"1: (3,3)"}));
    s.f->Command8->click();
    EXPECT_EQ(s.f->pathList->listIndex(), -1);
    EXPECT_EQ(s.f->currentPath, 0);
    // The second Twin, at x 3, is gone and the first stays, so Remove goes by row and not by name.
    EXPECT_EQ(savedPaths(s.saved()), (std::vector<std::string>{"A 1 (0,0)", "Twin 2 (0,0)"}));
    EXPECT_TRUE(s.f->undoStack.empty());  // the panel's Remove stores no snapshot
}

TEST(PathsPanel, RemovingPath1MakesPath2TheDefaultAndATextSpriteKeepsItsStyle) {
    for (bool textSprite : {false, true}) {
        Paths s({"Path+1", "B", "C"}, textSprite);
        s.f->pathList->setListIndex(0);
        s.f->Command8_Click();
        // The style that was on the removed path 1 reappears on B's point, now that B is path 1; C
        // keeps plain effects.
        const std::string style = textSprite ? "(0,0)(99,S:14:255:True:False:True:False)" : "(0,0)";
        EXPECT_EQ(savedPaths(s.saved()), (std::vector<std::string>{"B 2 " + style, "C 3 (0,0)"}));
    }
}

TEST(PathsPanel, SetAsDefaultPathExchangesTheSelectedRowWithPath1) {
    struct Case {
        int row;
        std::vector<std::string> after;
        int currentPath;
    };
    // Row r swaps with row 0: row 2 gives C, B, Path+1, and row 0 changes nothing. The selection
    // stays on the same row, currentPath is r + 1, and the name box shows the name now in that
    // row.
    const std::vector<Case> cases = {
        {2, {"C 3 (0,0)", "B 2 (0,0)", "Path+1 1 (0,0)"}, 3},
        {1, {"B 2 (0,0)", "Path+1 1 (0,0)", "C 3 (0,0)"}, 2},
        {0, {"Path+1 1 (0,0)", "B 2 (0,0)", "C 3 (0,0)"}, 1},
    };
    for (const Case& c : cases) {
        Paths s({"Path+1", "B", "C"});
        s.f->pathList->setListIndex(c.row);
        s.f->Command6->click();
        EXPECT_EQ(savedPaths(s.saved()), c.after) << c.row;
        EXPECT_EQ(s.f->pathList->listIndex(), c.row);
        EXPECT_EQ(s.f->currentPath, c.currentPath);
        EXPECT_EQ(s.f->paths_Name->textStd(), listItems(s.f->pathList)[static_cast<std::size_t>(c.row)]);
    }
}

TEST(PathsPanel, SetAsDefaultActsOnTheSelectedRowWhereNamesRepeat) {
    Paths s({"Path+1", "Twin", "Twin"});
    s.f->pathList->setListIndex(2);
    s.f->Command6_Click();
    // The Twin at x 3 comes first and the old path 1 takes row 2. So current path 3 now lists the
    // point at (1,1).
    EXPECT_EQ(savedPaths(s.saved()), (std::vector<std::string>{"Twin 3 (0,0)", "Twin 2 (0,0)", "Path+1 1 (0,0)"}));
    EXPECT_EQ(s.f->currentPath, 3);
    EXPECT_EQ(listItems(s.f->pointList), (std::vector<std::string>{"1: (1,1)"}));
}

TEST(PathsPanel, ATextSpriteKeepsItsStyleOnPath1AfterSetAsDefault) {
    Paths s({"Path+1", "B", "C"}, true);
    s.f->pathList->setListIndex(1);
    s.f->Command6_Click();
    // The style stays at position 1 rather than moving with its path: B gains it and Path+1 loses
    // it.
    EXPECT_EQ(savedPaths(s.saved()), (std::vector<std::string>{"B 2 (0,0)(99,S:14:255:True:False:True:False)",
                                                                "Path+1 1 (0,0)", "C 3 (0,0)"}));
}

}  // namespace
