#pragma once
// The style of a text sprite (effect 99) lives on point 1 of path 1. A command that puts
// another point in that place (inserting before it, removing path 1) carries the entry over.

#include "editor/shell/document_records.h"

namespace editing {

inline constexpr std::int16_t kTextStyleEffect = 99;

// For a text sprite: moves the style entry of `former` (the point that was point 1 of path 1)
// to the sprite's present point 1 of path 1, replacing an entry 99 it may have. Nothing for
// other sprites, a former point without a style, or a sprite without a first point.
void carryTextStyle(editor::SpriteRecord& sprite, editor::PointRecord& former);

}  // namespace editing
