#pragma once
// Guidelines: dotted lines across the canvas that help to line points up. They belong to the
// editor window (the scene's guideLine array, in the order of placing), not to the document:
// never saved, not undone, kept when the mode is left and when another screensaver is loaded.
// None of these operations shows a message.

namespace editing {

class PointEditing;

// A horizontal guideline through the mouse, across the window's inner width.
void addHorizontalGuideline(PointEditing& e);
// A vertical guideline through the mouse, down the window's inner height.
void addVerticalGuideline(PointEditing& e);

// Moves the current point so that an edge of its box lies on the guideline nearest to that
// edge of a box at the mouse, when one is nearer than 20 pixels; each axis on its own. Ends a
// drag, and redraws while the mode is on.
void snapToGuidelines(PointEditing& e);

// Removes every guideline within 5 pixels of the mouse (both bounds included): vertical ones
// by the mouse's x, horizontal ones by its y.
void removeGuidelineAtMouse(PointEditing& e);

}  // namespace editing
