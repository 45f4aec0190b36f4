#pragma once
// The style of a text sprite: the fields of its "S:size:colour:bold:strikeout:italic:underline"
// value, as Sprite.textStyle holds them (field 0 is the "S").

#include "player/runtime/colors.h"

#include <string>
#include <vector>

struct TextStyle {
    int size = 12;
    Rgb color;               // from the colour number red + 256 x green + 65536 x blue
    bool bold = false;
    bool strikeout = false;
    bool italic = false;
    bool underline = false;
};

// Largest size read: a font 1000 pixels high, taller than the frame. Larger sizes from a
// show would only cost memory (a font's glyphs grow with the square of its size).
inline constexpr int kMaxTextSize = 500;

// Missing or empty fields (no style at all, "null", a short value) keep the defaults above;
// a flag is on only when its field is exactly "True". Sizes above kMaxTextSize read as it.
TextStyle readTextStyle(const std::vector<std::string>& fields);
