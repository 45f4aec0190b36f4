#pragma once
// Colours as the sprites and the renderer exchange them: three ints, red, green, blue.

#include <cstdint>

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Each component kept within 0..255.
Rgb clampRgb(const Rgb& c);

// The renderer's ambient light. Brighten and Darken point effects reach it through
// Sprite::takeAmbientDelta; the renderer adds each sprite's delta before drawing that sprite.
struct AmbientLight {
    int red = 255;
    int green = 255;
    int blue = 255;

    // Adds the delta and keeps each component within 0..255.
    void add(const Rgb& delta);
    // 0xFF000000 | red << 16 | green << 8 | blue, the form the device takes.
    std::uint32_t packed() const;
};
