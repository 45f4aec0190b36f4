/*
 * Draws the four lines outlining the current sprite's image at a chosen point of the current path,
 * or hides them, and sets the widths of the path segments. updateOutlines picks the point mode,
 * drawImageLines picks the point, and placeOutline checks every index and loaded line before it
 * moves anything. A false result from placeOutline makes the caller hide all four lines, so they
 * are never left half placed.
 */
#include "editor/canvas/image_outline.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <limits>
#include <optional>

namespace canvas {

namespace {

// A 16-bit sum, or nothing when it leaves the range.
std::optional<std::int16_t> add16(std::int16_t a, std::int16_t b) {
    // Summed as int so the range test sees the true value: 32000 + 1000 = 33000 is above 32767 and
    // gives nothing, not a wrapped negative edge.
    const int sum = int{a} + int{b};
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(sum);
}

void setEnds(CanvasLine& line, float x1, float y1, float x2, float y2) {
    line.setX1(x1);
    line.setY1(y1);
    line.setX2(x2);
    line.setY2(y2);
}

// False when the outline cannot be drawn; the four lines are then hidden by the caller.
bool placeOutline(editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection, int outlinePoint) {
    // Sprite, path and point numbers are 1-based counts.
    if (selection.currentSprite < 1 || selection.currentSprite > sprites.count()) return false;
    editor::SpriteRecord& sprite = sprites.at(selection.currentSprite);
    // A text sprite's image size is its label's measured size. It is written into the sprite
    // record here, before the path checks, so it stays updated even when no outline follows.
    if (sprite.image == editor::kTextSpriteImage) {
        if (!scene.aLabel.isLoaded(selection.currentSprite)) return false;
        const CanvasLabel& label = scene.aLabel(selection.currentSprite);
        bool measured = forms::resumeNext([&] { sprite.imageWidth = forms::toInt16(label.width()); });
        // The && skips the height when the width already failed.
        measured = measured && forms::resumeNext([&] { sprite.imageHeight = forms::toInt16(label.height()); });
        if (!measured) return false;
    }
    if (selection.currentPath < 1 || selection.currentPath > sprite.paths.count()) return false;
    const editor::PathRecord& path = sprite.paths.at(selection.currentPath);
    if (outlinePoint < 1 || outlinePoint > path.points.count()) return false;
    const editor::PointRecord& point = path.points.at(outlinePoint);
    const auto right = add16(point.x, sprite.imageWidth);
    const auto bottom = add16(point.y, sprite.imageHeight);
    if (!right || !bottom) return false;
    // Checked before any line moves: imageLine(1) to (4) exist only after loadImageLines().
    for (int k = 1; k <= 4; ++k)
        if (!scene.imageLine.isLoaded(k)) return false;

    // For a point at (10, 20) with a 30 x 40 image, right is 40 and bottom is 60, so the top line
    // runs from (10, 20) to (40, 20).
    const float x = point.x;
    const float y = point.y;
    setEnds(scene.imageLine(1), x, y, *right, y);              // top
    setEnds(scene.imageLine(2), x, *bottom, *right, *bottom);  // bottom
    setEnds(scene.imageLine(3), x, y, x, *bottom);             // left
    setEnds(scene.imageLine(4), *right, y, *right, *bottom);   // right
    // The lines are shown only after all their ends are set.
    for (int k = 1; k <= 4; ++k) scene.imageLine(k).setVisible(true);
    return true;
}

}  // namespace

void hideImageLines(CanvasScene& scene) {
    // Unloaded elements are skipped, so this can run before loadImageLines().
    for (int k = 1; k <= 4; ++k)
        if (scene.imageLine.isLoaded(k)) scene.imageLine(k).setVisible(false);
}

void setColors(const editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection) {
    // With no valid sprite, no width changes.
    if (selection.currentSprite < 1 || selection.currentSprite > sprites.count()) return;
    const editor::SpriteRecord& sprite = sprites.at(selection.currentSprite);
    // Segments of the current path get width 3 and all others width 1; points whose line handle
    // resolves to nothing are skipped.
    for (int j = 1; j <= sprite.paths.count(); ++j)
        for (const editor::PointRecord& point : sprite.paths.at(j).points)
            if (CanvasLine* line = scene.aLine.resolve(point.canvasLine))
                line->setBorderWidth(j == selection.currentPath ? 3 : 1);
}

void drawImageLines(editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection, bool firstPoint,
                    bool currentPoint2) {
    // firstPoint wins over currentPoint2. With only currentPoint2 set and currentPoint 5, the
    // outline goes to point 5; with neither set, the point is 0 and the lines are hidden.
    const int outlinePoint = firstPoint ? 1 : (currentPoint2 ? selection.currentPoint : 0);
    if (outlinePoint == 0 || selection.currentSprite == 0 || selection.currentPath == 0) {
        hideImageLines(scene);
        return;
    }
    if (!placeOutline(sprites, scene, selection, outlinePoint)) hideImageLines(scene);
}

void updateOutlines(editor::SpriteList& sprites, CanvasScene& scene, const Selection& selection, OutlineChoice choice) {
    // Each choice maps to one drawImageLines mode, or to hiding the lines.
    switch (choice) {
    case OutlineChoice::FirstPoint: drawImageLines(sprites, scene, selection, true, false); break;
    case OutlineChoice::CurrentPoint: drawImageLines(sprites, scene, selection, false, true); break;
    case OutlineChoice::None: hideImageLines(scene); break;
    }
}

}  // namespace canvas
