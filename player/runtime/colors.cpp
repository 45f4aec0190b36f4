/*
 * Keeps colour components within 0..255 and packs the ambient light into the ARGB word the device
 * takes, with alpha always full.
 */
#include "player/runtime/colors.h"

#include <algorithm>
#include <cstdint>

namespace {

// Takes long long so callers can pass int sums unclipped; for example 300 gives 255 and -5 gives
// 0.
int clampByte(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 255)); }

} // namespace

Rgb clampRgb(const Rgb& c) { return {clampByte(c.red), clampByte(c.green), clampByte(c.blue)}; }

void AmbientLight::add(const Rgb& delta)
{
    // Widened so that a large delta cannot overflow before the clamp.
    red = clampByte(static_cast<long long>(red) + delta.red);
    green = clampByte(static_cast<long long>(green) + delta.green);
    blue = clampByte(static_cast<long long>(blue) + delta.blue);
}

std::uint32_t AmbientLight::packed() const
{
    // The masks keep a component that other code set out of range from spilling into its
    // neighbour's byte.
    return 0xFF000000u | (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) | static_cast<std::uint32_t>(blue & 0xFF);
}
