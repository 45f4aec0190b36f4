// The path highlight and the image outline of the current sprite.

#include "canvas_fixture.h"

#include "editor/canvas/image_outline.h"
#include "editor/canvas/plot_points.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using canvas::OutlineChoice;
using canvas::Selection;
using namespace canvas_test;

// `metrics` is declared before `scene` so that it is built first, because the scene is constructed
// from a reference to it.
struct Canvas {
    FakeLabelMetrics metrics;
    canvas::CanvasScene scene{metrics};
    editor::SpriteList sprites = threeSprites();

    Canvas() {
        // The four outline lines are loaded first. A full redraw with no selection then binds
        // every point to a box and a segment before any test reads them.
        scene.loadImageLines();
        redraw({});
    }
    void redraw(const Selection& selection) {
        canvas::RedrawInput input;
        // RedrawInput derives from Selection, so this copies only the selection part and leaves
        // every other input field at its default.
        static_cast<Selection&>(input) = selection;
        canvas::plotPoints(sprites, scene, input, {.updateObjects = true}, {});
    }
    canvas::CanvasLine& line(int i, int j, int k) {
        return scene.aLine.at(sprites.at(i).paths.at(j).points.at(k).canvasLine);
    }
    // Only elements 1 to 4 are checked, because element 0 is the template and stays hidden.
    bool outlineShown() const {
        for (int k = 1; k <= 4; ++k)
            if (!scene.imageLine(k).visible()) return false;
        return true;
    }
    bool outlineHidden() const {
        for (int k = 1; k <= 4; ++k)
            if (scene.imageLine(k).visible()) return false;
        return true;
    }
};

void expectLine(const canvas::CanvasLine& line, float x1, float y1, float x2, float y2) {
    EXPECT_FLOAT_EQ(line.x1(), x1);
    EXPECT_FLOAT_EQ(line.y1(), y1);
    EXPECT_FLOAT_EQ(line.x2(), x2);
    EXPECT_FLOAT_EQ(line.y2(), y2);
}

TEST(PathHighlight, TheCurrentPathIsThreeWideTheCurrentSpritesOtherPathsOneWide) {
    Canvas c;
    // A second path gives the current sprite a path that is not current, so the two widths can be
    // told apart.
    c.sprites.at(2).paths.append(path("Path 2", {{700, 100}, {720, 140}}));
    c.redraw({2, 1, 1});
    EXPECT_EQ(c.line(2, 2, 1).borderWidth(), 1);
    // A press on path 2: the redraw sets the sprite's widths again, and so does setColors for a
    // width left from before.
    c.redraw({2, 2, 1});
    EXPECT_EQ(c.line(2, 1, 1).borderWidth(), 1);
    c.line(2, 1, 1).setBorderWidth(3);
    // setColors on its own, without a redraw, puts the stray width of 3 back to 1.
    canvas::setColors(c.sprites, c.scene, {2, 2, 1});
    EXPECT_EQ(c.line(2, 1, 1).borderWidth(), 1);
    EXPECT_EQ(c.line(2, 1, 3).borderWidth(), 1);
    EXPECT_EQ(c.line(2, 2, 2).borderWidth(), 3);
    // Style and colour stay; other sprites are not touched.
    EXPECT_EQ(c.line(2, 1, 1).borderColor(), canvas::kRed);
    c.line(1, 1, 1).setBorderWidth(5);
    // With path 0 selected, no path of sprite 2 is current, so all of them become 1 wide. Sprite
    // 1's width of 5 is left alone.
    canvas::setColors(c.sprites, c.scene, {2, 0, 0});
    EXPECT_EQ(c.line(2, 2, 1).borderWidth(), 1);
    EXPECT_EQ(c.line(1, 1, 1).borderWidth(), 5);

    // No sprite, or one that does not exist: nothing changes.
    const long long changes = c.scene.changeCount();
    // The values 0, -1 and 4 are no sprite, a negative index and one past the three sprites.
    for (std::int16_t none : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{4}})
        canvas::setColors(c.sprites, c.scene, {none, 1, 1});
    EXPECT_EQ(c.scene.changeCount(), changes);
}

TEST(ImageOutline, AtTheFirstPointOrTheCurrentPointOfTheCurrentPath) {
    Canvas c;
    // FirstPoint stands at point 1 of the current path, (100, 200). Adding the 64 x 48 image size
    // gives corners at x 164 and y 248.
    canvas::updateOutlines(c.sprites, c.scene, {2, 1, 3}, OutlineChoice::FirstPoint);
    ASSERT_TRUE(c.outlineShown());
    expectLine(c.scene.imageLine(1), 100, 200, 164, 200);  // top
    expectLine(c.scene.imageLine(2), 100, 248, 164, 248);  // bottom
    expectLine(c.scene.imageLine(3), 100, 200, 100, 248);  // left
    expectLine(c.scene.imageLine(4), 164, 200, 164, 248);  // right

    // CurrentPoint stands at point 3, (200, 400), so the top line runs to x 264.
    canvas::updateOutlines(c.sprites, c.scene, {2, 1, 3}, OutlineChoice::CurrentPoint);
    expectLine(c.scene.imageLine(1), 200, 400, 264, 400);
    EXPECT_TRUE(c.outlineShown());

    canvas::updateOutlines(c.sprites, c.scene, {2, 1, 3}, OutlineChoice::None);
    EXPECT_TRUE(c.outlineHidden());

    // Past the canvas edge it is drawn all the same.
    c.sprites.at(2).paths.at(1).points.at(2).x = 1000;
    c.sprites.at(2).paths.at(1).points.at(2).y = 700;
    // With only the current-point flag set, point 2 moved to (1000, 700) puts the right edge at
    // 1000 + 64 = 1064.
    canvas::drawImageLines(c.sprites, c.scene, {2, 1, 2}, false, true);
    expectLine(c.scene.imageLine(4), 1064, 700, 1064, 748);

    // An image width of 0: top and bottom have length zero, all four lines show.
    c.sprites.at(2).imageWidth = 0;
    // With both flags set, point 1 at (100, 200) is used rather than point 2. The zero width makes
    // the top line a single point.
    canvas::drawImageLines(c.sprites, c.scene, {2, 1, 2}, true, true);  // firstPoint wins
    expectLine(c.scene.imageLine(1), 100, 200, 100, 200);
    EXPECT_TRUE(c.outlineShown());
}

