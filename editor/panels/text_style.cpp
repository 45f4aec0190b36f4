/*
 * Reads and moves a text sprite's style, which is kept as effect 99 on point 1 of path 1, through
 * the effect list helpers. Paths and points count from 1.
 */
#include "editor/panels/text_style.h"

#include "editor/shell/effect_list.h"

#include "editor/forms/vb_errors.h"

namespace editor {

std::string textStyleOf(const SpriteRecord& sprite) {
    if (sprite.paths.count() < 1 || sprite.paths.at(1).points.count() < 1) return Module1::kNoText;
    return Module1::getEffectParam(kTextStyleEffect, sprite.paths.at(1).points.at(1).effects, true).text;
}

void keepTextStyleOnPathOne(SpriteRecord& sprite, const std::string& style, PathRecord* formerPathOne) {
    if (sprite.image != kTextSpriteImage || style == Module1::kNoText) return;
    // The style is removed before it is set, so when formerPathOne is the current path 1 the style
    // still ends up on it.
    if (formerPathOne && formerPathOne->points.count() >= 1)
        Module1::removeEffect(formerPathOne->points.at(1).effects, kTextStyleEffect);
    if (sprite.paths.count() >= 1 && sprite.paths.at(1).points.count() >= 1)
        Module1::setEffectText(kTextStyleEffect, style, sprite.paths.at(1).points.at(1).effects);
}

}  // namespace editor
