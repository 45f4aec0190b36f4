// The document views of the editor window and the property handlers that loading relies on.

#include "editor/shell/effect_list.h"

#include "qt_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorSession;
using editor_test::listItems;

// Three sprites. Alpha has the path "Path+1" with three points and the path "Side"; Beta has one
// path "Only" with two points; Words is a text sprite whose first point has style effect 99. Names
// write spaces as '+', so "Path+1" shows as "Path 1". The header numbers 1, 2, 3 end up as red 1,
// blue 2 and green 3, as the first test checks.
const char* kThree =
    "\r\n[scrScript]&Three&|1&1&2&3&3&"
    "<Sprite>&Alpha&C:\\a.png&1.5&2&40&30&First&"
    "<Path>&3&0&Path+1&"
    "<Point>&(0,0)&0&100&False&10&20&&"
    "<Point>&&0&100&False&-5&0&&"
    "<Point>&&0&100&False&120&45&&"
    "<Path>&1&0&Side&"
    "<Point>&(0,0)&0&100&False&7&8&&"
    "<Sprite>&Beta&No+Image&4&1&512&512&Second&"
    "<Path>&2&0&Only&"
    "<Point>&(0,0)&0&100&False&1&1&&"
    "<Point>&&0&100&False&2&2&&"
    "<Sprite>&Words&Text&2&1&100&20&Times+New+Roman&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)(99,S:14:255:True:False:True:False)&0&100&False&200&300&&\r\n";

// Each test gets a fresh editor with kThree loaded. A load that returns anything other than 0 is
// reported, but the test goes on.
struct Loaded : EditorSession {
    Loaded() {
        f = editor();
        EXPECT_EQ(f->loadAnimatedScreensaver(script("three.scc", kThree).string()), 0);
    }
    editor::Form1* f = nullptr;
};

TEST(DocumentViews, AfterALoadTheListsAndBoxesShowTheFirstSpriteAndPath) {
    Loaded s;
    editor::Form1* f = s.f;
    EXPECT_EQ(listItems(f->spr_List), (std::vector<std::string>{"Alpha", "Beta", "Words"}));
    // List indices are 0-based while sprite and path numbers are 1-based, so listIndex 0 goes with
    // currentSprite 1.
    EXPECT_EQ(f->spr_List->listIndex(), 0);
    EXPECT_EQ(f->currentSprite, 1);
    EXPECT_EQ(f->currentPath, 1);
    EXPECT_EQ(f->Label6->text(), "Name:");
    EXPECT_EQ(f->Label7->text(), "Description:");
    EXPECT_TRUE(f->spr_ChooseFont->isHidden());
    const std::vector<std::pair<forms::TextBox*, std::string>> boxes = {
        {f->spr_Name, "Alpha"}, {f->spr_Description, "First"}, {f->spr_Speed, "1.5"}, {f->spr_PathCount, "2"},
        {f->spr_Image, "C:\\a.png"}, {f->spr_ImageWidth, "40"}, {f->spr_ImageHeight, "30"}, {f->spr_ID, "0"},
        {f->dscr_Name, "Three"}, {f->dscr_Description, ""}, {f->dscr_Red, "1"}, {f->dscr_Blue, "2"},
        {f->dscr_Green, "3"}, {f->paths_Name, "Path 1"},
    };
    for (const auto& [box, text] : boxes) EXPECT_EQ(box->textStd(), text) << box->objectName().toStdString() << text;
    // The value is red + 256 × green + 65536 × blue: 1 + 768 + 131072 = 131841.
    EXPECT_EQ(f->colorDisplayValue(), 1 + 256 * 3 + 65536 * 2);
    EXPECT_EQ(listItems(f->pathList), (std::vector<std::string>{"Path 1", "Side"}));
    EXPECT_EQ(f->pathList->listIndex(), 0);
    // Each point entry reads "index: (x,y)" with a 1-based index, taken from the last two numbers
    // of each point in the script.
    EXPECT_EQ(listItems(f->pointList), (std::vector<std::string>{"1: (10,20)", "2: (-5,0)", "3: (120,45)"}));
    EXPECT_TRUE(f->spr_Name->isReadOnly());
    EXPECT_TRUE(f->spr_PathCount->isReadOnly());
    EXPECT_TRUE(f->spr_ID->isHidden());
}

