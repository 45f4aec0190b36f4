#pragma once
// The quad every image sprite is drawn with: four vertices of 24 bytes, drawn as a triangle
// strip. Its top-left corner is the object origin; it spans +x and -y.

#include <array>
#include <cstdint>

struct QuadVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    std::uint32_t diffuse = 0xFFFFFFFFu;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(QuadVertex) == 24, "the renderer uploads the vertices as they are");

using Quad = std::array<QuadVertex, 4>;

// (0, 0, 0), (1, 0, 0), (0, -1, 0), (1, -1, 0), white, the whole texture.
inline Quad unitQuad()
{
    return {{{0, 0, 0, 0xFFFFFFFFu, 0, 0},
             {1, 0, 0, 0xFFFFFFFFu, 1, 0},
             {0, -1, 0, 0xFFFFFFFFu, 0, 1},
             {1, -1, 0, 0xFFFFFFFFu, 1, 1}}};
}
