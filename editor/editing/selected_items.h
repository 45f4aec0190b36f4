#pragma once
// What the selection names in the document. A selection number that is 0, negative or beyond
// its list names nothing, and neither does anything below it: commands check this before they
// store a snapshot or change anything, so that a stale selection (after a removal, a paste or
// an Undo) counts as none.

#include "editor/editing/editing_state.h"
#include "editor/shell/document_records.h"

namespace editing {

struct SelectedItems {
    editor::SpriteRecord* sprite = nullptr;  // sprite currentSprite
    editor::PathRecord* path = nullptr;      // its path currentPath
    editor::PointRecord* point = nullptr;    // that path's point currentPoint
};

SelectedItems selectedItems(editor::SpriteList& sprites, const EditingState& state);

// The sprite is a text sprite: its image is exactly "Text".
bool isTextSprite(const editor::SpriteRecord& sprite);

}  // namespace editing
