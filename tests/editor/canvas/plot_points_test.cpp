// The canvas redraw on documents in memory: which objects show which points, where they are
// placed, how they look, and what each calling mode touches.

#include "canvas_fixture.h"

#include "editor/canvas/plot_points.h"
#include "editor/shell/effect_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using canvas::BorderStyle;
using canvas::CanvasLine;
using canvas::CanvasScene;
using canvas::PlotFlags;
using canvas::RedrawInput;
using namespace canvas_test;

struct Canvas {
    FakeLabelMetrics metrics;
    CanvasScene scene{metrics};
    editor::SpriteList sprites = threeSprites();
    RedrawInput input;
    std::vector<std::string> messages;

    canvas::PlotResult plot(PlotFlags flags = {}) {
        return canvas::plotPoints(sprites, scene, input, flags, [this](const std::string& m) { messages.push_back(m); });
    }
    canvas::PlotResult fullRedraw() { return plot({.updateObjects = true}); }

    editor::PointRecord& point(int i, int j, int k) { return sprites.at(i).paths.at(j).points.at(k); }
    canvas::CanvasShape& box(int i, int j, int k) { return scene.aPoint.at(point(i, j, k).canvasBox); }
    CanvasLine& line(int i, int j, int k) { return scene.aLine.at(point(i, j, k).canvasLine); }
    void select(int sprite, int path, int pointIndex = 0) {
        input.currentSprite = static_cast<std::int16_t>(sprite);
        input.currentPath = static_cast<std::int16_t>(path);
        input.currentPoint = static_cast<std::int16_t>(pointIndex);
    }
};

struct Ends {
    float x1, y1, x2, y2;
};

void expectEnds(const CanvasLine& line, Ends e) {
    EXPECT_FLOAT_EQ(line.x1(), e.x1);
    EXPECT_FLOAT_EQ(line.y1(), e.y1);
    EXPECT_FLOAT_EQ(line.x2(), e.x2);
    EXPECT_FLOAT_EQ(line.y2(), e.y2);
}

TEST(CanvasRedraw, FullRedrawGivesEveryPointItsOwnBoxAndSegmentInDocumentOrder) {
    Canvas c;
    // The first redraw's visibility pass finds no point bound yet; the second has nothing to skip.
    EXPECT_GT(c.fullRedraw().skippedSteps, 0);
    const canvas::PlotResult result = c.fullRedraw();
    EXPECT_FALSE(result.endedByMessage);
    EXPECT_EQ(result.skippedSteps, 0);

    // Sprite 1 owns elements 1 and 2, sprite 2 elements 3 to 5, sprite 3 element 6.
    const int expected[][3] = {{1, 1, 1}, {1, 1, 2}, {2, 1, 1}, {2, 1, 2}, {2, 1, 3}, {3, 1, 1}};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const auto& [i, j, k] = expected[n - 1];
        EXPECT_EQ(c.point(i, j, k).canvasBox, c.scene.aPoint.handle(n));
        EXPECT_EQ(c.point(i, j, k).canvasLine, c.scene.aLine.handle(n));
        EXPECT_TRUE(c.scene.aPoint(n).visible());
        EXPECT_TRUE(c.scene.aLine(n).visible());
        EXPECT_EQ(c.scene.aPoint(n).fillColor(), canvas::kBlack);
        EXPECT_FLOAT_EQ(c.scene.aPoint(n).left(), c.point(i, j, k).x);
        EXPECT_FLOAT_EQ(c.scene.aPoint(n).top(), c.point(i, j, k).y);
        EXPECT_FLOAT_EQ(c.scene.aPoint(n).width(), 17);
    }
    EXPECT_EQ(c.scene.aPoint.ubound(), 6);
    EXPECT_EQ(c.scene.aLine.ubound(), 6);
    EXPECT_EQ(c.scene.aLabel.ubound(), 3);

    // Segments run between box centres, the last point's back to point 1: closed loops.
    expectEnds(c.line(1, 1, 1), {18.5f, 28.5f, 118.5f, 28.5f});
    expectEnds(c.line(1, 1, 2), {118.5f, 28.5f, 18.5f, 28.5f});
    expectEnds(c.line(2, 1, 3), {208.5f, 408.5f, 108.5f, 208.5f});
    // A path of one point: a segment of length zero, shown like any other.
    expectEnds(c.line(3, 1, 1), {508.5f, 608.5f, 508.5f, 608.5f});

    // Each label under point 1 of path 1, showing the sprite's name.
    const char* names[] = {"One", "Two", "Three"};
    const float left[] = {10, 100, 500};
    const float top[] = {37, 217, 617};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.scene.aLabel(i).caption(), names[i - 1]);
        EXPECT_FLOAT_EQ(c.scene.aLabel(i).left(), left[i - 1]);
        EXPECT_FLOAT_EQ(c.scene.aLabel(i).top(), top[i - 1]);
        EXPECT_TRUE(c.scene.aLabel(i).visible());
    }
    // The templates stay hidden.
    EXPECT_FALSE(c.scene.aPoint(0).visible());
    EXPECT_FALSE(c.scene.aLine(0).visible());
    EXPECT_FALSE(c.scene.aLabel(0).visible());
    EXPECT_EQ(c.scene.aPoint(0).fillColor(), canvas::kWhite);
}

