// Text sprites: the word "Text" in the image box makes a sprite show its name as text in the
// font its description names, with a style kept as effect 99 on point 1 of path 1.

#include "editor/shell/effect_list.h"
#include "editor/shell/form1.h"

#include "editor/forms/font_check.h"
#include "editor/forms/vb_errors.h"

#include <QString>

namespace editor {

namespace {

constexpr std::int16_t kTextStyleEffect = 99;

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
        const std::string font = sprites.at(findSprite(spr_List->textStd())).description;
        forms::requireInstalledFont(font);
        fontTester->setFont(QFont(qs(font)));
        EffectList& effects = sprites.at(currentSprite).paths.at(1).points.at(1).effects;
        if (Module1::getEffectParam(kTextStyleEffect, effects, true).text != Module1::kNoText) return;
        Module1::setEffectText(kTextStyleEffect, kDefaultTextStyle, effects);
    } catch (const forms::RuntimeError& e) {
        if (e.kind() != forms::ErrorKind::InvalidProperty) throw;
        sprites.at(findSprite(spr_List->textStd())).description = "Times New Roman";
        updateSpriteList(true);
        spr_List->setListIndex(b);
    }
}

}  // namespace editor
