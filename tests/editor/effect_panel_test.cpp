// The effect panel of a point, driven as a user drives it: an effect chosen in the list, texts
// typed into the boxes, the buttons clicked; what it stores is read back from the saved script.

#include "effects_session.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor_test::EffectsSession;

TEST(EffectPanel, OpensOnTheFirstNameOfTheSortedCatalogue) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(2);
    EXPECT_TRUE(f->effectPanelOpen());
    const std::vector<std::string> names = {
        "Animation", "Brighten Images", "Change Color", "Change Image", "Darken Images", "Delay",
        "Fade In", "Fade Out", "Flip Horizontally", "Flip Vertically", "Invisibility", "Play Sound",
        "Random Path", "Random Point", "Random X Coordinate", "Random Y Coordinate", "Rotation",
        "Scale Image", "Set Animation Direction", "Set Animation Position", "Set Color", "Speed Change",
        "Start Animation", "Stop Animation", "Switch Paths", "Trail", "Transparency", "Visibility",
        "X Offset", "Y Offset"};
    EXPECT_EQ(editor_test::listItems(f->effectList), names);
    EXPECT_EQ(f->effectList->listIndex(), 0);
    EXPECT_EQ(f->currentEffect, 16);
    EXPECT_EQ(f->effectName->text(), "Animation");
    EXPECT_EQ(f->effectParameter->text(), "Parameters");
    EXPECT_TRUE(f->launchAniEditor->isVisible());
    EXPECT_FALSE(f->ef_ColorChooser->isVisible());
    EXPECT_FALSE(f->ef_ParamFrame->isVisible());
    EXPECT_FALSE(f->effectUsed->isChecked());

    // A point made by Point Here carries Visibility with 0.
    s.choose("Visibility");
    EXPECT_EQ(f->currentEffect, 1);
    EXPECT_FALSE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "0");
    f->Command12_Click();
    EXPECT_FALSE(f->effectPanelOpen());
    f = s.openPanelOn(1);
    s.choose("Visibility");
    EXPECT_TRUE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "0");
}

TEST(EffectPanel, DelayAddedThenTypedAgain) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(1);
    s.choose("Delay");
    EXPECT_FALSE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "0");
    // Typing while the point lacks the effect stores nothing.
    s.type(f->effectParamText, "500");
    EXPECT_EQ(s.savedEffects(1), "(0,0)");
    s.click(f->Command9);
    EXPECT_TRUE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "500");
    EXPECT_EQ(s.savedEffects(1), "(0,0)(5,500)");
    // After Add every keystroke is stored at once.
    s.type(f->effectParamText, "750");
    EXPECT_EQ(s.savedEffects(1), "(0,0)(5,750)");
    s.click(f->Command9);
    EXPECT_EQ(s.savedEffects(1), "(0,0)(5,750)");
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(EffectPanel, ScaleImageOnAPointWithoutEffectsAddsOnlyThatEntry) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(2);
    s.choose("Scale Image");
    EXPECT_TRUE(f->ef_ParamFrame->isVisible());
    EXPECT_EQ(f->ef_Field[0]->text(), "Width Percent: ");
    EXPECT_EQ(f->ef_Field[1]->text(), "Height Percent: ");
    s.type(f->ef_FieldText[0], "150");
    s.type(f->ef_FieldText[1], "");
    EXPECT_EQ(s.savedEffects(2), "");
    s.click(f->Command9);
    EXPECT_EQ(s.savedEffects(2), "(7,S:150:0:0)");
    EXPECT_TRUE(f->effectUsed->isChecked());
    EXPECT_EQ(f->ef_FieldText[0]->text(), "150");
    EXPECT_EQ(f->ef_FieldText[1]->text(), "0");
    // A field typed after Add is stored at once.
    s.type(f->ef_FieldText[1], "75");
    EXPECT_EQ(s.savedEffects(2), "(7,S:150:75:0)");
}