TEST(CanvasRedraw, BoxesRebindAfterAPointIsAddedAndSpareElementsStayAfterOneIsRemoved) {
    Canvas c;
    c.fullRedraw();
    const forms::ObjectHandle oldThird = c.point(3, 1, 1).canvasBox;
    editor::PointRecord added;
    added.x = 60;
    added.y = 70;
    c.sprites.at(1).paths.at(1).points.append(added);
    c.fullRedraw();
    // Every point of the later sprites is shown by the element one higher than before.
    EXPECT_EQ(c.point(1, 1, 3).canvasBox, c.scene.aPoint.handle(3));
    EXPECT_EQ(c.point(2, 1, 1).canvasBox, c.scene.aPoint.handle(4));
    EXPECT_EQ(c.point(3, 1, 1).canvasLine, c.scene.aLine.handle(7));
    EXPECT_NE(c.point(3, 1, 1).canvasBox, oldThird);
    expectEnds(c.line(1, 1, 2), {118.5f, 28.5f, 68.5f, 78.5f});
    expectEnds(c.line(1, 1, 3), {68.5f, 78.5f, 18.5f, 28.5f});

    c.sprites.at(2).paths.at(1).points.remove(2);
    c.sprites.at(1).paths.at(1).points.remove(3);
    c.fullRedraw();
    // Five points now; elements 6 and 7 stay loaded and hidden for a later, larger document,
    // although the points still named them when the visibility pass ran (one redraw, as after
    // an Undo).
    EXPECT_EQ(c.scene.aPoint.ubound(), 7);
    EXPECT_TRUE(c.scene.aPoint(5).visible());
    EXPECT_FALSE(c.scene.aPoint(6).visible());
    EXPECT_FALSE(c.scene.aLine(7).visible());
    // The same for the label of a sprite that is gone.
    c.sprites.remove(3);
    c.fullRedraw();
    EXPECT_TRUE(c.scene.aLabel.isLoaded(3));
    EXPECT_FALSE(c.scene.aLabel(3).visible());
    EXPECT_TRUE(c.scene.aLabel(2).visible());
    // Nor do the redraws that follow an edit, whose visibility pass shows the labels.
    for (const PlotFlags flags : {PlotFlags{}, PlotFlags{.redrawPath = true}}) {
        c.plot(flags);
        EXPECT_FALSE(c.scene.aLabel(3).visible());
        EXPECT_TRUE(c.scene.aLabel(2).visible());
    }
}

