// Text sprites: the word "Text" in the image box, the font check, the default style, and the
// font dialog that writes the style text.

#include "panel_session.h"

#include "editor/forms/font_color_dialog.h"
#include "editor/shell/effect_list.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using editor_test::PanelSession;
using editor_test::pathText;
using editor_test::pointText;
using editor_test::spriteText;

// A text sprite "Hello" in `font` with `style` ("" for none) on point 1 of path 1.
std::string textScript(const std::string& font, const std::string& style) {
    // Without a style the point keeps only "(0,0)", which is also the text Save writes back once a
    // style is removed.
    const std::string effects = style.empty() ? "(0,0)" : "(0,0)(99," + style + ")";
    // The sprite, path and point texts follow the script header in that order, nested as in a
    // saved script.
    return "\r\n[scrScript]&Show&|1&0&0&0&1&" + spriteText("Hello", "Text", "1", 1, 100, 20, font) +
           pathText("Path+1", 1) + pointText(effects, 5, 5) + "\r\n";
}

// The effects of the first point that Save writes.
std::string firstPointEffects(const std::string& saved) {
    // 8 is the length of "<Point>&", so start is the first character of the effects field, and the
    // field ends at the next '&'. Only the first point in the saved text is read.
    const auto start = saved.find("<Point>&") + 8;
    return saved.substr(start, saved.find('&', start) - start);
}

forms::FontChoice font(const char* name, double size, long color, bool bold, bool strike, bool italic,
                       bool underline) {
    forms::FontChoice f;
    f.name = name;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.strikethrough = strike;
    f.italic = italic;
    f.underline = underline;
    return f;
}

// Compares exactly the seven fields that font() sets.
bool same(const forms::FontChoice& a, const forms::FontChoice& b) {
    return a.name == b.name && a.size == b.size && a.color == b.color && a.bold == b.bold &&
           a.strikethrough == b.strikethrough && a.italic == b.italic && a.underline == b.underline;
}

