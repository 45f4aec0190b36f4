// Guidelines: placing them through the mouse, snapping the current point to them with the
// distances measured from a box at the mouse, and removing those near the mouse.

#include "editing_fixture.h"

#include "editor/editing/guidelines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace canvas_test;
using editing_test::Session;

// A guideline to place: kind 'h' gives a horizontal line at y = at, and any other kind gives a
// vertical line at x = at.
struct Guide {
    char kind;  // 'h' or 'v'
    int at;
};

// Places the guidelines in the given order, which the tests rely on where the first placed one
// wins a tie or where the survivors must keep their order.
void place(Session& s, const std::vector<Guide>& guides) {
    for (const Guide& g : guides) {
        if (g.kind == 'h') {
            // The add functions draw the line through the mouse, so only the coordinate across the
            // line matters and the other one is set to 0.
            s.moveTo(0, g.at);
            editing::addHorizontalGuideline(s.e);
        } else {
            s.moveTo(g.at, 0);
            editing::addVerticalGuideline(s.e);
        }
    }
}

TEST(Guidelines, PlacingDrawsADottedLineThroughTheMouseAcrossTheWindow) {
    Session s;
    s.host.width = 1024;
    s.host.height = 740;
    s.moveTo(300, 250);
    const editor::SpriteList before = s.sprites;
    editing::addHorizontalGuideline(s.e);
    editing::addVerticalGuideline(s.e);
    editing::addVerticalGuideline(s.e);  // the same place again: a second guideline
    // Each call adds one line, a duplicate included, so three calls give an upper bound of 3 with
    // the lines at indexes 1 to 3.
    ASSERT_EQ(s.e.scene.guideLine.ubound(), 3);
    const canvas::CanvasLine& h = s.e.scene.guideLine(1);
    EXPECT_TRUE(h.visible());
    EXPECT_EQ(h.borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_FLOAT_EQ(h.x1(), 0);
    // The horizontal guideline spans the host's whole width, 0 to 1024, at the mouse's y; the
    // vertical one spans the height, 0 to 740, at the mouse's x.
    EXPECT_FLOAT_EQ(h.x2(), 1024);
    EXPECT_FLOAT_EQ(h.y1(), 250);
    EXPECT_FLOAT_EQ(h.y2(), 250);
    const canvas::CanvasLine& v = s.e.scene.guideLine(2);
    EXPECT_FLOAT_EQ(v.x1(), 300);
    EXPECT_FLOAT_EQ(v.x2(), 300);
    EXPECT_FLOAT_EQ(v.y1(), 0);
    EXPECT_FLOAT_EQ(v.y2(), 740);
    // Placing touches only the canvas: the document and the host's messages stay as they were.
    EXPECT_EQ(s.sprites, before);
    EXPECT_TRUE(s.host.messages.empty());
}

struct SnapCase {
    const char* what;
    std::vector<Guide> guides;
    int mouseX, mouseY;
    int expectX, expectY;  // the current point starts at (300, 200)
};

TEST(Guidelines, SnappingTable) {
    // The table fits a box whose top and left edges sit at the mouse and whose bottom and right
    // edges lie 17 further on, snapping only below a distance of 20. With the mouse at y 81 the
    // bottom edge is at 98, 2 short of 100, so the point goes to 81 + 2 = 83. In the tie, top 104
    // is 3 from 101 and bottom 121 is 3 from 124, and 104 + 3 = 107 wins. An axis without a snap
    // keeps the point's own coordinate: x stays 300 while the mouse is at 600.
    const std::vector<SnapCase> cases = {
        {"top edge 10 below a guideline", {{'h', 100}}, 600, 110, 300, 100},
        {"bottom edge 2 above a guideline", {{'h', 100}}, 600, 81, 300, 83},
        {"top edge exactly 20 away does not snap", {{'h', 100}}, 600, 120, 300, 200},
        {"two guidelines: the bottom edge's is nearer", {{'h', 100}, {'h', 130}}, 600, 110, 300, 113},
        {"left edge 10 right of a guideline", {{'v', 100}}, 110, 600, 100, 200},
        {"right edge 2 left of a guideline", {{'v', 100}}, 81, 600, 83, 200},
        {"both axes at once", {{'h', 100}, {'v', 500}}, 495, 95, 500, 100},
        {"equal distances go to the bottom edge", {{'h', 101}, {'h', 124}}, 600, 104, 300, 107},
        {"of two equally near guidelines the first placed wins", {{'h', 96}, {'h', 104}}, 600, 100, 300, 96},
        {"no guideline at all", {}, 300, 200, 300, 200},
        {"far from every guideline", {{'h', 400}, {'v', 50}}, 600, 600, 300, 200},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Point 2 of the path, at (300, 200), is the point that snaps; point 1 at (10, 10) must
        // not move.
        Session s(document({sprite("Ball", {path("P", {{10, 10}, {300, 200}})})}));
        place(s, c.guides);
        s.select(1, 1, 2);
        s.moveTo(c.mouseX, c.mouseY);
        editing::snapToGuidelines(s.e);
        EXPECT_EQ(s.point(1, 1, 2).x, c.expectX);
        EXPECT_EQ(s.point(1, 1, 2).y, c.expectY);
        EXPECT_EQ(s.point(1, 1, 1).x, 10);
        EXPECT_TRUE(s.host.messages.empty());
    }
}

TEST(Guidelines, ASnapEndsTheDragAndRedrawsWhileTheModeIsOn) {
    Session s(document({sprite("Ball", {path("P", {{10, 10}, {300, 200}})})}));
    place(s, {{'h', 100}});
    s.select(1, 1, 2);
    // The drag flags are set by hand so the test can show that the snap clears them.
    s.e.state.draggingPoint = true;
    s.e.state.pathDragArmed = true;
    // The mouse last moved there (the point did not follow: the snap itself is under test).
    s.e.state.mouseX = 300;
    s.e.state.mouseY = 105;
    editing::snapToGuidelines(s.e);
    EXPECT_FALSE(s.e.state.draggingPoint);
    EXPECT_FALSE(s.e.state.pathDragArmed);
    // In the mode the canvas is redrawn at once, so box 2's top follows the snapped y of 100.
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(2).top(), 100);

    // Outside the mode the point moves, the canvas is left alone.
    s.host.timer = false;
    place(s, {{'v', 400}});
    // The left edge at 395 is 5 from the new guideline at 400, and the top edge at 105 is 5 from
    // 100, so both axes snap.
    s.moveTo(395, 105);
    editing::snapToGuidelines(s.e);
    EXPECT_EQ(s.point(1, 1, 2).x, 400);
    EXPECT_FLOAT_EQ(s.e.scene.aPoint(2).left(), 300);
}