TEST(EffectPanel, RemoveTakesTheEntryAway) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(3);
    s.choose("Delay");
    EXPECT_TRUE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "250");
    s.click(f->Command10);
    EXPECT_FALSE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "0");
    EXPECT_EQ(s.savedEffects(3), "(0,0)(7,S:1.5:60:0)(26,-32500)");
    // Removing what the point lacks changes nothing.
    s.click(f->Command10);
    EXPECT_EQ(s.savedEffects(3), "(0,0)(7,S:1.5:60:0)(26,-32500)");
}

TEST(EffectPanel, LabelsFollowTheChosenEntry) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(2);
    auto shown = [f] {
        std::string labels, boxes;
        for (QLabel* label : f->ef_Field) labels += label->isVisible() ? "L" : "-";
        for (forms::TextBox* box : f->ef_FieldText) boxes += box->isVisible() ? "B" : "-";
        return labels + " " + boxes;
    };
    s.choose("Change Color");
    EXPECT_EQ(shown(), "LLLL BBBB----");
    EXPECT_EQ(f->ef_Field[3]->text(), "Duration: ");
    s.choose("Trail");
    EXPECT_EQ(shown(), "LLL- BBB-----");
    s.choose("Start Animation");
    EXPECT_EQ(shown(), "LLL- BBB-BB--");
    s.choose("Set Animation Position");
    EXPECT_EQ(shown(), "LL-- BB------");
    s.choose("Delay");
    EXPECT_EQ(shown(), "---- --------");
    EXPECT_FALSE(f->ef_ParamFrame->isVisible());
    EXPECT_EQ(f->effectParameter->text(), "Interval");
    s.choose("Set Color");
    EXPECT_TRUE(f->ef_ColorChooser->isVisible());
    EXPECT_FALSE(f->launchAniEditor->isVisible());
}

TEST(EffectPanel, LookingAtEveryEntryChangesNothing) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(3);
    const std::string before = s.savedEffects(3);
    EXPECT_EQ(before, "(0,0)(5,250)(7,S:1.5:60:0)(26,-32500)");
    for (int i = 0; i < f->effectList->listCount(); ++i) s.choose(f->effectList->list(i).toStdString());
    s.choose("Scale Image");
    EXPECT_EQ(f->ef_FieldText[0]->text(), "1");
    EXPECT_EQ(f->ef_FieldText[1]->text(), "5");
    // A number of -32000 or less shows as missing, and showing it stores nothing.
    s.choose("Set Color");
    EXPECT_FALSE(f->effectUsed->isChecked());
    EXPECT_EQ(f->effectParamText->text(), "0");
    EXPECT_EQ(s.savedEffects(3), before);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(EffectPanel, RefusedValuesStoreNothingAndSaySo) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(3);
    const std::string before = s.savedEffects(3);
    const auto& messages = s.answers.messages;

    // After Add every change of the box is checked.
    s.choose("Delay");
    s.pasteRefused(f->effectParamText, "12ab");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(f->effectParamText->text(), "250");
    s.type(f->effectParamText, "-");  // a number being typed: no message
    EXPECT_EQ(messages.size(), 1u);
    s.pasteRefused(f->effectParamText, "40000000000");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(),
              "The value must be a number greater than -32000 and at most 2147483647, or a text beginning with \"S\".");
    // The refused text is said once and gone: the box shows the point's value, which "Add"
    // then stores unchanged.
    EXPECT_EQ(f->effectParamText->text(), "250");
    s.click(f->Command9);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(s.savedEffects(3), before);

    s.choose("Change Image");
    s.paste(f->effectParamText, "S:a,b");
    EXPECT_EQ(messages.size(), 2u);  // the point lacks the effect: nothing to check yet
    s.click(f->Command9);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.back(),
              "A screensaver script cannot carry this value: it holds \",\". Effect values cannot hold blanks, \"(\", "
              "\")\", \",\", \"&\", \"[\" or \"+\", nor be longer than 255 characters.");
    s.paste(f->effectParamText, "S:" + std::string(300, '1'));
    s.click(f->Command9);
    EXPECT_EQ(messages.size(), 4u);

    s.choose("Trail");
    s.type(f->ef_FieldText[0], "2x");
    s.click(f->Command9);
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages.back(), "Each field must be a whole number from -2147483648 to 2147483647.");
    EXPECT_EQ(s.savedEffects(3), before);
}

