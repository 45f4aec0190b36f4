/*
 * Turns the selection numbers into pointers one level at a time and stops at the first number that
 * is out of range.
 */
#include "editor/editing/selected_items.h"

namespace editing {

SelectedItems selectedItems(editor::SpriteList& sprites, const EditingState& state) {
    SelectedItems items;
    if (state.currentSprite < 1 || state.currentSprite > sprites.count()) return items;
    items.sprite = &sprites.at(state.currentSprite);
    // For example, currentPath 3 on a sprite with 2 paths returns with sprite set and with path
    // and point left null.
    if (state.currentPath < 1 || state.currentPath > items.sprite->paths.count()) return items;
    items.path = &items.sprite->paths.at(state.currentPath);
    if (state.currentPoint < 1 || state.currentPoint > items.path->points.count()) return items;
    items.point = &items.path->points.at(state.currentPoint);
    return items;
}

bool isTextSprite(const editor::SpriteRecord& sprite) { return sprite.image == editor::kTextSpriteImage; }

}  // namespace editing