TEST(CanvasRedraw, TwoFullRedrawsInARowLoadNothingTwiceAndChangeNothingTheSecondTime) {
    Canvas c;
    c.fullRedraw();
    const int loaded = c.scene.aPoint.loadedCount() + c.scene.aLine.loadedCount() + c.scene.aLabel.loadedCount();
    c.scene.repainted();
    const long long changes = c.scene.changeCount();
    c.fullRedraw();
    EXPECT_EQ(c.scene.aPoint.loadedCount() + c.scene.aLine.loadedCount() + c.scene.aLabel.loadedCount(), loaded);
    // The boxes and segments are hidden and shown again within the call: the picture is the
    // same, but only values that really change mark the scene.
    c.scene.repainted();
    const long long afterSecond = c.scene.changeCount();
    c.plot();
    EXPECT_EQ(c.scene.changeCount(), afterSecond);
    EXPECT_FALSE(c.scene.repaintPending());
    EXPECT_GT(afterSecond, changes);
}

TEST(CanvasRedraw, CurrentSpriteIsSolidRedWithItsCurrentPathThreeWideOthersDashedBlack) {
    Canvas c;
    c.sprites.at(2).paths.append(path("Path 2", {{700, 100}, {750, 150}}));
    c.fullRedraw();
    c.line(2, 2, 1).setBorderWidth(2);  // a width left from an earlier use of the element
    c.select(2, 1);
    c.plot();

    struct Case {
        int i, j, k;
        BorderStyle style;
        canvas::ColorNumber color;
        int width;
    };
    const Case cases[] = {
        {1, 1, 1, BorderStyle::Dash, canvas::kBlack, 1}, {1, 1, 2, BorderStyle::Dash, canvas::kBlack, 1},
        {2, 1, 1, BorderStyle::Solid, canvas::kRed, 3},  {2, 1, 3, BorderStyle::Solid, canvas::kRed, 3},
        {2, 2, 1, BorderStyle::Solid, canvas::kRed, 1},  // the current sprite's other path: set again
        {3, 1, 1, BorderStyle::Dash, canvas::kBlack, 1},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(testing::Message() << e.i << "/" << e.j << "/" << e.k);
        EXPECT_EQ(c.line(e.i, e.j, e.k).borderStyle(), e.style);
        EXPECT_EQ(c.line(e.i, e.j, e.k).borderColor(), e.color);
        EXPECT_EQ(c.line(e.i, e.j, e.k).borderWidth(), e.width);
    }

    // Without a current sprite every segment is black, dashed and 1 wide.
    for (int none : {0, -1}) {
        c.select(none, 0);
        c.plot();
        EXPECT_EQ(c.line(2, 1, 1).borderStyle(), BorderStyle::Dash);
        EXPECT_EQ(c.line(2, 1, 1).borderWidth(), 1);
        EXPECT_EQ(c.line(2, 2, 1).borderColor(), canvas::kBlack);
    }
}

TEST(CanvasRedraw, HiddenPathsShowOnlyTheCurrentSpriteWhichTheFullPlacementStillMoves) {
    Canvas c;
    c.fullRedraw();
    c.select(2, 1);
    c.input.pathsHidden = true;
    c.sprites.at(1).paths.at(1).points.at(1).x = 15;
    c.fullRedraw();
    EXPECT_TRUE(c.messages.empty());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(c.box(2, 1, k).visible());
        EXPECT_TRUE(c.line(2, 1, k).visible());
    }
    EXPECT_FALSE(c.box(1, 1, 1).visible());
    EXPECT_FALSE(c.line(3, 1, 1).visible());
    EXPECT_FALSE(c.scene.aLabel(1).visible());
    EXPECT_FALSE(c.scene.aLabel(3).visible());
    // The current sprite's label keeps the visibility the object update gave it.
    EXPECT_TRUE(c.scene.aLabel(2).visible());
    // Hidden objects are still moved and rebound.
    EXPECT_FLOAT_EQ(c.box(1, 1, 1).left(), 15);

    // Showing the paths again.
    c.input.pathsHidden = false;
    c.plot();
    EXPECT_TRUE(c.box(1, 1, 1).visible());
    EXPECT_TRUE(c.scene.aLabel(3).visible());
}

