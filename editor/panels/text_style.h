#pragma once
// The style of a text sprite: the text of effect 99 on point 1 of path 1, "S:" size, colour,
// bold, strikethrough, italic and underline.

#include "editor/shell/document_records.h"

#include <cstdint>
#include <string>

namespace editor {

inline constexpr std::int16_t kTextStyleEffect = 99;

// The style on point 1 of path 1; "null" for none, also for a sprite without that point.
std::string textStyleOf(const SpriteRecord& sprite);

// After a text sprite's paths changed places: its style (as it was before, "null" for none)
// goes onto point 1 of the new path 1, and the path that left place 1, when it is still there,
// keeps no style. Sprites that are no text sprites are left alone.
void keepTextStyleOnPathOne(SpriteRecord& sprite, const std::string& style, PathRecord* formerPathOne);

}  // namespace editor
