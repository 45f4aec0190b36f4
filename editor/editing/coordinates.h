#pragma once
// Canvas coordinates are 16-bit: a new one is worked out wide and used only when it fits, so
// that a move that would leave the range changes nothing instead of failing halfway.

#include "editor/shell/document_records.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace editing {

inline std::optional<std::int16_t> canvasCoordinate(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Moves every point of the path by (dx, dy); false, with the path unchanged, when a point
// would leave the range.
inline bool shiftPath(editor::PathRecord& path, long long dx, long long dy) {
    for (const editor::PointRecord& p : path.points)
        if (!canvasCoordinate(p.x + dx) || !canvasCoordinate(p.y + dy)) return false;
    for (editor::PointRecord& p : path.points) {
        p.x = *canvasCoordinate(p.x + dx);
        p.y = *canvasCoordinate(p.y + dy);
    }
    return true;
}

}  // namespace editing
