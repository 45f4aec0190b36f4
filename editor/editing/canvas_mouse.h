#pragma once
// The canvas's mouse: a press selects the point whose box lies under the mouse, a right press
// opens the point menu over a point or the canvas menu elsewhere, moving with the left button
// held drags the selected point to the mouse, moving with Ctrl held after a Ctrl + left press
// on a point shifts its whole path, and a release ends the drags and redraws.
//
// The editor window calls these from its mouse events; a press works at the position of the
// last mouse move, not at the press's own.

#include "editor/editing/point_editing.h"

namespace editing {

// A mouse move to (x, y), canvas pixels; whatever the buttons, also outside the mode.
void mouseMove(PointEditing& e, float x, float y);

// A press; the middle button (and any other but the right) acts as the left. Ignored while the
// mode is off.
void mouseDown(PointEditing& e, bool rightButton);

// A release of any button: the drags end; in the mode the canvas is redrawn.
void mouseUp(PointEditing& e);

// The hit test at (mouseX, mouseY): selects the point hit, opens the pop-up menus on a right
// press, and clears the selection on a miss (unless keepSelectionOnce asks to keep it once).
void detectPointCollision(PointEditing& e, bool isRight);

// Enables the two paste items of the canvas menu from the clipboards.
void changeMenus(PointEditing& e);

// The Ctrl key as the path drag needs it: held from its press to its release in the window.
// A window that loses the keyboard focus no longer hears the release, so focus loss counts as
// one.
void ctrlKeyDown(PointEditing& e);
void ctrlKeyUp(PointEditing& e);
void keyboardFocusLost(PointEditing& e);

}  // namespace editing