TEST(DocumentViews, RefillingTheSpriteListClearsTheSelection) {
    Loaded s;
    editor::Form1* f = s.f;
    // true refills the list from scratch and clears the selection: currentSprite becomes -1,
    // currentPath 0, and the path and point views are emptied.
    f->updateSpriteList(true);
    EXPECT_EQ(listItems(f->spr_List), (std::vector<std::string>{"Alpha", "Beta", "Words"}));
    EXPECT_EQ(f->spr_List->listIndex(), -1);
    EXPECT_EQ(f->currentSprite, -1);
    EXPECT_EQ(f->currentPath, 0);
    EXPECT_EQ(f->pathList->listCount(), 0);
    EXPECT_EQ(f->pointList->listCount(), 0);
    EXPECT_EQ(f->paths_Name->textStd(), "");
}

TEST(DocumentViews, ShowingTheSecondSpriteLeavesThePointListAlone) {
    Loaded s;
    editor::Form1* f = s.f;
    f->spr_List->clearList();
    f->updateSpriteList(true);
    // With onClick removed, setListIndex changes the selection without the handler refreshing the
    // other views.
    f->spr_List->onClick = nullptr;  // select without the click handler
    f->spr_List->setListIndex(1);
    // The point list is first emptied and then given only "marker", so any refill of it by the
    // next call would show.
    f->updatePathStuff(false);  // point list cleared: no path selected
    f->pointList->addItem(std::string("marker"));
    f->updateSpriteList(false);
    EXPECT_EQ(f->currentSprite, 2);
    EXPECT_EQ(f->spr_Name->textStd(), "Beta");
    EXPECT_EQ(f->spr_Speed->textStd(), "4");
    EXPECT_EQ(listItems(f->pathList), (std::vector<std::string>{"Only"}));
    // The path list is filled, but no path in it is selected.
    EXPECT_EQ(f->pathList->listIndex(), -1);
    EXPECT_EQ(listItems(f->pointList), (std::vector<std::string>{"marker"}));
}

TEST(DocumentViews, ClickingASpriteAndAPath) {
    Loaded s;
    editor::Form1* f = s.f;
    f->theTab->setCurrentTab(1);
    QTest::mouseClick(f->spr_List->viewport(), Qt::LeftButton, {},
                      f->spr_List->visualItemRect(f->spr_List->item(1)).center());
    EXPECT_EQ(f->currentSprite, 2);
    // Clicking a sprite selects no path: currentPath is 0, and both the path name box and the
    // point list are empty.
    EXPECT_EQ(f->currentPath, 0);
    EXPECT_EQ(f->paths_Name->textStd(), "");
    EXPECT_EQ(f->pointList->listCount(), 0);
    f->theTab->setCurrentTab(2);
    QTest::mouseClick(f->pathList->viewport(), Qt::LeftButton, {},
                      f->pathList->visualItemRect(f->pathList->item(0)).center());
    EXPECT_EQ(f->currentPath, 1);
    EXPECT_EQ(f->paths_Name->textStd(), "Only");
    EXPECT_EQ(listItems(f->pointList), (std::vector<std::string>{"1: (1,1)", "2: (2,2)"}));
}

TEST(DocumentViews, ATextSpriteSwitchesTheCaptionsAndShowsTheFontButton) {
    Loaded s;
    editor::Form1* f = s.f;
    // setListIndex runs the list's onClick handler, which shows sprite 3, Words.
    f->spr_List->setListIndex(2);
    EXPECT_EQ(f->Label6->text(), "Text:");
    EXPECT_EQ(f->Label7->text(), "Font:");
    EXPECT_FALSE(f->spr_ChooseFont->isHidden());
    // The script's "Times+New+Roman" is shown with spaces.
    EXPECT_EQ(f->spr_Description->textStd(), "Times New Roman");
    // Its style is kept as it was.
    EXPECT_EQ(editor::Module1::getEffectParam(99, f->sprites.at(3).paths.at(1).points.at(1).effects, true).text,
              "S:14:255:True:False:True:False");
    f->spr_List->setListIndex(0);
    EXPECT_EQ(f->Label6->text(), "Name:");
    EXPECT_TRUE(f->spr_ChooseFont->isHidden());
}

