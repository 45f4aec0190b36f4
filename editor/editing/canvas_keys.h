#pragma once
// The keys of the point-editing canvas: the editor window's own key events turn a key and its
// modifiers into one canvas command, or into nothing. The table is the only place that binds
// keys; the menu captions only show the same keys as text.

#include <cstdint>

namespace editing {

// Key codes as the window's key events give them (the letters A to Z are 65 to 90).
namespace key {
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kControl = 17;
inline constexpr int kDelete = 46;
inline constexpr int kC = 'C';
inline constexpr int kG = 'G';
inline constexpr int kL = 'L';
inline constexpr int kP = 'P';
inline constexpr int kV = 'V';
inline constexpr int kX = 'X';
}  // namespace key

// The modifier mask of a key event: the sum of the modifiers held.
namespace modifier {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace modifier

enum class CanvasKeyCommand {
    None,
    LeaveMode,             // Esc
    SnapToGuidelines,      // Space
    CtrlDown,              // Ctrl: held from now on
    CopyPoint,             // Ctrl+C
    CopyPath,              // Shift+C
    CopySprite,            // Alt+C
    PointHere,             // P
    CutPoint,              // Ctrl+X
    CutPath,               // Shift+X
    CutSprite,             // Alt+X
    HorizontalGuideline,   // Ctrl+G
    VerticalGuideline,     // Shift+G
    PastePoint,            // Ctrl+V
    PastePath,             // Shift+V
    PasteSprite,           // Alt+V
    RemovePoint,           // Delete
    RemoveGuidelines,      // L
};

// The command of a key pressed with the modifier mask `shift`. Esc, Space, Ctrl, P, Delete and
// L ignore the mask; C, X, V and G need exactly one modifier, so two or more (Ctrl+Shift+C)
// match nothing. Every other key is nothing.
CanvasKeyCommand canvasKeyCommand(int keyCode, int shift);

}  // namespace editing
