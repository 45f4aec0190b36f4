/*
 * Maps a pressed key and the modifier state to a canvas command. The copy, cut, paste and
 * guideline letters need exactly one modifier, which picks the point, path or sprite variant (or
 * horizontal versus vertical guideline); every other key listed ignores the modifier state, and
 * unlisted keys give None.
 */
#include "editor/editing/canvas_keys.h"

namespace editing {

namespace {

using C = CanvasKeyCommand;

// The command of a letter that needs exactly one modifier: Ctrl, Shift, Alt.
C byModifier(int shift, C ctrl, C shiftCommand, C alt) {
    // Exact comparison: a state with two modifiers held, or none, matches no case and gives None.
    switch (shift) {
    case modifier::kCtrl: return ctrl;
    case modifier::kShift: return shiftCommand;
    case modifier::kAlt: return alt;
    default: return C::None;
    }
}

}  // namespace

CanvasKeyCommand canvasKeyCommand(int keyCode, int shift) {
    switch (keyCode) {
    case key::kEscape: return C::LeaveMode;
    case key::kSpace: return C::SnapToGuidelines;
    case key::kControl: return C::CtrlDown;
    case key::kC: return byModifier(shift, C::CopyPoint, C::CopyPath, C::CopySprite);
    case key::kP: return C::PointHere;
    case key::kX: return byModifier(shift, C::CutPoint, C::CutPath, C::CutSprite);
    // Alt+G has no command.
    case key::kG: return byModifier(shift, C::HorizontalGuideline, C::VerticalGuideline, C::None);
    case key::kV: return byModifier(shift, C::PastePoint, C::PastePath, C::PasteSprite);
    case key::kDelete: return C::RemovePoint;
    case key::kL: return C::RemoveGuidelines;
    default: return C::None;
    }
}

}  // namespace editing
