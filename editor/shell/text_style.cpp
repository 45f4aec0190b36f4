/*
 * Reads a text sprite's style and carries it to whichever point now stands first. The style is the
 * text of one effect entry on point 1 of path 1. The path variant only finds the former first
 * point and hands on to the point variant, which does all the work.
 */
#include "editor/shell/text_style.h"

#include "editor/shell/effect_list.h"

namespace editor {

std::string textStyleOf(const SpriteRecord& sprite) {
    // A sprite with no path, or whose path 1 has no point, counts as having no style.
    if (sprite.paths.count() < 1 || sprite.paths.at(1).points.count() < 1) return Module1::kNoText;
    return Module1::getEffectParam(kTextStyleEffect, sprite.paths.at(1).points.at(1).effects, true).text;
}

void keepTextStyleOnFirstPoint(SpriteRecord& sprite, const std::string& style, PointRecord* formerFirstPoint) {
    // With no style to carry, even the former point keeps what it has.
    if (sprite.image != kTextSpriteImage || style == Module1::kNoText) return;
    // Clearing comes before writing, so when the former point is still point 1 it ends up holding
    // the style.
    if (formerFirstPoint) Module1::removeEffect(formerFirstPoint->effects, kTextStyleEffect);
    if (sprite.paths.count() < 1 || sprite.paths.at(1).points.count() < 1) return;
    EffectList& effects = sprite.paths.at(1).points.at(1).effects;
    const int position = Module1::findEffect(kTextStyleEffect, effects);
    if (position != Module1::kEffectNotFound) {
        // Replacing in place keeps the entry where it stood among the point's effects.
        effects.at(position).text = style;
        return;
    }
    // A new point's list may not exist yet; it gets the style and nothing else.
    effects.create();
    effects.append(EffectEntry{kTextStyleEffect, {}, style});
}

void keepTextStyleOnPathOne(SpriteRecord& sprite, const std::string& style, PathRecord* formerPathOne) {
    // A path that left place 1 without points has no former point to clear.
    PointRecord* former = formerPathOne && formerPathOne->points.count() >= 1 ? &formerPathOne->points.at(1) : nullptr;
    keepTextStyleOnFirstPoint(sprite, style, former);
}

}  // namespace editor
