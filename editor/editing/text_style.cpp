/*
 * Moves a text sprite's style entry from the point that lost the first place to the point that now
 * holds it. It overwrites an entry already there, or creates the list if needed and appends to it.
 */
#include "editor/editing/text_style.h"

#include "editor/editing/selected_items.h"
#include "editor/shell/effect_list.h"

namespace editing {

void carryTextStyle(editor::SpriteRecord& sprite, editor::PointRecord& former) {
    if (!isTextSprite(sprite)) return;
    if (sprite.paths.count() < 1 || sprite.paths.at(1).points.count() < 1) return;
    editor::PointRecord& first = sprite.paths.at(1).points.at(1);
    // The same point is still first, so nothing moved and the entry stays where it is.
    if (&first == &former) return;
    const int from = editor::Module1::findEffect(kTextStyleEffect, former.effects);
    if (from == editor::Module1::kEffectNotFound) return;
    const editor::EffectEntry style = former.effects.at(from);
    const int to = editor::Module1::findEffect(kTextStyleEffect, first.effects);
    if (to != editor::Module1::kEffectNotFound) {
        first.effects.at(to) = style;
    } else {
        first.effects.create();
        first.effects.append(style);
    }
    editor::Module1::removeEffect(former.effects, kTextStyleEffect);
}

}  // namespace editing