TEST(DocumentViews, PathViewWithoutASpriteAndLookUps) {
    Loaded s;
    editor::Form1* f = s.f;
    // currentSprite 0 means no sprite. updatePathStuff(false) then only clears the path views,
    // while findPath and updatePathStuff(true) throw forms::RuntimeError.
    f->currentSprite = 0;
    f->updatePathStuff(false);
    EXPECT_EQ(f->currentPath, 0);
    EXPECT_EQ(f->paths_Name->textStd(), "");
    EXPECT_EQ(f->pointList->listCount(), 0);
    EXPECT_THROW(f->findPath("Path 1"), forms::RuntimeError);
    EXPECT_THROW(f->updatePathStuff(true), forms::RuntimeError);

    // Both look-ups compare names case-sensitively and return a 1-based position, or 0 when
    // nothing matches, including for an empty name.
    EXPECT_EQ(f->findSprite("Beta"), 2);
    EXPECT_EQ(f->findSprite("beta"), 0);
    EXPECT_EQ(f->findSprite(""), 0);
    f->currentSprite = 1;
    EXPECT_EQ(f->findPath("Side"), 2);
    EXPECT_EQ(f->findPath("side"), 0);
}

TEST(DetailsPanel, ColourBoxesStoreTheLeadingNumberRoundedToSixteenBits) {
    Loaded s;
    editor::Form1* f = s.f;
    struct Case {
        forms::TextBox* box;
        std::string text;
        std::int16_t* field;
        int value;
    };
    // Each box stores its text's leading number, 0 when it has none, halves to the even neighbour.
    const std::vector<Case> cases = {
        {f->dscr_Red, "12.5", &f->bgRed, 12},   {f->dscr_Red, "13.5", &f->bgRed, 14},
        {f->dscr_Green, "7x", &f->bgGreen, 7},  {f->dscr_Green, "", &f->bgGreen, 0},
        {f->dscr_Green, "green", &f->bgGreen, 0}, {f->dscr_Blue, " 3 0", &f->bgBlue, 30},
        {f->dscr_Green, "200", &f->bgGreen, 200}, {f->dscr_Red, "10", &f->bgRed, 10},
    };
    // Spaces inside the digits are skipped, so " 3 0" stores 30, while "7x" stops at the 'x' and
    // stores 7.
    for (const auto& c : cases) {
        c.box->setText(c.text);
        EXPECT_EQ(*c.field, c.value) << "\"" << c.text << "\"";
    }
    // After the cases red is 10, green 200 and blue 30: 10 + 51200 + 1966080 = 2017290.
    EXPECT_EQ(f->colorDisplayValue(), 10 + 256 * 200 + 65536 * 30);
    // Cleared by the user, the box stores 0.
    f->dscr_Green->selectAll();
    // Delete on a fully selected box empties it, so green becomes 0 and drops out of the colour
    // value.
    QTest::keyClick(f->dscr_Green, Qt::Key_Delete);
    EXPECT_EQ(f->bgGreen, 0);
    EXPECT_EQ(f->colorDisplayValue(), 10 + 65536 * 30);
    // A number outside 0 to 255 is refused with a message and the box shows the stored value
    // again; typed, each key that goes past the range is taken back.
    EXPECT_NO_THROW(f->dscr_Blue->setText(std::string("70000")));
    EXPECT_EQ(f->bgBlue, 30);
    EXPECT_EQ(f->dscr_Blue->textStd(), "30");
    f->dscr_Red->selectAll();
    // Typing "99999": the third, fourth and fifth digits each push the value past 255 and are
    // taken back, leaving "99". Together with the refused setText, that makes four messages.
    QTest::keyClicks(f->dscr_Red, "99999");
    EXPECT_EQ(f->bgRed, 99);
    EXPECT_EQ(f->dscr_Red->textStd(), "99");
    EXPECT_EQ(s.answers.messages, std::vector<QString>(4, "Please enter a number from 0 to 255."));
    f->dscr_Red->setText(std::string("10"));
    f->dscr_Name->setText(std::string("Renamed"));
    // The description box of the details panel feeds scrMusic, here set to a music file path.
    f->dscr_Description->setText(std::string("C:\\m\\a.mp3"));
    EXPECT_EQ(f->scrName, "Renamed");
    EXPECT_EQ(f->scrMusic, "C:\\m\\a.mp3");
}