TEST(TextSprites, FontDialogWritesTheFontAndTheStyleText) {
    struct Case {
        forms::FontChoice answer;
        std::string style;
    };
    // A style text is "S", then the size, the colour as a decimal number, and bold, strikethrough,
    // italic and underline as True or False. For example, 10.5, 255 and the last three flags set
    // give "S:10.5:255:False:True:True:True".
    const std::vector<Case> cases = {
        {font("Times New Roman", 10, 0, true, false, false, false), "S:10:0:True:False:False:False"},
        {font("Arial", 10.5, 255, false, true, true, true), "S:10.5:255:False:True:True:True"},
        {font("Arial", 72, 16777215, false, false, false, true), "S:72:16777215:False:False:False:True"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh session whose style is size 14, colour 255, bold and
        // italic.
        PanelSession s(textScript("Arial", "S:14:255:True:False:True:False"));
        ASSERT_FALSE(s.f->spr_ChooseFont->isHidden());
        s.answers.fontAnswers.push_back(c.answer);
        s.f->spr_ChooseFont->click();
        // The dialog was preset from the style and the sprite's font.
        ASSERT_EQ(s.answers.fontPresets.size(), 1u);
        // The preset takes its size, colour and flags from "S:14:255:True:False:True:False" and
        // its name from the sprite's font, "Arial".
        EXPECT_TRUE(same(s.answers.fontPresets[0], font("Arial", 14, 255, true, false, true, false)));
        // The chosen face name goes into the description box, which holds the font of a text
        // sprite.
        EXPECT_EQ(s.f->spr_Description->text(), c.answer.name);
        const std::string saved = s.saved();
        EXPECT_EQ(firstPointEffects(saved), "(0,0)(99," + c.style + ")");
        // In the saved script the sprite's font is the field just before its first path, with
        // spaces written as '+'. "Times New Roman" thus appears as "&Times+New+Roman&<Path>".
        EXPECT_NE(saved.find("&" + QString(c.answer.name).replace(' ', '+').toStdString() + "&<Path>"), std::string::npos);
    }
}

TEST(TextSprites, CancelledFontDialogChangesNothing) {
    PanelSession s(textScript("Arial", "S:14:255:True:False:True:False"));
    const std::string before = s.saved();
    // No font answer is queued, so the dialog comes back cancelled. The recorded preset still
    // shows that it opened.
    s.f->spr_ChooseFont_Click();
    EXPECT_EQ(s.answers.fontPresets.size(), 1u);
    EXPECT_EQ(s.saved(), before);
}

TEST(TextSprites, WithoutAStyleTheDialogStartsFromItsLastChoiceAndCreatesOne) {
    PanelSession s(textScript("Arial", "S:14:255:True:False:True:False"));
    s.answers.fontAnswers.push_back(font("Arial", 20, 65280, false, false, true, false));
    s.f->spr_ChooseFont_Click();
    // The style entry is removed behind the panel's back; the dialog keeps its last answer.
    editor::Module1::removeEffect(s.f->sprites.at(1).paths.at(1).points.at(1).effects, 99);
    s.answers.fontAnswers.push_back(font("Arial", 21, 65280, false, false, true, false));
    s.f->spr_ChooseFont_Click();
    ASSERT_EQ(s.answers.fontPresets.size(), 2u);
    // The second preset is the first answer, size 20, rather than the removed style or a default.
    EXPECT_TRUE(same(s.answers.fontPresets[1], font("Arial", 20, 65280, false, false, true, false)));
    // A new style entry is made from the second answer, size 21.
    EXPECT_EQ(firstPointEffects(s.saved()), "(0,0)(99,S:21:65280:False:False:True:False)");
}

TEST(TextSprites, FontDialogWithoutASelectedSpriteSaysSo) {
    PanelSession s(textScript("Arial", ""));
    // Index -1 deselects the list, so the click finds no current sprite.
    s.f->spr_List->setListIndex(-1);
    s.f->spr_ChooseFont_Click();
    EXPECT_EQ(s.answers.messages, (std::vector<QString>{"There is no sprite selected!"}));
    // No preset was recorded, so the dialog never opened.
    EXPECT_TRUE(s.answers.fontPresets.empty());
}

TEST(TextSprites, TwoStyleEntriesOnlyTheFirstChanges) {
    // The ")(99," inside the argument closes the first entry and opens a second one, so the point
    // holds two effect-99 entries.
    PanelSession s(textScript("Arial", "S:14:255:True:False:True:False)(99,S:9:0:False:False:False:False"));
    s.answers.fontAnswers.push_back(font("Arial", 11, 0, false, false, false, false));
    s.f->spr_ChooseFont_Click();
    // Only the first 99 entry takes the answer; the size-9 entry after it stays as it was.
    EXPECT_EQ(firstPointEffects(s.saved()),
              "(0,0)(99,S:11:0:False:False:False:False)(99,S:9:0:False:False:False:False)");
}

TEST(TextSprites, TypingTextMakesATextSpriteWithTheDefaultStyle) {
    for (const char* typed : {"text", "TEXT", "tExT", "Text"}) {
        // The sprite starts with image "No+Image" and no style, so any style can come only from
        // the typed word.
        PanelSession s("\r\n[scrScript]&Show&|1&0&0&0&1&" + spriteText("Hello", "No+Image", "1", 1, 100, 20, "Arial") +
                       pathText("Path+1", 1) + pointText("(0,0)", 5, 5) + "\r\n");
        s.f->spr_Image->setText(std::string(typed));
        EXPECT_EQ(s.f->spr_Image->textStd(), "Text") << typed;
        EXPECT_EQ(s.f->Label6->text(), "Text:");
        EXPECT_EQ(s.f->Label7->text(), "Font:");
        EXPECT_FALSE(s.f->spr_ChooseFont->isHidden());
        // The default style is size 12, colour 0 and all four flags False.
        EXPECT_EQ(firstPointEffects(s.saved()), "(0,0)(99,S:12:0:False:False:False:False)") << typed;
        // Any other image takes the style away again.
        s.f->spr_Image->setText(std::string("Tex"));
        EXPECT_EQ(firstPointEffects(s.saved()), "(0,0)");
        EXPECT_EQ(s.f->Label6->text(), "Name:");
        EXPECT_TRUE(s.f->spr_ChooseFont->isHidden());
    }
}

TEST(TextSprites, AFontThatIsNotInstalledBecomesTimesNewRomanAndTheSpriteKeepsAStyle) {
    for (const char* typed : {"Text", "text"}) {
        PanelSession s("\r\n[scrScript]&Show&|1&0&0&0&1&" +
                       spriteText("Hello", "No+Image", "1", 1, 100, 20, "No+Such+Font+Anywhere") +
                       pathText("Path+1", 1) + pointText("(0,0)", 5, 5) + "\r\n");
        s.f->spr_Image->setText(std::string(typed));
        // The font field "No+Such+Font+Anywhere" is read with '+' as space. Because no such font
        // is installed, it is replaced without a message.
        EXPECT_EQ(s.f->spr_Description->textStd(), "Times New Roman") << typed;
        EXPECT_EQ(s.f->sprites.at(1).description, "Times New Roman");
        EXPECT_EQ(firstPointEffects(s.saved()), "(0,0)(99,S:12:0:False:False:False:False)") << typed;
        EXPECT_TRUE(s.answers.messages.empty());
    }
}

}  // namespace

