#pragma once
// The canvas view options of the pop-up menus: Hide Paths and Show Paths, Show Text, and the
// choice of the image outline. They change how the canvas looks and what the hit test
// considers, never the document, and last as long as the editor window.

#include "editor/editing/point_editing.h"

namespace editing {

inline constexpr const char* kNoSpriteForHidePathsMessage = "You must have a sprite selected";

// Only the current sprite drawn and hit; refused without a selected sprite.
void hidePaths(PointEditing& e);
// Every sprite again (only a full redraw when none was hidden).
void showPaths(PointEditing& e);
// Turns the check mark of "Show Text" over; the labels follow at the next redraw.
void toggleShowText(PointEditing& e);
// Moves the check mark of "Show Image Outline" to the choice and draws or hides the outline.
void chooseOutline(PointEditing& e, canvas::OutlineChoice choice);

}  // namespace editing