TEST(SpriteProperties, BoxesStoreIntoTheSelectedSprite) {
    Loaded s;
    editor::Form1* f = s.f;
    struct Case {
        forms::TextBox* box;
        std::string text;
        std::function<double()> stored;
        double value;
    };
    // a is sprite 1, the sprite the load selected, so every box below writes into it.
    auto& a = f->sprites.at(1);
    const std::vector<Case> cases = {
        {f->spr_Speed, "2.5", [&] { return a.speed; }, 2.5},
        {f->spr_Speed, "fast", [&] { return a.speed; }, 0},
        {f->spr_ImageHeight, "99.5", [&] { return a.imageHeight; }, 100},
        {f->spr_ImageHeight, "100.5", [&] { return a.imageHeight; }, 100},
        {f->spr_ImageHeight, "7.25", [&] { return a.imageHeight; }, 7},
        {f->spr_ImageWidth, "640", [&] { return a.imageWidth; }, 640},
        {f->spr_ImageWidth, "", [&] { return a.imageWidth; }, 0},
    };
    // Image sizes round halves to the even neighbour, so 99.5 and 100.5 both give 100, while speed
    // keeps its fraction. Text with no number stores 0.
    for (const auto& c : cases) {
        c.box->setText(c.text);
        EXPECT_DOUBLE_EQ(c.stored(), c.value) << c.text;
    }
    f->spr_Description->setText(std::string("Changed"));
    f->spr_Image->setText(std::string("C:\\b.png"));
    EXPECT_EQ(a.description, "Changed");
    EXPECT_EQ(a.image, "C:\\b.png");
    // Sprite 2 keeps its description, so only the selected sprite changed.
    EXPECT_EQ(f->sprites.at(2).description, "Second");
}

TEST(SpriteProperties, WithNoSpriteSelectedNoSpriteChanges) {
    Loaded s;
    editor::Form1* f = s.f;
    const editor::SpriteList before = f->sprites;
    // Refilling with true clears the selection, so the box edits below have no sprite to write
    // into.
    f->updateSpriteList(true);
    f->spr_Speed->setText(std::string("9"));
    f->spr_Description->setText(std::string("nobody"));
    f->spr_ImageWidth->setText(std::string("1"));
    f->spr_Image->setText(std::string("x.png"));
    // Sprites 1 to 3 are compared one by one; slot 0 is not checked.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(f->sprites.at(i), before.at(i)) << i;
}

TEST(TextSprites, TheWordTextInAnyCaseMakesATextSpriteWithTheDefaultStyle) {
    for (const char* typed : {"text", "TEXT", "tExT", "Text"}) {
        // Every failure inside the loop is tagged with the word that was typed.
        SCOPED_TRACE(typed);
        Loaded s;
        editor::Form1* f = s.f;
        // Index 1 is Beta, with image "No+Image" and no style entry.
        f->spr_List->setListIndex(1);  // Beta, no style yet
        f->spr_Description->setText(std::string("Liberation Sans"));
        f->theTab->setCurrentTab(1);
        f->spr_Image->selectAll();
        // keyClicks types one letter at a time, so the box passes through "t", "te" and "tex"
        // before the word is complete.
        QTest::keyClicks(f->spr_Image, typed);
        EXPECT_EQ(f->spr_Image->textStd(), "Text");
        EXPECT_EQ(f->sprites.at(2).image, "Text");
        EXPECT_EQ(f->spr_List->listIndex(), 1);
        EXPECT_EQ(f->Label6->text(), "Text:");
        EXPECT_FALSE(f->spr_ChooseFont->isHidden());
        const auto& fx = f->sprites.at(2).paths.at(1).points.at(1).effects;
        EXPECT_EQ(editor::Module1::getEffectParam(99, fx, true).text, "S:12:0:False:False:False:False");
        // The new style sits at position 2, after the existing "(0,0)" entry at position 1.
        EXPECT_EQ(editor::Module1::findEffect(99, fx), 2);
    }
}

