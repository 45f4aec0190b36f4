/*
 * Finds the point box under the mouse. hitTestPoint walks sprites, then paths, then points, in
 * number order, and returns the first point whose box contains the mouse. The box size comes from
 * the template box aPoint(0), and pointBoxContains does the test itself.
 */
#include "editor/editing/hit_test.h"

#include <limits>

namespace editing {

// Both bounds are inclusive. A point at x = 10 with a width of 17 answers for mx from 10 through
// 27, which is 18 positions.
bool pointBoxContains(std::int16_t x, std::int16_t y, float boxWidth, float boxHeight, std::int16_t mx,
                      std::int16_t my) {
    // The far edges in single precision, as the box's own size is.
    return x <= mx && static_cast<float>(mx) <= static_cast<float>(x) + boxWidth && y <= my &&
           static_cast<float>(my) <= static_cast<float>(y) + boxHeight;
}

std::optional<PointHit> hitTestPoint(const editor::SpriteList& sprites, const canvas::CanvasScene& scene,
                                     const EditingState& state) {
    const float width = scene.aPoint(0).width();
    const float height = scene.aPoint(0).height();
    // Selection numbers are 16-bit: nothing beyond them can be selected.
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    // Capping each count at 32767 keeps every loop index inside the int16 range that PointHit
    // casts it to.
    const int spriteCount = sprites.count() < kMax ? sprites.count() : kMax;
    for (int i = 1; i <= spriteCount; ++i) {
        // Sprite numbers start at 1, so a currentSprite of 0 matches none and the hidden case
        // finds nothing.
        if (state.pathsHidden && i != state.currentSprite) continue;
        const editor::SpriteRecord& sprite = sprites.at(i);
        const int pathCount = sprite.paths.count() < kMax ? sprite.paths.count() : kMax;
        for (int j = 1; j <= pathCount; ++j) {
            const editor::PathRecord& path = sprite.paths.at(j);
            const int pointCount = path.points.count() < kMax ? path.points.count() : kMax;
            for (int k = 1; k <= pointCount; ++k) {
                const editor::PointRecord& point = path.points.at(k);
                if (pointBoxContains(point.x, point.y, width, height, state.mouseX, state.mouseY))
                    return PointHit{static_cast<std::int16_t>(i), static_cast<std::int16_t>(j),
                                    static_cast<std::int16_t>(k)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace editing
