#pragma once
// The editing state of the editor window: the selection, the last mouse position and the
// flags that the canvas handlers and the property panels share, and the view options of the
// canvas menus. Everything starts at zero, False or empty when the window opens; nothing
// resets it later but the commands that write it.

#include "editor/canvas/image_outline.h"
#include "editor/canvas/selection.h"
#include "editor/shell/document_records.h"

#include <cstdint>
#include <optional>

namespace editing {

struct EditingState {
    // The selection: indexes from 1; 0 none; currentSprite -1 while the sprite list has no
    // selection.
    std::int16_t currentSprite = 0;
    std::int16_t currentPath = 0;
    std::int16_t currentPoint = 0;

    // Canvas position of the last mouse move, in whole pixels: where the hit test, Point Here,
    // the paste commands and the guidelines act.
    std::int16_t mouseX = 0;
    std::int16_t mouseY = 0;

    bool draggingPoint = false;      // a left press selected a point; moves drag it
    bool pathDragArmed = false;      // that press had Ctrl held; moves with Ctrl shift the path
    bool ctrlDown = false;           // the Ctrl key is held
    bool popupOnPoint = false;       // the point menu was shown; the next left press clears
    bool keepSelectionOnce = false;  // the next hit-test miss keeps the selection
    bool pathsHidden = false;        // Hide Paths: only the current sprite is drawn and hit
    bool skipVisibilityPass = false; // set around one redraw only
    bool redrawPending = false;      // a full redraw on the next updateTimer tick

    // 1-based index into the effect catalogue of the effect the effect panel shows.
    std::int16_t currentEffect = 0;

    // The in-memory clipboards of the canvas: a path and a sprite count as empty while their
    // name is empty, the point until a point has been copied or cut.
    editor::PathRecord pathClipboard;
    std::optional<editor::PointRecord> pointClipboard;
    editor::SpriteRecord spriteClipboard;

    canvas::Selection selection() const { return {currentSprite, currentPath, currentPoint}; }
};

// Neither the pressed point nor its path follows the mouse any more.
inline void endDrag(EditingState& s) {
    s.draggingPoint = false;
    s.pathDragArmed = false;
}

// The check marks of the canvas menus' view options.
struct ViewOptions {
    bool showText = true;                                     // "Show Text", checked at start
    canvas::OutlineChoice outline = canvas::OutlineChoice::None;  // "Show Image Outline"
};

// The two canvas pop-up menus: the canvas menu of an empty spot and the point menu.
enum class CanvasMenu { DefaultOptions, PointOptions };

// What the canvas menus show beyond the view options' check marks; set before a menu opens.
struct CanvasMenuState {
    bool pastePointEnabled = false;  // "Paste Point Here"
    bool pastePathEnabled = false;   // "Paste Path Here"
    bool showTextShown = false;      // "Show Text", shown only while a text sprite is selected
};

}  // namespace editing