TEST(CanvasRedraw, HiddenPathsWithoutASelectedSpriteEndTheCallWithTheMessage) {
    Canvas c;
    c.fullRedraw();
    c.scene.aPoint(0).setVisible(true);  // the closing step would hide it
    c.select(-1, 0);
    c.input.pathsHidden = true;
    c.sprites.at(1).paths.at(1).points.at(1).x = 400;
    const canvas::PlotResult result = c.fullRedraw();
    EXPECT_TRUE(result.endedByMessage);
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0], "You cannot hide paths when you have no sprite selected!");
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(c.scene.aPoint(n).visible());
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(c.scene.aLabel(i).visible());
    EXPECT_FLOAT_EQ(c.box(1, 1, 1).left(), 10);     // nothing placed
    EXPECT_TRUE(c.scene.aPoint(0).visible());       // no closing step
    // Every later redraw in that state shows it again.
    c.plot();
    EXPECT_EQ(c.messages.size(), 2u);
    // With no sprite selected at all (0), everything shows.
    c.select(0, 0);
    c.plot();
    EXPECT_EQ(c.messages.size(), 2u);
    EXPECT_TRUE(c.box(1, 1, 1).visible());
}

TEST(CanvasRedraw, CurrentPathRedrawMovesOnlyThatPathsBoxesAndSegments) {
    Canvas c;
    c.sprites.at(2).paths.append(path("Path 2", {{700, 100}}));
    c.fullRedraw();
    c.select(2, 1);
    c.fullRedraw();
    c.box(2, 1, 2).setVisible(false);
    for (editor::PointRecord& p : c.sprites.at(2).paths.at(1).points) {
        p.x = static_cast<std::int16_t>(p.x + 10);
        p.y = static_cast<std::int16_t>(p.y + 5);
    }
    c.sprites.at(2).paths.at(2).points.at(1).x = 1;
    c.sprites.at(1).paths.at(1).points.at(1).x = 1;
    c.input.pathsHidden = true;
    c.input.skipVisibilityPass = true;
    c.line(2, 1, 1).setVisible(false);
    c.plot({.redrawPath = true});

    EXPECT_FLOAT_EQ(c.box(2, 1, 1).left(), 110);
    EXPECT_FLOAT_EQ(c.box(2, 1, 1).top(), 205);
    expectEnds(c.line(2, 1, 1), {118.5f, 213.5f, 318.5f, 213.5f});
    expectEnds(c.line(2, 1, 2), {318.5f, 213.5f, 218.5f, 413.5f});
    expectEnds(c.line(2, 1, 3), {218.5f, 413.5f, 118.5f, 213.5f});
    // Its segments are shown whatever pathsHidden says; a hidden box stays hidden.
    EXPECT_TRUE(c.line(2, 1, 1).visible());
    EXPECT_FALSE(c.box(2, 1, 2).visible());
    // Styles, the label and every other path stay as they were.
    EXPECT_EQ(c.line(2, 1, 1).borderWidth(), 3);
    EXPECT_FLOAT_EQ(c.scene.aLabel(2).left(), 100);
    EXPECT_FLOAT_EQ(c.box(2, 2, 1).left(), 700);
    EXPECT_FLOAT_EQ(c.box(1, 1, 1).left(), 10);
}

TEST(CanvasRedraw, TheTrianglePathOfTheCurrentPathRedraw) {
    Canvas c;
    c.fullRedraw();
    c.select(2, 1);
    c.plot({.redrawPath = true});
    EXPECT_FLOAT_EQ(c.box(2, 1, 3).left(), 200);
    EXPECT_FLOAT_EQ(c.box(2, 1, 3).top(), 400);
    expectEnds(c.line(2, 1, 1), {108.5f, 208.5f, 308.5f, 208.5f});
    expectEnds(c.line(2, 1, 2), {308.5f, 208.5f, 208.5f, 408.5f});
    expectEnds(c.line(2, 1, 3), {208.5f, 408.5f, 108.5f, 208.5f});
}