TEST(ImageOutline, HiddenWheneverItHasNoPointToStandAt) {
    // Each case names a sprite, path or point that does not exist, or asks for no point at all.
    // Sprite 2 has one path of three points, so path 2 and point 4 fall outside it.
    const struct {
        Selection selection;
        bool first, current;
    } cases[] = {
        {{2, 1, 0}, false, true},   // for the current point, none selected
        {{2, 1, 1}, false, false},  // neither flag
        {{0, 1, 1}, true, false},   {{-1, 1, 1}, true, false}, {{4, 1, 1}, true, false},
        {{2, 0, 1}, true, false},   {{2, 2, 1}, true, false},  {{2, 1, 4}, false, true},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.selection.currentSprite << "/" << e.selection.currentPath << "/"
                                        << e.selection.currentPoint);
        Canvas c;
        // Every case starts from an outline already shown at point 1 of sprite 2, so the check
        // proves that the call hides it.
        canvas::drawImageLines(c.sprites, c.scene, {2, 1, 1}, true, false);
        ASSERT_TRUE(c.outlineShown());
        EXPECT_NO_THROW(canvas::drawImageLines(c.sprites, c.scene, e.selection, e.first, e.current));
        EXPECT_TRUE(c.outlineHidden());
    }
}

TEST(ImageOutline, ACornerBeyondSixteenBitsHidesTheOutlineAndNeverRaises) {
    Canvas c;
    // Here 32767 - 64 + 64 is exactly the int16 maximum. One more unit puts the corner at 32768,
    // outside that range.
    c.sprites.at(1).paths.at(1).points.at(1).x = 32767 - 64;
    canvas::drawImageLines(c.sprites, c.scene, {1, 1, 1}, true, false);
    EXPECT_TRUE(c.outlineShown());
    EXPECT_FLOAT_EQ(c.scene.imageLine(1).x2(), 32767);
    c.sprites.at(1).paths.at(1).points.at(1).x = 32767 - 64 + 1;
    EXPECT_NO_THROW(canvas::drawImageLines(c.sprites, c.scene, {1, 1, 1}, true, false));
    EXPECT_TRUE(c.outlineHidden());
    c.sprites.at(1).paths.at(1).points.at(1).x = 0;
    // A y of -32768 plus a height of -1 gives -32769, below the int16 range.
    c.sprites.at(1).paths.at(1).points.at(1).y = -32768;
    c.sprites.at(1).imageHeight = -1;
    EXPECT_NO_THROW(canvas::drawImageLines(c.sprites, c.scene, {1, 1, 1}, true, false));
    EXPECT_TRUE(c.outlineHidden());
}

TEST(ImageOutline, ATextSpriteTakesItsLabelsSizeAsItsImageSize) {
    Canvas c;
    // A font size of 20 at (300, 100), with a five-character caption, drives the measured size
    // below.
    c.sprites = document({textSprite("Hello", "Arial", "S:20:0:False:False:False:False", 300, 100)});
    c.redraw({});
    // The fake measures 5 x 20 / 2 + 4 = 54 wide and 20 x 1.5 + 4 = 34 high.
    canvas::updateOutlines(c.sprites, c.scene, {1, 1, 1}, OutlineChoice::CurrentPoint);
    EXPECT_EQ(c.sprites.at(1).imageWidth, 54);
    EXPECT_EQ(c.sprites.at(1).imageHeight, 34);
    // The right edge is at 300 + 54 = 354 and spans y 100 to 100 + 34 = 134.
    expectLine(c.scene.imageLine(4), 354, 100, 354, 134);

    // Stored even when the outline then has no point to stand at.
    c.sprites.at(1).imageWidth = 1;
    // Point 9 does not exist, yet the label size is still written back into imageWidth before the
    // outline is hidden.
    canvas::drawImageLines(c.sprites, c.scene, {1, 1, 9}, false, true);
    EXPECT_EQ(c.sprites.at(1).imageWidth, 54);
    EXPECT_TRUE(c.outlineHidden());

    // A text sprite whose label is not loaded: hidden.
    c.scene.aLabel.unloadFrom(1);
    canvas::drawImageLines(c.sprites, c.scene, {1, 1, 1}, true, false);
    EXPECT_TRUE(c.outlineHidden());
}

}  // namespace
