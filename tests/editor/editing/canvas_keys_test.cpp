// The key table of the canvas: a key and its modifier mask to one command or none.

#include "editor/editing/canvas_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using editing::CanvasKeyCommand;
using C = CanvasKeyCommand;

// Modifier mask bits, combined with |: Shift 1, Ctrl 2, Alt 4.
constexpr int kNone = 0;
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

struct Row {
    int key;
    // Holds the whole modifier mask, not just Shift.
    int shift;
    CanvasKeyCommand command;
};

// Keys 27, 32, 17, 'P', 46 and 'L' give their command under any mask. 'C', 'X' and 'V' need
// exactly one modifier: Ctrl acts on a point, Shift on a path, Alt on a sprite. 'G' takes Ctrl for
// a horizontal guideline or Shift for a vertical one. Every other pair gives None, including
// lowercase 'p', so only the uppercase letter code matches.
TEST(CanvasKeys, TheTable) {
    const std::vector<Row> rows = {
        // Keys that ignore the modifiers.
        {27, kNone, C::LeaveMode},
        {27, kCtrl | kAlt, C::LeaveMode},
        {32, kNone, C::SnapToGuidelines},
        {32, kShift, C::SnapToGuidelines},
        {17, kCtrl, C::CtrlDown},
        {17, kCtrl | kShift, C::CtrlDown},
        {'P', kNone, C::PointHere},
        {'P', kShift, C::PointHere},
        {'P', kCtrl, C::PointHere},
        {'P', kCtrl | kShift | kAlt, C::PointHere},
        {46, kNone, C::RemovePoint},
        {46, kShift, C::RemovePoint},
        {'L', kNone, C::RemoveGuidelines},
        {'L', kAlt, C::RemoveGuidelines},
        // C, X and V: exactly one modifier.
        {'C', kCtrl, C::CopyPoint},
        {'C', kShift, C::CopyPath},
        {'C', kAlt, C::CopySprite},
        {'C', kNone, C::None},
        {'C', kCtrl | kShift, C::None},
        {'C', kCtrl | kAlt, C::None},
        {'X', kCtrl, C::CutPoint},
        {'X', kShift, C::CutPath},
        {'X', kAlt, C::CutSprite},
        {'X', kNone, C::None},
        {'X', kShift | kAlt, C::None},
        {'V', kCtrl, C::PastePoint},
        {'V', kShift, C::PastePath},
        {'V', kAlt, C::PasteSprite},
        {'V', kNone, C::None},
        {'V', kCtrl | kAlt, C::None},
        // G: Ctrl or Shift only.
        {'G', kCtrl, C::HorizontalGuideline},
        {'G', kShift, C::VerticalGuideline},
        {'G', kAlt, C::None},
        {'G', kNone, C::None},
        {'G', kCtrl | kShift, C::None},
        // Everything else: nothing, Undo's Ctrl+Z and the arrows among them.
        {'Z', kCtrl, C::None},
        {'Z', kNone, C::None},
        {37, kNone, C::None},
        {38, kNone, C::None},
        {39, kShift, C::None},
        {40, kCtrl, C::None},
        {16, kShift, C::None},
        {18, kAlt, C::None},
        {8, kNone, C::None},
        {13, kNone, C::None},
        {'A', kCtrl, C::None},
        {'p', kNone, C::None},
    };
    // The key and mask go into the message, so a failing row can be told apart.
    for (const Row& row : rows)
        EXPECT_EQ(editing::canvasKeyCommand(row.key, row.shift), row.command)
            << "key " << row.key << " shift " << row.shift;
}

}  // namespace
