#pragma once
// The canvas redraw: brings the point boxes, path segments and sprite labels of the scene into
// line with the document and the selection.
//
// Five flags choose the work of a call:
//   updateObjects   first load the missing boxes, segments and labels, hide every box and
//                   segment, show one label per sprite
//   clearInvisible  after the label fonts: hide every box and segment
//   redrawPath      move only the current path's boxes and segments (in place of the full
//                   placement)
//   nolineRedraw    the drag step: move the current point's box and hide its two segments
//   redrawPoint     with nolineRedraw and without redrawPath: re-aim the current point's
//                   segment instead of the drag step (no caller asks for it)
// Without redrawPath and nolineRedraw the full placement runs: every box, segment and label is
// placed and every point record is bound to its box and segment.
//
// The redraw never fails into its caller: whatever it cannot place (a sprite without paths, a
// path without points, an object that is not loaded, a font or style it cannot apply) is
// skipped, and the canvas is left to the next full redraw. Its one early end is the message
// for hidden paths without a selected sprite.

#include "editor/canvas/canvas_scene.h"
#include "editor/canvas/selection.h"
#include "editor/shell/document_records.h"

#include <cstdint>
#include <functional>
#include <string>

namespace canvas {

struct PlotFlags {
    bool updateObjects = false;
    bool redrawPath = false;
    bool redrawPoint = false;
    bool nolineRedraw = false;
    bool clearInvisible = false;
};

// What the redraw reads of the editing state and the view options.
struct RedrawInput : Selection {
    bool pathsHidden = false;
    bool skipVisibilityPass = false;
    bool showText = true;  // the check mark of "Show Text"
};

struct PlotResult {
    bool endedByMessage = false;  // the hidden-paths message ended the call
    int skippedSteps = 0;         // writes that could not be made
};

inline constexpr const char* kNoSpriteToHidePathsMessage = "You cannot hide paths when you have no sprite selected!";

// showMessage shows a modal message box with an OK button.
PlotResult plotPoints(editor::SpriteList& sprites, CanvasScene& scene, const RedrawInput& input, PlotFlags flags,
                      const std::function<void(const std::string&)>& showMessage);

// The style of a text sprite's label as its style value ("S:size:colour:bold:strike:italic:
// underline") gives it over the plain label font.
void applyTextStyle(CanvasLabel& label, const std::string& styleText, int* skippedSteps = nullptr);

}  // namespace canvas
