/*
 * Builds small documents in memory for the canvas tests. `path` turns coordinate pairs into point
 * records, `sprite` wraps paths with a fixed 64 x 48 image size, and `document` collects sprites
 * into a sprite list. `threeSprites` and `textSprite` are built from these three, and the lists
 * they fill are read back 1-based through `at(1)`.
 */
#include "canvas_fixture.h"

#include "editor/shell/effect_list.h"

namespace canvas_test {

editor::PathRecord path(const std::string& name, const Points& points) {
    editor::PathRecord p;
    p.name = name;
    p.points = forms::DocList<editor::PointRecord>::created();
    for (const auto& [x, y] : points) {
        editor::PointRecord point;
        // Coordinates are narrowed to int16_t with no range check, so callers must keep them
        // within -32768..32767.
        point.x = static_cast<std::int16_t>(x);
        point.y = static_cast<std::int16_t>(y);
        p.points.append(point);
    }
    return p;
}

editor::SpriteRecord sprite(const std::string& name, const std::vector<editor::PathRecord>& paths,
                            const std::string& image) {
    editor::SpriteRecord s;
    s.name = name;
    s.image = image;
    // The outline tests rely on this fixed size: a point at (100, 200) puts the image's far corner
    // at (164, 248).
    s.imageWidth = 64;
    s.imageHeight = 48;
    s.paths = forms::DocList<editor::PathRecord>::created();
    for (const editor::PathRecord& p : paths) s.paths.append(p);
    return s;
}

editor::SpriteList document(const std::vector<editor::SpriteRecord>& sprites) {
    editor::SpriteList list = editor::SpriteList::created();
    for (const editor::SpriteRecord& s : sprites) list.append(s);
    return list;
}

editor::SpriteList threeSprites() {
    return document({sprite("One", {path("Path 1", {{10, 20}, {110, 20}})}),
                     sprite("Two", {path("Path 1", {{100, 200}, {300, 200}, {200, 400}})}),
                     sprite("Three", {path("Path 1", {{500, 600}})})});
}

editor::SpriteRecord textSprite(const std::string& text, const std::string& font, const std::string& style, int x,
                                int y) {
    // The text sprite's single path runs ten units to the right of (x, y), and its image is the
    // text-sprite marker that the label code checks for.
    editor::SpriteRecord s = sprite(text, {path("Path 1", {{x, y}, {x + 10, y}})}, editor::kTextSpriteImage);
    s.description = font;
    // The style is written into the effects of point 1 of path 1 only when it is given, so an
    // empty style leaves no entry 99 at all.
    if (!style.empty()) editor::Module1::setEffectText(99, style, s.paths.at(1).points.at(1).effects);
    return s;
}

}  // namespace canvas_test
