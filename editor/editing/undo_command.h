#pragma once
// Undo: the newest snapshot of the sprite list takes the place of the document's sprites.

#include "editor/editing/point_editing.h"

namespace editing {

inline constexpr const char* kNothingToUndoMessage = "Nothing to undo";

// Without a snapshot only "Nothing to undo". Otherwise the sprites are replaced and the
// snapshot taken off the stack, the whole canvas is redrawn on the next tick, and the sprite
// list is refilled without a selection. The name, music, colour, selection, clipboards and
// guidelines stay as they are.
void undoThing(PointEditing& e);

}  // namespace editing
