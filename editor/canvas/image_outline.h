#pragma once
// The finishing touches of the canvas: the current path drawn wider than the current sprite's
// other paths, and a dotted rectangle showing where and how large the current sprite's image
// stands at the first point of the current path or at the current point.

#include "editor/canvas/canvas_scene.h"
#include "editor/canvas/selection.h"
#include "editor/shell/document_records.h"

namespace canvas {

// The three items of "Show Image Outline"; exactly one carries the check mark.
enum class OutlineChoice {
    CurrentPoint,  // "For the current point"
    FirstPoint,    // "For the first point"
    None,          // "Not at all." (the choice when the window opens)
};

// The current path's segments 3 pixels wide, the current sprite's other segments 1 pixel.
// Changes nothing when the selection names no sprite; segments that are not loaded are passed.
void setColors(const editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection);

// The outline at point 1 of the current path (firstPoint) or at the current point
// (currentPoint2); hidden when neither applies or the selection names no such point, and when
// a corner leaves the 16-bit range. A text sprite's image size becomes its label's size.
void drawImageLines(editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection, bool firstPoint,
                    bool currentPoint2);

// Applies the outline choice.
void updateOutlines(editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection, OutlineChoice choice);

// Hides imageLine(1) to imageLine(4).
void hideImageLines(CanvasScene& scene);

}  // namespace canvas
