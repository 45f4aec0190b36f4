#pragma once
// Which point box lies under the mouse. A point at (x, y) owns the box from (x, y) to
// (x + W, y + H), W and H the size of the template box aPoint(0); both edges count, so a 17 x 17
// box answers on 18 x 18 positions.

#include "editor/canvas/canvas_scene.h"
#include "editor/editing/editing_state.h"
#include "editor/shell/document_records.h"

#include <cstdint>
#include <optional>

namespace editing {

struct PointHit {
    std::int16_t sprite = 0;
    std::int16_t path = 0;
    std::int16_t point = 0;
};

// The mouse position (mx, my) is on the box of a point at (x, y).
bool pointBoxContains(std::int16_t x, std::int16_t y, float boxWidth, float boxHeight, std::int16_t mx,
                      std::int16_t my);

// The first box under (mouseX, mouseY): the lowest sprite, then path, then point. While paths
// are hidden only the current sprite's points answer (none when no sprite is current).
std::optional<PointHit> hitTestPoint(const editor::SpriteList& sprites, const canvas::CanvasScene& scene,
                                     const EditingState& state);

}  // namespace editing