TEST(TextSprites, AFontThatIsNotInstalledBecomesTimesNewRoman) {
    Loaded s;
    editor::Form1* f = s.f;
    f->spr_List->setListIndex(1);
    f->spr_Description->setText(std::string("No Such Font Anywhere"));
    // Turning a sprite with a missing font into a text sprite both replaces the font and adds the
    // style.
    f->spr_Image->setText(std::string("Text"));
    EXPECT_EQ(f->sprites.at(2).description, "Times New Roman");
    EXPECT_EQ(f->spr_Description->textStd(), "Times New Roman");
    // The sprite is a text sprite with the default style all the same.
    EXPECT_EQ(editor::Module1::getEffectParam(99, f->sprites.at(2).paths.at(1).points.at(1).effects, true).text,
              "S:12:0:False:False:False:False");

    // In another letter case the inner run replaces the font and the outer one stores the style.
    f->spr_Image->setText(std::string("C:\\b.png"));
    f->spr_Description->setText(std::string("No Such Font Anywhere"));
    f->spr_Image->setText(std::string("text"));
    EXPECT_EQ(f->sprites.at(2).description, "Times New Roman");
    EXPECT_EQ(editor::Module1::getEffectParam(99, f->sprites.at(2).paths.at(1).points.at(1).effects, true).text,
              "S:12:0:False:False:False:False");
}

TEST(TextSprites, EditingTheImageAwayRemovesTheStyle) {
    Loaded s;
    editor::Form1* f = s.f;
    f->spr_List->setListIndex(2);  // Words, styled
    f->theTab->setCurrentTab(1);
    // end(false) moves the cursor to the end without selecting, so Backspace removes only the
    // final "t".
    f->spr_Image->end(false);
    QTest::keyClick(f->spr_Image, Qt::Key_Backspace);
    EXPECT_EQ(f->sprites.at(3).image, "Tex");
    EXPECT_EQ(f->Label6->text(), "Name:");
    EXPECT_TRUE(f->spr_ChooseFont->isHidden());
    // findEffect returns -999 here, with no effect 99 left on the point.
    EXPECT_EQ(editor::Module1::findEffect(99, f->sprites.at(3).paths.at(1).points.at(1).effects), -999);
    EXPECT_EQ(f->sprites.at(3).name, "Words");
    EXPECT_EQ(f->sprites.at(3).description, "Times New Roman");
    // Typing the "t" back makes "Text" again, with a new default style in place of the old size-14
    // one.
    QTest::keyClicks(f->spr_Image, "t");
    EXPECT_EQ(editor::Module1::getEffectParam(99, f->sprites.at(3).paths.at(1).points.at(1).effects, true).text,
              "S:12:0:False:False:False:False");
}

TEST(TextSprites, LoadingATextSpriteWithAMissingFontReplacesItWhenItIsShown) {
    EditorSession s;
    // The text sprite is the first one, which the load selects.
    editor::Form1* f = s.editor();
    // The style from the script survives the load unchanged; only the missing "Gone+Font" is
    // replaced.
    const std::string words =
        "<Sprite>&Words&Text&2&1&100&20&Gone+Font&<Path>&1&0&Path+1&"
        "<Point>&(0,0)(99,S:14:255:True:False:True:False)&0&100&False&200&300&&";
    const std::string only = "\r\n[scrScript]&One&|1&0&0&0&1&" + words + "\r\n";
    ASSERT_EQ(f->loadAnimatedScreensaver(s.script("w.scc", only).string()), 0);
    EXPECT_EQ(f->sprites.at(1).description, "Times New Roman");
    EXPECT_EQ(editor::Module1::getEffectParam(99, f->sprites.at(1).paths.at(1).points.at(1).effects, true).text,
              "S:14:255:True:False:True:False");
    // The "Font:" caption shows that the loaded first sprite is displayed as a text sprite.
    EXPECT_EQ(f->Label7->text(), "Font:");
}

}  // namespace
