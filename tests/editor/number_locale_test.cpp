// Numbers through the editor window: whatever the user's locale, a speed of 2.5 stays 2.5 when
// it is shown, selected again, saved and read back.

#include "editor/shell/script_file.h"

#include "qt_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorSession;
using editor_test::readBytes;

// Two sprites, Slow at speed 2.5 and Fast at 0.125, plus an effect value of 1.5 on Fast's point.
// The text is in the exact form Save writes, because SaveAndLoadKeepFractions compares the saved
// file with it byte for byte.
const char* kScript =
    "\r\n[scrScript]&Speeds&|1&0&0&0&2&"
    "<Sprite>&Slow&No+Image&2.5&1&512&512&d&<Path>&1&0&Path+1&<Point>&(0,0)&0&0&False&1&2&&"
    "<Sprite>&Fast&No+Image&0.125&1&512&512&d&<Path>&1&0&Path+1&<Point>&(8,1.5)&0&0&False&3&4&&\r\n";

TEST(NumbersInTheEditor, SelectingSpritesKeepsFractionalSpeeds) {
    EditorSession s;
    editor::Form1* f = s.editor();
    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("speeds.scc", kScript).string()), 0);
    EXPECT_EQ(f->spr_Speed->text(), "2.5");
    EXPECT_DOUBLE_EQ(f->sprites.at(1).speed, 2.5);
    // List rows count from 0 and sprites.at counts from 1, so row 1 shows the sprite at 2, Fast.
    // Moving away and back must leave both stored speeds as they were loaded.
    f->spr_List->setListIndex(1);
    EXPECT_EQ(f->spr_Speed->text(), "0.125");
    f->spr_List->setListIndex(0);
    f->spr_List->setListIndex(1);
    EXPECT_DOUBLE_EQ(f->sprites.at(1).speed, 2.5);
    EXPECT_DOUBLE_EQ(f->sprites.at(2).speed, 0.125);
    EXPECT_DOUBLE_EQ(f->sprites.at(2).paths.at(1).points.at(1).effects.at(1).value.toDouble(), 1.5);
}

TEST(NumbersInTheEditor, TypedSpeedUsesThePoint) {
    EditorSession s;
    editor::Form1* f = s.editor();
    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("speeds.scc", kScript).string()), 0);
    f->theTab->setCurrentTab(1);
    f->spr_Speed->selectAll();
    QTest::keyClicks(f->spr_Speed, "3.75");
    EXPECT_DOUBLE_EQ(f->sprites.at(1).speed, 3.75);
    f->spr_Speed->selectAll();
    // The comma is not read as a decimal point. Reading stops at it, so "4,5" gives 4, just as
    // numericValue reads "2,5" as 2.
    QTest::keyClicks(f->spr_Speed, "4,5");
    EXPECT_DOUBLE_EQ(f->sprites.at(1).speed, 4);
}

TEST(NumbersInTheEditor, SaveAndLoadKeepFractions) {
    EditorSession s;
    editor::Form1* f = s.editor();
    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("speeds.scc", kScript).string()), 0);
    // With this name Save writes speeds.scc into the session folder, which the checks below read
    // back.
    f->scrFilename = "speeds.scc";
    f->theSave_Click();
    const std::string saved = readBytes(s.folder / "speeds.scc");
    EXPECT_NE(saved.find("&Slow&No+Image&2.5&"), std::string::npos) << saved;
    EXPECT_NE(saved.find("&Fast&No+Image&0.125&"), std::string::npos) << saved;
    EXPECT_NE(saved.find("&(8,1.5)&"), std::string::npos) << saved;
    EXPECT_EQ(saved, kScript);
}

}  // namespace
