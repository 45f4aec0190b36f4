// Text sprites: the word "Text" in the image box makes a sprite show its name as text in the
// font its description names, with a style kept as effect 99 on point 1 of path 1. The font
// "..." edits the font, size, colour and styles.

#include "editor/shell/effect_list.h"
#include "editor/shell/form1.h"
#include "editor/shell/text_style.h"

#include "editor/forms/font_check.h"
#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace editor {

namespace {

// A flag field of a style: "True" or "False", or a number that is true unless 0; anything else
// is false.
bool styleFlag(const std::string& field) {
    bool flag = false;
    forms::resumeNext([&] { flag = forms::strictBool(field); });
    return flag;
}

// A font size as a single-precision number in its shortest decimal text: 12, 10.5.
std::string sizeText(double size) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(size));
    return std::string(buffer, result.ptr);
}

}  // namespace

void Form1::applyTextSpriteRule() {
    const int a = spr_List->listIndex();
    if (spr_Image->text().toUpper() != "TEXT") {
        Label6->setText("Name:");
        Label7->setText("Description:");
        spr_ChooseFont->hide();
        Module1::removeEffect(sprites.at(currentSprite).paths.at(1).points.at(1).effects, kTextStyleEffect);
        return;
    }

    const int b = spr_List->listIndex();
    try {
        spr_Image->setText(std::string(kTextSpriteImage));
        updateSpriteList(true);
        spr_List->setListIndex(a);
        spr_ChooseFont->show();
        // Font check: a label refuses a font that is not installed.
        const std::string font = sprites.at(selectedSprite()).description;
        forms::requireInstalledFont(font);
        fontTester->setFont(QFont(qs(font)));
    } catch (const forms::RuntimeError& e) {
        if (e.kind() != forms::ErrorKind::InvalidProperty) throw;
        sprites.at(selectedSprite()).description = "Times New Roman";
        updateSpriteList(true);
        spr_List->setListIndex(b);
    }
    // A text sprite always has a style, also after its font was replaced.
    EffectList& effects = sprites.at(currentSprite).paths.at(1).points.at(1).effects;
    if (Module1::getEffectParam(kTextStyleEffect, effects, true).text != Module1::kNoText) return;
    Module1::setEffectText(kTextStyleEffect, kDefaultTextStyle, effects);
}

void Form1::spr_ChooseFont_Click() {
    const std::int16_t k = selectedSprite();
    if (k == 0) {
        showMessage("There is no sprite selected!");
        return;
    }

    // The dialog starts from the sprite's style; without one, from its own last choice.
    const std::string s = textStyleOf(sprites.at(k));
    if (s != Module1::kNoText) {
        forms::DocList<std::string> fields;
        fields.redim(static_cast<std::size_t>(std::count(s.begin(), s.end(), ':')) + 1);
        parseArbitrary(s, fields, ":");
        auto field = [&fields](int i) { return i <= fields.count() ? fields.at(i) : std::string(); };
        forms::resumeNext([&] { dlg3.font.size = static_cast<float>(forms::numericValue(field(2))); });
        forms::resumeNext([&] { dlg3.font.color = std::lround(forms::numericValue(field(3))); });
        dlg3.font.bold = styleFlag(field(4));
        dlg3.font.strikethrough = styleFlag(field(5));
        dlg3.font.italic = styleFlag(field(6));
        dlg3.font.underline = styleFlag(field(7));
    }
    dlg3.font.name = qs(sprites.at(k).description);

    // A cancelled dialog changes nothing.
    if (!dlg3.showFont(services, this)) return;

    const std::int16_t chosen = selectedSprite();
    const std::string fontName = forms::bytesFromText(dlg3.font.name);
    sprites.at(chosen).description = fontName;
    spr_Description->setText(fontName);

    const forms::FontChoice& f = dlg3.font;
    const std::string style = "S:" + sizeText(f.size) + ":" + forms::formatInteger(f.color) + ":" +
                              forms::formatBool(f.bold) + ":" + forms::formatBool(f.strikethrough) + ":" +
                              forms::formatBool(f.italic) + ":" + forms::formatBool(f.underline);
    // The first style entry of point 1 of path 1 takes it; a point without one gets one.
    Module1::setEffectText(kTextStyleEffect, style, sprites.at(chosen).paths.at(1).points.at(1).effects);
}

}  // namespace editor
