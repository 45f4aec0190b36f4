/*
 * Turns the colon-split fields of a text-style value into a TextStyle, keeping the defaults for
 * absent or empty fields.
 */
#include "player/runtime/text_style.h"

#include "script/effects.h"

#include <algorithm>
#include <cstdint>

TextStyle readTextStyle(const std::vector<std::string>& fields)
{
    TextStyle style;
    auto field = [&](std::size_t i) -> const std::string* {
        return i < fields.size() && !fields[i].empty() ? &fields[i] : nullptr;
    };
    if (const std::string* size = field(1))
        style.size = std::min(toInt(*size), kMaxTextSize);
    if (const std::string* colour = field(2)) {
        // Example: 1 + 256 × 2 + 65536 × 3 gives (1, 2, 3). A negative number wraps, so -1 reads
        // as (255, 255, 255).
        const auto v = static_cast<std::uint32_t>(toInt(*colour));
        // Blue is not masked in the colour number; anything above 255 shows as 255.
        style.color = {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                       static_cast<int>(std::min<std::uint32_t>(v >> 16, 255))};
    }
    // Compared exactly, so "true" leaves the flag off.
    auto flag = [&](std::size_t i) { return i < fields.size() && fields[i] == "True"; };
    style.bold = flag(3);
    style.strikeout = flag(4);
    style.italic = flag(5);
    style.underline = flag(6);
    return style;
}
