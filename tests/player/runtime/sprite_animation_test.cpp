// Sprite-sheet cells: how they advance and loop, and the texture coordinates they give.

#include "player/runtime/sprite.h"
#include "sprite_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace fixtures;

namespace {

// A sheet started the way the StartAnimation effect starts it.
Sprite sheet(int columns, int rows, std::pair<int, int> first, std::pair<int, int> last, int loops, float framesPerCell,
             int frameStep)
{
    // The first and last cells are given 1-based as (row, column), stored as start and end the way
    // StartAnimation stores them, with the current cell taken 0-based from the first.
    Sprite s;
    s.sheetColumns = columns;
    s.sheetRows = rows;
    s.framesPerCell = framesPerCell;
    s.frameStep = frameStep;
    s.startRow = first.first;
    s.startColumn = first.second;
    s.endRow = last.first;
    s.endColumn = last.second;
    s.loopsLeft = loops;
    s.frameRow = s.startRow - 1;
    s.frameColumn = s.startColumn - 1;
    // The countdown is framesPerCell truncated to an int.
    s.frameCountdown = static_cast<int>(framesPerCell);
    s.animating = true;
    return s;
}

// The cell after each of n animation steps, as "row.column", 1-based.
std::vector<std::string> cells(Sprite& s, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        // Each call is one frame of animation; the cell is recorded after it.
        s.stepAnimation();
        out.push_back(std::to_string(s.frameRow + 1) + "." + std::to_string(s.frameColumn + 1));
    }
    return out;
}

} // namespace

TEST(SpriteAnimation, CellSequences)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        Sprite start;
        int steps;
        V expected;
    };
    // Step -1 from cell 3 runs 1.2, 1.1, then wraps to the end cell 1.3.
    Sprite backward = sheet(3, 1, {1, 1}, {1, 3}, -1, 1, -1);
    backward.frameColumn = 2;   // from cell 3
    // In every sequence the cell changes only when the countdown runs out, so with two frames a
    // cell the first step still shows 1.1.
    const Case cases[] = {
        {"once, two frames a cell", sheet(3, 1, {1, 1}, {1, 3}, 1, 2, 1), 8,
         V{"1.1", "1.2", "1.2", "1.3", "1.3", "1.3", "1.3", "1.3"}},
        {"endless", sheet(3, 1, {1, 1}, {1, 3}, -1, 1, 1), 7, V{"1.2", "1.3", "1.1", "1.2", "1.3", "1.1", "1.2"}},
        {"endless backward", backward, 6, V{"1.2", "1.1", "1.3", "1.2", "1.1", "1.3"}},
        {"row by row", sheet(4, 2, {1, 1}, {2, 4}, -1, 1, 1), 8,
         V{"1.2", "1.3", "1.4", "2.1", "2.2", "2.3", "2.4", "1.1"}},
        {"loop count 0 stops before any change", sheet(4, 2, {1, 1}, {2, 4}, 0, 1, 1), 3, V{"1.1", "1.1", "1.1"}},
        {"step 0 holds the cell", sheet(4, 1, {1, 2}, {1, 4}, -1, 1, 0), 3, V{"1.2", "1.2", "1.2"}},
        {"step 2 drops the overshoot at a row end", sheet(3, 2, {1, 1}, {2, 3}, -1, 1, 2), 4,
         V{"1.3", "2.1", "2.3", "1.1"}},
        {"twice", sheet(2, 1, {1, 1}, {1, 2}, 2, 1, 1), 5, V{"1.2", "1.1", "1.2", "1.2", "1.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s = c.start;
        EXPECT_EQ(cells(s, c.steps), c.expected);
    }
}

TEST(SpriteAnimation, PlayingOnceStopsOnTheLastCell)
{
    Sprite s = sheet(3, 1, {1, 1}, {1, 3}, 1, 2, 1);
    // Six steps play the single loop through at two frames a cell.
    cells(s, 6);
    EXPECT_EQ(s.loopsLeft, 0);
    s.stepAnimation();
    // With no loops left the next step ends the animation and keeps column 2, the last cell.
    EXPECT_FALSE(s.animating);
    EXPECT_EQ(s.frameColumn, 2);
}

TEST(SpriteAnimation, CountdownRunsWhileIdle)
{
    Sprite s;
    // A default sprite is not animating; the countdown still falls by one a step, 3 to 1 in two
    // steps, and the cell stays.
    s.frameCountdown = 3;
    s.stepAnimation();
    s.stepAnimation();
    EXPECT_EQ(s.frameCountdown, 1);
    EXPECT_EQ(s.frameColumn, 0);
}

TEST(SpriteAnimation, TexCoordsOfTheCurrentCellWithFlips)
{
    struct Case {
        const char* name;
        int columns, rows, column, row;
        bool flipH, flipV;
        // The expected u and v for vertices 0 to 3: vertices 0 and 1 along the top edge, 2 and 3
        // along the bottom, left before right.
        float u[4];
        float v[4];
    };
    const Case cases[] = {
        {"whole image", 1, 1, 0, 0, false, false, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"cell 2 of 4 x 2, row 2", 4, 2, 1, 1, false, false, {0.25f, 0.5f, 0.25f, 0.5f}, {0.5f, 0.5f, 1, 1}},
        {"mirrored, 2 columns at column 0", 2, 1, 0, 0, true, false, {0.5f, 0, 0.5f, 0}, {0, 0, 1, 1}},
        {"upside down", 1, 2, 0, 0, false, true, {0, 1, 0, 1}, {0.5f, 0.5f, 0, 0}},
        {"both flips", 2, 2, 1, 0, true, true, {1, 0.5f, 1, 0.5f}, {0.5f, 0.5f, 0, 0}},
        {"a sheet of 0 columns and rows is one cell", 0, 0, 0, 0, false, false, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"negative counts too", -3, -1, 0, 0, false, false, {0, 1, 0, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s;
        s.sheetColumns = c.columns;
        s.sheetRows = c.rows;
        s.frameColumn = c.column;
        s.frameRow = c.row;
        s.setFlipHorizontal(c.flipH);
        s.setFlipVertical(c.flipV);
        Quad quad = unitQuad();
        for (QuadVertex& v : quad)
            v.diffuse = 0x12345678u;
        s.writeFrameTexCoords(quad);
        const Quad unit = unitQuad();
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(quad[i].u, c.u[i]) << "vertex " << i;
            EXPECT_FLOAT_EQ(quad[i].v, c.v[i]) << "vertex " << i;
            EXPECT_EQ(quad[i].x, unit[i].x);
            EXPECT_EQ(quad[i].y, unit[i].y);
            EXPECT_EQ(quad[i].diffuse, 0x12345678u);   // left as it was
        }
    }
}

TEST(SpriteAnimation, AnimationRunsInsideTheFrameUpdate)
{
    // A sprite that moves on: its first point defines a 3-cell sheet (64 ms = 2 frames a cell)
    // and starts it once.
    ScriptSprite script = makeScriptSprite(
        {{{0, 0, "(15,S:3:64:64:1:64:0:inf)(18,S:<1.1>-<1.3><1>)"}, {1000, 0, ""}}}, 1);
    Sprite s = makeTextSprite(script);
    std::vector<int> seen;
    // At 64 ms, 2 frames a cell: the first frame applies the point and shows cell 1, then the cell
    // changes every second frame until the single loop ends on cell 3.
    for (int i = 0; i < 8; ++i) {
        runFrame(s);
        seen.push_back(s.frameColumn + 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(s.animating);
}