TEST(CanvasRedraw, DragStepMovesTheBoxAndHidesTheTwoSegmentsThatMeetAtThePoint) {
    struct Case {
        int point;
        std::vector<int> hidden;  // segments (by point) hidden in a path of five points
    };
    const Case cases[] = {{1, {1, 5}}, {3, {2, 3}}, {5, {4, 5}}};
    for (const Case& e : cases) {
        SCOPED_TRACE(e.point);
        Canvas c;
        c.sprites = document({sprite("Five", {path("P", {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}})})});
        c.fullRedraw();
        c.select(1, 1, e.point);
        c.point(1, 1, e.point).x = 100;
        c.point(1, 1, e.point).y = 200;
        c.input.skipVisibilityPass = true;
        c.plot({.nolineRedraw = true});
        EXPECT_FLOAT_EQ(c.box(1, 1, e.point).left(), 100);
        EXPECT_FLOAT_EQ(c.box(1, 1, e.point).top(), 200);
        for (int k = 1; k <= 5; ++k) {
            const bool hidden = std::find(e.hidden.begin(), e.hidden.end(), k) != e.hidden.end();
            EXPECT_EQ(c.line(1, 1, k).visible(), !hidden) << "segment " << k;
            EXPECT_TRUE(c.box(1, 1, k).visible());
        }
        // The segments keep their old ends until the redraw that ends the drag.
        EXPECT_FLOAT_EQ(c.line(1, 1, e.point).x1(), 8.5f + 100 * (e.point - 1));
        c.input.skipVisibilityPass = false;
        c.plot();
        EXPECT_TRUE(c.line(1, 1, e.point).visible());
        EXPECT_FLOAT_EQ(c.line(1, 1, e.point).x1(), 108.5f);
        EXPECT_FLOAT_EQ(c.line(1, 1, e.point).y1(), 208.5f);
    }
}

TEST(CanvasRedraw, DragStepInPathsOfTwoAndOnePoints) {
    Canvas c;
    c.fullRedraw();
    c.select(1, 1, 2);
    c.input.skipVisibilityPass = true;
    c.plot({.nolineRedraw = true});
    EXPECT_FALSE(c.line(1, 1, 1).visible());
    EXPECT_FALSE(c.line(1, 1, 2).visible());
    c.select(3, 1, 1);
    c.plot({.nolineRedraw = true});
    EXPECT_FALSE(c.line(3, 1, 1).visible());
    EXPECT_TRUE(c.line(2, 1, 1).visible());
    // Dragging point 1 of path 1 leaves the label until the full redraw.
    c.point(3, 1, 1).x = 20;
    c.plot({.nolineRedraw = true});
    EXPECT_FLOAT_EQ(c.scene.aLabel(3).left(), 500);
    c.input.skipVisibilityPass = false;
    c.plot();
    EXPECT_FLOAT_EQ(c.scene.aLabel(3).left(), 20);
    EXPECT_FLOAT_EQ(c.scene.aLabel(3).top(), 617);
}

TEST(CanvasRedraw, PointRedrawJoinsCornersAndRedrawPointAloneIsAFullPlacement) {
    Canvas c;
    c.sprites = document({sprite("Four", {path("P", {{10, 10}, {20, 30}, {40, 50}, {60, 70}})})});
    c.fullRedraw();
    c.select(1, 1, 2);
    c.plot({.redrawPoint = true, .nolineRedraw = true});
    expectEnds(c.line(1, 1, 2), {20, 30, 10, 10});
    EXPECT_TRUE(c.line(1, 1, 2).visible());
    c.select(1, 1, 1);
    c.plot({.redrawPoint = true, .nolineRedraw = true});
    expectEnds(c.line(1, 1, 1), {10, 10, 60, 70});
    c.select(1, 1, 4);
    c.plot({.redrawPoint = true, .nolineRedraw = true});
    expectEnds(c.line(1, 1, 4), {60, 70, 10, 10});

    // Alone, redrawPoint is no placement of its own: the full placement aims from centres.
    c.plot({.redrawPoint = true});
    expectEnds(c.line(1, 1, 2), {28.5f, 38.5f, 48.5f, 58.5f});
    // redrawPath wins over nolineRedraw.
    c.point(1, 1, 4).x = 0;
    c.input.skipVisibilityPass = true;
    c.plot({.redrawPath = true, .nolineRedraw = true});
    EXPECT_TRUE(c.line(1, 1, 4).visible());
    EXPECT_FLOAT_EQ(c.box(1, 1, 4).left(), 0);
}