TEST(EffectPanel, ReplacingTheDocumentClosesThePanelAndNothingReachesTheNewOne) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(1);
    s.choose("Delay");
    f->NAS_Click();
    EXPECT_FALSE(f->effectPanelOpen());
    const auto before = f->sprites;
    // Even with a selection that names a point of the new document, the closed panel stores
    // nothing.
    f->currentSprite = 1;
    f->currentPath = 1;
    f->currentPoint = 1;
    f->effectParamText->setText(QString("42"));
    f->Command9_Click();
    f->Command10_Click();
    EXPECT_EQ(f->sprites, before);
}

TEST(EffectPanel, ASelectionThatNamesNoPointOpensNothing) {
    EffectsSession s;
    editor::Form1* f = s.editor();
    for (auto [sprite, path, point] : {std::array<int, 3>{1, 1, 9}, {1, 3, 1}, {2, 1, 1}, {0, 1, 1}, {1, 1, 0}}) {
        f->currentSprite = static_cast<std::int16_t>(sprite);
        f->currentPath = static_cast<std::int16_t>(path);
        f->currentPoint = static_cast<std::int16_t>(point);
        f->pointEffects_Click();
        EXPECT_FALSE(f->effectPanelOpen()) << sprite << "," << path << "," << point;
    }
}

}  // namespace

namespace {

TEST(EffectPanel, TheCanvasWaitsWhileThePanelIsOpenAndLeavingTheModeClosesIt) {
    EffectsSession s;
    editor::Form1* f = s.f;
    f->Command11_Click();  // "Edit Points"
    ASSERT_TRUE(f->updateTimer.isActive());
    s.openPanelOn(1);
    EXPECT_FALSE(f->updateTimer.isActive());
    // Over the middle of the 1024 x 768 canvas: 200 pixels left of and above its centre.
    EXPECT_EQ(f->effectFrame->pos(), QPoint(312, 184));
    s.click(f->Command12);  // "Done"
    EXPECT_FALSE(f->effectPanelOpen());
    EXPECT_TRUE(f->updateTimer.isActive());

    s.openPanelOn(1);
    s.choose("Delay");
    f->leavePointEditingMode();
    EXPECT_FALSE(f->effectPanelOpen());
    EXPECT_FALSE(f->updateTimer.isActive());
    // Nothing typed afterwards reaches a point.
    const auto before = f->sprites;
    s.select(1);
    f->effectParamText->setText(QString("42"));
    f->Command9_Click();
    EXPECT_EQ(f->sprites, before);
}

}  // namespace

namespace {

TEST(EffectPanel, SetColorTakesTheChosenColourAndACancelledDialogChangesNothing) {
    EffectsSession s;
    editor::Form1* f = s.openPanelOn(2);
    s.choose("Set Color");
    ASSERT_TRUE(f->ef_ColorChooser->isVisible());
    // Pure blue: red + 256 x green + 65536 x blue.
    s.answers.colorAnswers.push_back(16711680L);
    s.click(f->ef_ColorChooser);
    EXPECT_EQ(f->effectParamText->text(), "16711680");
    EXPECT_EQ(s.savedEffects(2), "");  // the point lacks the effect until Add
    s.click(f->Command9);
    EXPECT_EQ(s.savedEffects(2), "(26,16711680)");
    EXPECT_TRUE(f->effectUsed->isChecked());

    // The dialog starts from the point's colour; a new one is stored at once.
    s.answers.colorAnswers.push_back(255L);
    s.click(f->ef_ColorChooser);
    ASSERT_EQ(s.answers.colorPresets.size(), 2u);
    EXPECT_EQ(s.answers.colorPresets[1], 16711680L);
    EXPECT_EQ(s.savedEffects(2), "(26,255)");

    // Cancel: the box and the point keep what they had.
    s.click(f->ef_ColorChooser);
    EXPECT_EQ(f->effectParamText->text(), "255");
    EXPECT_EQ(s.savedEffects(2), "(26,255)");
}

}  // namespace

