#pragma once
// Canvas coordinates are 16-bit: a new one is worked out wide and used only when it fits, so
// that a move that would leave the range changes nothing instead of failing halfway.

#include <cstdint>
#include <limits>
#include <optional>

namespace editing {

inline std::optional<std::int16_t> canvasCoordinate(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace editing