TEST(Guidelines, WithoutACurrentPointSnappingChangesNothing) {
    // Each selection names no point: sprite 0, point 0, point 3 of two, sprite 2 of one, and
    // sprite -1.
    for (const canvas::Selection& selection :
         {canvas::Selection{0, 0, 0}, canvas::Selection{1, 1, 0}, canvas::Selection{1, 1, 3}, canvas::Selection{2, 1, 1},
          canvas::Selection{-1, 0, 2}}) {
        Session s(document({sprite("Ball", {path("P", {{10, 10}, {300, 200}})})}));
        place(s, {{'h', 100}, {'v', 100}});
        s.select(selection.currentSprite, selection.currentPath, selection.currentPoint);
        s.moveTo(100, 100);
        s.e.state.draggingPoint = true;
        const editor::SpriteList before = s.sprites;
        editing::snapToGuidelines(s.e);
        EXPECT_EQ(s.sprites, before);
        // The drag flag is still set, which shows the snap returned before it ended the drag.
        EXPECT_TRUE(s.e.state.draggingPoint);
    }
}

struct RemoveCase {
    const char* what;
    std::vector<Guide> guides;
    int mouseX, mouseY;
    std::vector<Guide> left;
};

// Reads the loaded guidelines back in index order. A line with equal x ends counts as vertical and
// takes its position from x1; any other counts as horizontal and takes it from y1.
std::vector<Guide> guidesOf(Session& s) {
    std::vector<Guide> result;
    s.e.scene.guideLine.forEachLoaded(1, [&](int, const canvas::CanvasLine& line) {
        if (line.x1() == line.x2()) result.push_back({'v', static_cast<int>(line.x1())});
        else result.push_back({'h', static_cast<int>(line.y1())});
    });
    return result;
}

TEST(Guidelines, RemovalTable) {
    const std::vector<RemoveCase> cases = {
        {"5 to the left", {{'v', 200}}, 195, 50, {}},
        {"5 to the right", {{'v', 200}}, 205, 50, {}},
        {"6 to the right stays", {{'v', 200}}, 206, 50, {{'v', 200}}},
        {"6 to the left stays", {{'v', 200}}, 194, 50, {{'v', 200}}},
        {"a horizontal one by the mouse's y", {{'h', 300}}, 900, 305, {}},
        {"a crossing removes both", {{'h', 300}, {'v', 200}}, 200, 300, {}},
        {"placed twice, both go", {{'v', 200}, {'v', 200}}, 201, 0, {}},
        {"every one within reach goes, the rest keep their order",
         {{'v', 100}, {'v', 198}, {'h', 50}, {'v', 204}, {'h', 700}, {'v', 600}},
         200, 400,
         {{'v', 100}, {'h', 50}, {'h', 700}, {'v', 600}}},
        {"no guideline at all", {}, 200, 300, {}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        place(s, c.guides);
        s.moveTo(c.mouseX, c.mouseY);
        editing::removeGuidelineAtMouse(s.e);
        const std::vector<Guide> left = guidesOf(s);
        ASSERT_EQ(left.size(), c.left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(left[i].kind, c.left[i].kind) << i;
            EXPECT_EQ(left[i].at, c.left[i].at) << i;
        }
        // The upper bound equals the number of survivors, so they fill the indexes from 1 up with
        // no gap left by the removed lines.
        EXPECT_EQ(s.e.scene.guideLine.ubound(), static_cast<int>(c.left.size()));
    }
}

TEST(Guidelines, GuidelinesStayWhenTheModeIsLeftAndAnotherDocumentIsLoaded) {
    Session s;
    place(s, {{'h', 100}});
    editing::leavePointEditingMode(s.e);
    // Replacing the sprite list outside the mode does not clear the guidelines.
    s.sprites = document({sprite("New", {path("P", {{0, 0}, {50, 300}})})});
    editing::enterPointEditingMode(s.e);
    editing::updateTimerTick(s.e);
    ASSERT_EQ(s.e.scene.guideLine.ubound(), 1);
    EXPECT_TRUE(s.e.scene.guideLine(1).visible());
    s.select(1, 1, 2);
    s.moveTo(50, 110);
    editing::snapToGuidelines(s.e);
    // The new path's point 2 is at (50, 300). With the mouse at y 110, the top edge is 10 below
    // the kept guideline, so the point snaps to 100.
    EXPECT_EQ(s.point(1, 1, 2).y, 100);
}

}  // namespace
