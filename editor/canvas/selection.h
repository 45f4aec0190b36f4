#pragma once
// The selection as the canvas drawing reads it: indexes from 1 into the document's sprites,
// the current sprite's paths and the current path's points; 0 means none.

#include <cstdint>

namespace canvas {

struct Selection {
    std::int16_t currentSprite = 0;  // -1: the sprite list has no selection
    std::int16_t currentPath = 0;
    std::int16_t currentPoint = 0;
};

}  // namespace canvas