namespace {

TEST(FontColorDialog, OpensWithThePresetAndGivesItBackUnchanged) {
    editor_test::qtApp();
    // "Times New Roman" is served by a stand-in face; the name stays as it was asked for.
    for (const char* name : {"Times New Roman", "Liberation Sans"}) {
        const forms::FontChoice preset = font(name, 14, 255, true, true, false, true);
        forms::FontColorDialog dialog(nullptr, preset);
        // choice(), read right after construction, must match the preset field by field, with the
        // name exactly as it was given.
        EXPECT_TRUE(same(dialog.choice(), preset)) << name << " gave " << dialog.choice().name.toStdString();
    }
    // A fractional size and italic alone: a rounded size or mixed-up flags would both show up
    // here.
    const forms::FontChoice plain = font("Liberation Serif", 10.5, 16711680, false, false, true, false);
    forms::FontColorDialog dialog(nullptr, plain);
    EXPECT_TRUE(same(dialog.choice(), plain)) << dialog.choice().size << " " << dialog.choice().name.toStdString() << " " << dialog.choice().italic;
}

}  // namespace

namespace {

// Esc anywhere in the font dialog answers as Cancel does: the whole window closes, refused.
TEST(FontColorDialog, EscInsideTheFontChooserCancelsTheWholeDialog) {
    editor_test::qtApp();
    // The three focus places are the face list, the chooser's last line edit (taken as the size
    // box), and the chooser widget itself.
    const std::pair<const char*, std::function<QWidget*(QFontDialog*)>> places[] = {
        {"face list", [](QFontDialog* chooser) { return chooser->findChild<QListView*>(); }},
        {"size box", [](QFontDialog* chooser) { return static_cast<QWidget*>(chooser->findChildren<QLineEdit*>().last()); }},
        {"font chooser itself", [](QFontDialog* chooser) { return static_cast<QWidget*>(chooser); }},
    };
    for (const auto& [name, find] : places) {
        forms::FontColorDialog dialog(nullptr, font("Liberation Serif", 12, 0, false, false, false, false));
        dialog.show();
        // Waits until the window is exposed so that focus and key events reach its children.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The QFontDialog is found as a child of FontColorDialog, inside the same window.
        auto* chooser = dialog.findChild<QFontDialog*>();
        ASSERT_TRUE(chooser) << name;
        QWidget* target = find(chooser);
        ASSERT_TRUE(target) << name;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Both checks together show that the outer dialog closed as refused, not just that the
        // inner chooser went away.
        EXPECT_FALSE(dialog.isVisible()) << name;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << name;
    }
}

}  // namespace