TEST(CanvasRedraw, ClearInvisibleHidesEveryBoxAndSegmentBeforeTheVisibilityPass) {
    Canvas c;
    c.fullRedraw();
    c.select(2, 1, 1);
    c.input.skipVisibilityPass = true;
    c.plot({.redrawPath = true, .clearInvisible = true});
    EXPECT_FALSE(c.box(1, 1, 1).visible());
    EXPECT_FALSE(c.box(2, 1, 1).visible());
    EXPECT_TRUE(c.line(2, 1, 1).visible());  // the current path's segments are shown again
    EXPECT_FALSE(c.line(1, 1, 1).visible());
}

TEST(CanvasRedraw, NeverFailsIntoItsCallerWhateverItCannotPlace) {
    // A sprite without paths, a path without points, a style switch that is no Boolean.
    Canvas c;
    editor::SpriteRecord noPaths = sprite("Bare", {});
    editor::SpriteRecord emptyPath = sprite("Empty", {path("P", {})});
    c.sprites = document({noPaths, emptyPath, textSprite("Hi", "Arial", "S:12:0:maybe:False:False:False"),
                          sprite("Last", {path("P", {{1, 2}})})});
    canvas::PlotResult result;
    ASSERT_NO_THROW(result = c.fullRedraw());
    EXPECT_GT(result.skippedSteps, 0);
    EXPECT_EQ(c.point(4, 1, 1).canvasBox, c.scene.aPoint.handle(3));  // the rest is placed
    EXPECT_FLOAT_EQ(c.scene.aLabel(4).top(), 19);
    EXPECT_EQ(c.scene.aLabel(1).caption(), "Bare");

    // Modes without the object update, on a scene that has no objects yet.
    Canvas fresh;
    fresh.select(2, 1, 2);
    for (PlotFlags flags : {PlotFlags{}, PlotFlags{.redrawPath = true}, PlotFlags{.nolineRedraw = true},
                            PlotFlags{.redrawPoint = true, .nolineRedraw = true}}) {
        EXPECT_NO_THROW(result = fresh.plot(flags));
        EXPECT_GT(result.skippedSteps, 0);
    }
    // A selection that names nothing, in every mode.
    c.select(9, 4, 7);
    for (PlotFlags flags : {PlotFlags{.redrawPath = true}, PlotFlags{.nolineRedraw = true},
                            PlotFlags{.redrawPoint = true, .nolineRedraw = true}})
        EXPECT_NO_THROW(c.plot(flags));
    c.input.pathsHidden = true;
    EXPECT_NO_THROW(c.plot());
    EXPECT_TRUE(c.messages.empty());

    // A message box that fails does not fail the redraw either.
    c.select(-1, 0);
    EXPECT_NO_THROW(canvas::plotPoints(c.sprites, c.scene, c.input, {},
                                       [](const std::string&) { throw std::runtime_error("no display"); }));
}

TEST(CanvasRedraw, StaleHandlesReadAsNotLoaded) {
    Canvas c;
    c.fullRedraw();
    const editor::PointRecord copied = c.point(2, 1, 2);  // as a clipboard or undo snapshot keeps it
    c.scene.aPoint.unloadFrom(1);
    c.scene.aLine.unloadFrom(1);
    EXPECT_EQ(c.scene.aLine.resolve(copied.canvasLine), nullptr);
    c.fullRedraw();  // the same element numbers are loaded again
    EXPECT_TRUE(c.scene.aLine.isLoaded(copied.canvasLine.index));
    EXPECT_EQ(c.scene.aLine.resolve(copied.canvasLine), nullptr);
    EXPECT_NE(c.scene.aLine.resolve(c.point(2, 1, 2).canvasLine), nullptr);
}

// ---- label fonts ----

struct LabelCase {
    const char* style;
    double size;
    canvas::ColorNumber color;
    bool bold, strikethrough, italic, underline;
};

