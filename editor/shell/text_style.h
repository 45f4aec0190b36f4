#pragma once
// The style of a text sprite: the text of effect 99 on point 1 of path 1, "S:" size, colour,
// bold, strikethrough, italic and underline. A change that puts another point in that place
// (a point inserted before it, a path moved to, removed from or pasted over place 1) carries
// the style over to the new point 1.

#include "editor/shell/document_records.h"

#include <cstdint>
#include <string>

namespace editor {

inline constexpr std::int16_t kTextStyleEffect = 99;

// The style on point 1 of path 1; "null" for none, also for a sprite without that point.
std::string textStyleOf(const SpriteRecord& sprite);

// After a text sprite's point 1 of path 1 changed: its style (as it was before, "null" for
// none) goes onto the present point 1 of path 1, replacing a style entry there or added after
// its effects, and the former point 1, when it is still in the sprite, keeps no style. Sprites
// that are no text sprites are left alone.
void keepTextStyleOnFirstPoint(SpriteRecord& sprite, const std::string& style, PointRecord* formerFirstPoint);

// The same after the sprite's paths changed places: formerPathOne is the path that left
// place 1, when it is still in the sprite.
void keepTextStyleOnPathOne(SpriteRecord& sprite, const std::string& style, PathRecord* formerPathOne);

}  // namespace editor