namespace {

// Once an edit ends, by Return or by leaving the box, a number box shows what the document
// holds; a refused key is said and its text is gone at once. Typed into the colour, size and
// speed boxes, the effect panel's value box and its field boxes.
TEST(PanelBoxes, ShowWhatTheDocumentHoldsOnceAnEditIsRefusedOrEnds) {
    struct Case {
        const char* name;
        std::function<forms::TextBox*(EffectsSession&)> open;  // the box, ready for typing
        std::string typed;
        std::string afterTyping;  // what the box shows before the edit ends
        std::string shown;        // and after
        std::function<std::string(EffectsSession&)> stored;
        std::string storedValue;
        std::size_t messages;
    };
    auto delay = [](EffectsSession& s) {
        s.openPanelOn(3);
        s.choose("Delay");  // the point holds 250
        return s.f->effectParamText;
    };
    auto delayValue = [](EffectsSession& s) { return s.savedEffects(3); };
    auto scaleField = [](EffectsSession& s) {
        s.openPanelOn(3);
        s.choose("Scale Image");  // S:1.5:60:0 shows the fields 1 and 5
        return s.f->ef_FieldText[1];
    };
    auto red = [](EffectsSession& s) { return std::to_string(s.f->bgRed); };
    const std::vector<Case> cases = {
        {"colour, letters", [](EffectsSession& s) { return s.f->dscr_Red; }, "abc", "abc", "0", red, "0", 0},
        {"colour, out of range", [](EffectsSession& s) { return s.f->dscr_Red; }, "300", "30", "30", red, "30", 1},
        {"image width, letters", [](EffectsSession& s) { return s.f->spr_ImageWidth; }, "wide", "wide", "0",
         [](EffectsSession& s) { return std::to_string(s.f->sprites.at(1).imageWidth); }, "0", 0},
        {"speed, letters", [](EffectsSession& s) { return s.f->spr_Speed; }, "fast", "fast", "0",
         [](EffectsSession& s) { return std::to_string(s.f->sprites.at(1).speed); }, std::to_string(0.0), 0},
        {"effect value, refused", delay, "0x", "0", "0", delayValue, "(0,0)(5,0)(7,S:1.5:60:0)(26,-32500)", 1},
        {"effect value, refused at once", delay, "x", "250", "250", delayValue,
         "(0,0)(5,250)(7,S:1.5:60:0)(26,-32500)", 1},
        {"effect value, unfinished", delay, "-", "-", "250", delayValue, "(0,0)(5,250)(7,S:1.5:60:0)(26,-32500)",
         0},
        {"effect value, fraction", delay, "500.0", "500.0", "500", delayValue,
         "(0,0)(5,500)(7,S:1.5:60:0)(26,-32500)", 0},
        {"effect field, emptied", scaleField, "", "", "0", delayValue, "(0,0)(5,250)(7,S:1:0:0)(26,-32500)", 0},
        {"effect field, refused", scaleField, "7y", "7", "7", delayValue, "(0,0)(5,250)(7,S:1:7:0)(26,-32500)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsSession s;
        forms::TextBox* box = c.open(s);
        s.type(box, c.typed);
        EXPECT_EQ(box->textStd(), c.afterTyping);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->textStd(), c.shown);
        EXPECT_EQ(s.answers.messages.size(), c.messages);
        EXPECT_EQ(c.stored(s), c.storedValue);
    }
}

}  // namespace