TEST(CanvasRedrawLabels, TextSpritesShowTheirOwnFontAndStyle) {
    const LabelCase cases[] = {
        {"S:30:255:True:False:True:False", 30, 255, true, false, true, false},
        {"S:20:16777215:true:1:0:FALSE:0", 20, 0xFFFFFF, true, true, false, false},
        {"", 12, 0, false, false, false, false},           // no entry 99
        {"S", 12, 0, false, false, false, false},          // nothing after the S
        {"S:9000:0:False:False:False:False", 500, 0, false, false, false, false},  // capped as the player caps
        {"S:14:254.5:::True:", 14, 254, false, false, true, false},               // empty switches are False
        {"S:16:0:maybe:True:False:False", 16, 0, false, true, false, false},      // a non-Boolean is passed over
    };
    for (const LabelCase& e : cases) {
        SCOPED_TRACE(e.style);
        Canvas c;
        c.sprites = document({textSprite("Hello", "Courier New", e.style)});
        c.fullRedraw();
        const canvas::CanvasLabel& label = c.scene.aLabel(1);
        EXPECT_EQ(label.font().name, "Courier New");
        EXPECT_DOUBLE_EQ(label.font().size, e.size);
        EXPECT_EQ(label.foreColor(), e.color);
        EXPECT_EQ(label.font().bold, e.bold);
        EXPECT_EQ(label.font().strikethrough, e.strikethrough);
        EXPECT_EQ(label.font().italic, e.italic);
        EXPECT_EQ(label.font().underline, e.underline);
        EXPECT_EQ(label.caption(), "Hello");
        // Sized to its caption in that font.
        EXPECT_FLOAT_EQ(label.width(), static_cast<float>(5 * e.size / 2 + 4));
    }
}

TEST(CanvasRedrawLabels, EveryLabelGetsItsOwnStyleNeverThePreviousSpritesOne) {
    Canvas c;
    c.sprites = document({textSprite("Big", "Arial", "S:40:255:True:True:True:True"),
                          textSprite("Short", "Arial", "S:20"), sprite("Image", {path("P", {{1, 1}})}),
                          textSprite("None", "Arial", "")});
    c.fullRedraw();
    const canvas::CanvasLabel& second = c.scene.aLabel(2);
    EXPECT_DOUBLE_EQ(second.font().size, 20);
    EXPECT_EQ(second.foreColor(), canvas::kBlack);
    EXPECT_FALSE(second.font().bold);
    EXPECT_FALSE(second.font().underline);
    EXPECT_EQ(c.scene.aLabel(3).font(), canvas::LabelFont{});
    EXPECT_DOUBLE_EQ(c.scene.aLabel(4).font().size, 12);
    EXPECT_FALSE(c.scene.aLabel(4).font().italic);
}

TEST(CanvasRedrawLabels, WithoutShowTextOrWithTextInOtherCapitalsTheLabelIsPlain) {
    Canvas c;
    editor::SpriteRecord capitals = textSprite("Caps", "Arial", "S:30:255:True:False:False:False");
    capitals.image = "TEXT";
    c.sprites = document({textSprite("Hello", "Arial", "S:30:255:True:False:False:False"), capitals});
    c.fullRedraw();
    EXPECT_DOUBLE_EQ(c.scene.aLabel(1).font().size, 30);
    EXPECT_EQ(c.scene.aLabel(2).font(), canvas::LabelFont{});
    c.input.showText = false;
    c.plot();
    EXPECT_EQ(c.scene.aLabel(1).font(), canvas::LabelFont{});
    EXPECT_EQ(c.scene.aLabel(1).foreColor(), canvas::kBlack);
}

TEST(CanvasRedrawLabels, ARefusedFontLeavesTheLabelsFontAndTheRestOfTheStyleApplies) {
    Canvas c;
    c.sprites = document({textSprite("Hello", "No Such Face", "S:30:255:True:False:False:False")});
    canvas::PlotResult result;
    ASSERT_NO_THROW(result = c.fullRedraw());
    EXPECT_GT(result.skippedSteps, 0);
    EXPECT_EQ(c.scene.aLabel(1).font().name, "MS Sans Serif");
    EXPECT_DOUBLE_EQ(c.scene.aLabel(1).font().size, 30);
    EXPECT_TRUE(c.scene.aLabel(1).font().bold);
}

}  // namespace
