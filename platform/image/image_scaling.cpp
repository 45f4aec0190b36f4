/*
 * Scales an RGBA image to a given size with a box filter, one axis at a time. coversOf lists, for
 * each target pixel along an axis, the first source pixel it touches and the fraction of each
 * source pixel it covers. averageInto folds those pixels into one, weighting colour by opacity.
 * resampleRows and resampleColumns apply it along rows and columns, and resampleImage chains the
 * two passes.
 */
#include "platform/image/image.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The source pixels a target pixel covers along one axis, with how much of each it covers.
struct Cover {
    int first = 0;
    std::vector<double> weights;
};

// Each target pixel spans scale = source / target source pixels. Source 5 to target 2 gives a
// scale of 2.5: pixel 0 spans 0 to 2.5, with first 0 and weights 1, 1, 0.5; pixel 1 spans 2.5 to
// 5, with first 2 and weights 0.5, 1, 1.
std::vector<Cover> coversOf(int sourceLength, int targetLength)
{
    std::vector<Cover> covers(static_cast<std::size_t>(targetLength));
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (int t = 0; t < targetLength; ++t) {
        const double from = t * scale;
        const double to = std::min<double>((t + 1) * scale, sourceLength);
        Cover& c = covers[static_cast<std::size_t>(t)];
        c.first = std::min(static_cast<int>(from), sourceLength - 1);
        for (int s = c.first; s < sourceLength && s < to; ++s)
            c.weights.push_back(std::min<double>(s + 1, to) - std::max<double>(s, from));
        if (c.weights.empty())   // rounding at the far end: the last pixel
            c.weights.push_back(1.0);
    }
    return covers;
}

// Averages the pixels `step` bytes apart from `p` that the cover names, into `q`.
void averageInto(const std::uint8_t* p, std::size_t step, const Cover& cover, std::uint8_t* q)
{
    double colour[3] = {0, 0, 0};
    double alpha = 0;
    double total = 0;
    for (std::size_t i = 0; i < cover.weights.size(); ++i) {
        const std::uint8_t* s = p + (static_cast<std::size_t>(cover.first) + i) * step;
        const double w = cover.weights[i];
        // Colour counts by opacity times coverage. An opaque red pixel and a transparent one at
        // equal weight thus average to pure red, with alpha 128 (255 / 2, rounded).
        const double a = s[3] * w;
        for (int c = 0; c < 3; ++c)
            colour[c] += s[c] * a;
        alpha += a;
        total += w;
    }
    for (int c = 0; c < 3; ++c)
        q[c] = static_cast<std::uint8_t>(alpha > 0 ? std::lround(colour[c] / alpha) : 0);
    q[3] = static_cast<std::uint8_t>(std::lround(alpha / total));
}

Image resampleRows(const Image& source, int width)
{
    Image out;
    out.allocate(width, source.height);
    const std::vector<Cover> covers = coversOf(source.width, width);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < width; ++x)
            averageInto(source.pixel(0, y), 4, covers[static_cast<std::size_t>(x)], out.pixel(x, y));
    return out;
}

Image resampleColumns(const Image& source, int height)
{
    Image out;
    out.allocate(source.width, height);
    const std::vector<Cover> covers = coversOf(source.height, height);
    const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < source.width; ++x)
            averageInto(source.pixel(x, 0), rowBytes, covers[static_cast<std::size_t>(y)], out.pixel(x, y));
    return out;
}
} // namespace

ImageSize fitTextureSize(int width, int height, int maxSide)
{
    // maxSide is clamped to 1..kMaxTextureSide and each side is cut on its own, so 20000 x 300
    // with maxSide 8192 gives 8192 x 300.
    const int limit = std::clamp(maxSide, 1, kMaxTextureSide);
    return {std::min(width, limit), std::min(height, limit)};
}

Image resampleImage(const Image& source, int width, int height)
{
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0)
        return {};
    // The axis that shrinks most goes first: the second pass works on the smaller image.
    const bool rowsFirst = static_cast<double>(width) / source.width <= static_cast<double>(height) / source.height;
    Image out;
    if (rowsFirst) {
        // An axis whose size is unchanged is copied rather than resampled.
        out = source.width == width ? source : resampleRows(source, width);
        if (out.height != height)
            out = resampleColumns(out, height);
    } else {
        out = source.height == height ? source : resampleColumns(source, height);
        if (out.width != width)
            out = resampleRows(out, width);
    }
    return out;
}

} // namespace platform
