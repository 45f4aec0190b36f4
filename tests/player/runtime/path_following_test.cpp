// Travelling from point to point: step sizes, snapping, the order of points and paths,
// pauses, sprites that never move, and random coordinates.

#include "player/runtime/sprite.h"
#include "sprite_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace fixtures;

namespace {

// An image sprite whose step is exactly `step` world units, heading for (tx, ty).
Sprite moverAt(ScriptSprite& script, float px, float py, float tx, float ty, float step)
{
    // The speed is step x 500 because an image sprite's step is speed / 500 world units.
    script = makeScriptSprite({{{tx, ty, ""}}}, step * 500.0);
    Sprite s;
    s.setScriptSprite(&script);
    s.setPosition(px, py, 0);
    return s;
}

// Runs frames and counts the brightening handed to the renderer, taken and still pending:
// with one (9,1) on a point, the number of times the point was applied.
int brightenings(Sprite& s, int frames)
{
    int total = 0;
    for (int i = 0; i < frames; ++i)
        total += runFrame(s).ambientDelta.red;
    return total + s.pendingAmbientDelta.red;
}

} // namespace

TEST(PathFollowing, StepSizeFromTheSpeed)
{
    struct Case {
        const char* name;
        bool text;
        double speed;
        float step;
    };
    // Image step = speed / 500 world units, for example 250 / 500 = 0.5. Text step = speed x 0.95
    // pixels, for example 20 x 0.95 = 19.
    const Case cases[] = {
        {"image: speed / 500 world units", false, 5, 0.01f},
        {"image, speed 250", false, 250, 0.5f},
        {"text: speed x 0.95 pixels", true, 5, 4.75f},
        {"text, speed 20", true, 20, 19.0f},
        {"standing", false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script = makeScriptSprite({{{0, 0, ""}}}, c.speed);
        Sprite s;
        s.setScriptSprite(&script);
        s.setIsText(c.text);
        EXPECT_FLOAT_EQ(s.stepSize(), c.step);
    }
}

TEST(PathFollowing, ImageStepIsAboutPointNineThreeSpeedInPixels)
{
    ScriptSprite script = makeScriptSprite({{{100, 300, ""}, {900, 300, ""}}}, 5);
    toWorld(script);
    Sprite s = makeImageSprite(script);
    runFrame(s);
    const d3dx::Vector3 start(script.paths[0].points[0].x, script.paths[0].points[0].y, 0);
    EXPECT_NEAR(s.x() - start.x, 0.01f, 1e-6f);
    EXPECT_EQ(s.y(), start.y);
    const float pixels = (s.x() - start.x) / 0.0021466f;
    EXPECT_NEAR(pixels, 0.93f * 5, 0.01f);
}

TEST(PathFollowing, OneMoveTowardTheTarget)
{
    struct Case {
        const char* name;
        glm::vec2 from;
        glm::vec2 to;
        glm::vec2 after;
    };
    // Step 10 throughout.
    const Case cases[] = {
        {"x major, no snap", {0, 0}, {100, 40}, {10, 4}},
        {"x major, y within a step snaps", {0, 0}, {100, 5}, {10, 5}},
        {"x major, both snap", {95, 0}, {100, 1}, {100, 1}},
        {"x major, leftward", {0, 0}, {-100, 50}, {-10, 5}},
        {"x major, minor snaps only on its distance before the move", {0, 0}, {20, 10}, {10, 5}},
        {"y major, minor snaps only on its distance before the move", {0, 0}, {10, 20}, {5, 10}},
        {"equal distances: y major", {0, 0}, {30, 30}, {10, 10}},
        {"equal distances: y major decides which snaps", {0, 0}, {15, 15}, {10, 15}},
        {"equal distances, both negative", {0, 0}, {-30, -30}, {-10, -10}},
        {"y major, upward", {0, 0}, {-20, -100}, {-2, -10}},
        {"y major, x within a step snaps", {0, 0}, {5, 100}, {5, 10}},
        {"on the target", {7, 7}, {7, 7}, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script;
        Sprite s = moverAt(script, c.from.x, c.from.y, c.to.x, c.to.y, 10.0f);
        const glm::vec2 next = s.moveTowardPoint();
        EXPECT_NEAR(next.x, c.after.x, 1e-5f);
        EXPECT_NEAR(next.y, c.after.y, 1e-5f);
    }
    // A step of 0 leaves the sprite where it is.
    ScriptSprite script;
    Sprite still = moverAt(script, 0, 0, 100, 0, 0.0f);
    // A step of 0 returns the current position whatever the target.
    EXPECT_EQ(still.moveTowardPoint(), glm::vec2(0, 0));
}

TEST(PathFollowing, TextSpriteSnapsThenAppliesTheNextPointInTheThirdFrame)
{
    // The text step is 4.75. Frame 1 moves x to 4.75 and y snaps to 4, because the distance was
    // within one step. Frame 2 reaches x 10. The effect on that point shows only in frame 3.
    ScriptSprite script = makeScriptSprite({{{0, 0, ""}, {10, 4, "(26,255)"}}}, 5);
    Sprite s = makeTextSprite(script);
    runFrame(s);
    EXPECT_FLOAT_EQ(s.x(), 4.75f);
    EXPECT_FLOAT_EQ(s.y(), 4.0f);   // within one step before the move
    runFrame(s);
    EXPECT_EQ(s.x(), 10.0f);
    EXPECT_EQ(s.y(), 4.0f);
    EXPECT_EQ(s.textColor, (Rgb{0, 0, 0}));
    runFrame(s);
    EXPECT_EQ(s.textColor, (Rgb{255, 0, 0}));
}

TEST(PathFollowing, PointsAndPathsFollowInOrder)
{
    struct Case {
        const char* name;
        std::vector<std::vector<PointSpec>> paths;
        std::vector<glm::vec2> visits;   // where the sprite stands after each frame
    };
    // A speed of 1000 covers any distance here in one frame, so each frame lands on the next
    // point. After the last point of the last path, the sprite goes back to the first point of the
    // first path.
    const Case cases[] = {
        {"one path of three points",
         {{{0, 0, ""}, {100, 0, ""}, {100, 100, ""}}},
         {{100, 0}, {100, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 0}}},
        {"two paths of two points",
         {{{0, 0, ""}, {100, 0, ""}}, {{200, 200, ""}, {300, 200, ""}}},
         {{100, 0}, {200, 200}, {300, 200}, {0, 0}, {100, 0}, {200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script = makeScriptSprite(c.paths, 1000);   // 950 pixels a frame
        Sprite s = makeTextSprite(script);
        for (const glm::vec2& expected : c.visits) {
            runFrame(s);
            EXPECT_EQ(glm::vec2(s.x(), s.y()), expected);
        }
    }
}

TEST(PathFollowing, DelayHoldsTheSpriteAfterThisFramesMove)
{
    struct Case {
        int milliseconds;
        int stillFrames;   // frames standing still after the move of the arrival frame
    };
    // The table fits still frames = ms / 32 - 1, at least 0: 640 gives 19 and 100 gives 2. Values
    // under 64, and zero or negative ones, give no pause.
    const Case cases[] = {{640, 19}, {320, 9}, {100, 2}, {64, 1}, {32, 0}, {31, 0}, {0, 0}, {-500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        ScriptSprite script =
            makeScriptSprite({{{0, 0, "(5," + std::to_string(c.milliseconds) + ")"}, {1000, 0, ""}}}, 20);
        Sprite s = makeTextSprite(script);
        runFrame(s);
        EXPECT_FLOAT_EQ(s.x(), 19.0f);   // moves in the frame of its arrival
        for (int i = 0; i < c.stillFrames; ++i) {
            runFrame(s);
            EXPECT_FLOAT_EQ(s.x(), 19.0f) << "still frame " << i + 1;
        }
        runFrame(s);
        EXPECT_FLOAT_EQ(s.x(), 38.0f);
    }
}

TEST(PathFollowing, StationarySpriteAppliesItsEffectsEveryFrameItIsNotPausing)
{
    struct Case {
        const char* name;
        std::string effects;
        int frames;
        int applications;
    };
    // A 320 ms pause holds 10 frames, so the effect applies on frames 1, 11, 21 and 31: 3 times in
    // 30 frames and 4 in 31.
    const Case cases[] = {
        {"no delay: every frame", "(9,1)", 7, 7},
        {"(5,320): every 10th frame", "(9,1)(5,320)", 30, 3},
        {"(5,320), one frame more", "(9,1)(5,320)", 31, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script = makeScriptSprite({{{50, 60, c.effects}}}, 0);
        Sprite s = makeTextSprite(script);
        s.setStationary(true);
        EXPECT_EQ(brightenings(s, c.frames), c.applications);
        EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(50, 60));
    }
}

TEST(PathFollowing, PlayOnceSpriteStandsOnItsPointAndAppliesEveryFrame)
{
    ScriptSprite script = makeScriptSprite({{{50, 60, "(9,1)"}}}, 5);
    Sprite s = makeTextSprite(script);
    // With play-once state 1 the sprite stays on its point and applies it every frame, even with a
    // nonzero speed.
    s.setPlayOnceState(1);
    EXPECT_EQ(brightenings(s, 6), 6);
    EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(50, 60));
}

TEST(PathFollowing, SpeedZeroAppliesTheFirstPointOnceAndNeverLeaves)
{
    // Speed 0 applies the first point once and moves pointIndex on to 1, but the sprite never
    // moves toward it, so the second point is never applied.
    ScriptSprite script = makeScriptSprite({{{50, 60, "(9,1)"}, {500, 60, "(9,1)"}}}, 0);
    Sprite s = makeTextSprite(script);
    EXPECT_EQ(brightenings(s, 10), 1);
    EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(50, 60));
    EXPECT_EQ(s.pointIndex, 1);
}

TEST(PathFollowing, SpritesWithoutPathsOrPointsStandStill)
{
    // An empty path list, a path with no points and a sprite without a script all keep their
    // position. The alpha step still runs, bringing -0.5 x 3 down to 0 after clamping.
    ScriptSprite noPaths = makeScriptSprite({}, 10);
    ScriptSprite noPoints = makeScriptSprite({{}}, 10);
    for (ScriptSprite* script : {&noPaths, &noPoints}) {
        Sprite s;
        s.setScriptSprite(script);
        s.setPosition(3, 4, 0);
        s.alphaStep = -0.5f;
        runFrames(s, 3);
        EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(3, 4));
        EXPECT_EQ(s.alpha, 0.0f);   // the rest of the update still runs
        EXPECT_EQ(s.nextPathIndex(), -1);
        EXPECT_EQ(s.nextPointIndex(), 0);
    }
    Sprite unattached;
    unattached.setPosition(1, 2, 0);
    runFrames(unattached, 2);
    EXPECT_EQ(glm::vec2(unattached.x(), unattached.y()), glm::vec2(1, 2));
}

TEST(PathFollowing, PointIndexPastTheEndOfItsPathStartsThePathAgain)
{
    ScriptSprite script = makeScriptSprite({{{0, 0, ""}, {10, 0, ""}, {20, 0, ""}, {30, 0, ""}},
                                            {{500, 500, ""}, {600, 500, ""}}},
                                           1000);
    Sprite s = makeTextSprite(script);
    s.pathIndex = 1;
    // Path 1 has only two points, so index 3 is past its end. The frame starts path 1 again at
    // point 0 instead of switching paths.
    s.pointIndex = 3;   // as a random switch to the shorter path leaves it
    runFrame(s);
    EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(500, 500));
    EXPECT_EQ(s.pointIndex, 0);
    EXPECT_EQ(s.nextPointIndex(), 1);
    s.pointIndex = 7;
    EXPECT_EQ(s.nextPointIndex(), 0);
    EXPECT_EQ(s.pathIndex, 1);   // wrapping does not switch paths
}

TEST(PathFollowing, NextIndicesWrapOverPointsAndPaths)
{
    // With one path there is no other to go to, so nextPathIndex is -1. nextPointIndex wraps from
    // the last point back to 0 and leaves pathIndex alone.
    ScriptSprite single = makeScriptSprite({{{0, 0, ""}, {1, 0, ""}}}, 1);
    Sprite a;
    a.setScriptSprite(&single);
    EXPECT_EQ(a.nextPathIndex(), -1);
    a.pointIndex = 1;
    EXPECT_EQ(a.nextPointIndex(), 0);
    EXPECT_EQ(a.pathIndex, 0);

    ScriptSprite three = makeScriptSprite({{{0, 0, ""}}, {{1, 0, ""}, {2, 0, ""}}, {{3, 0, ""}}}, 1);
    Sprite b;
    b.setScriptSprite(&three);
    // nextPathIndex wraps from the last path (2) back to 0.
    EXPECT_EQ(b.nextPathIndex(), 1);
    b.pathIndex = 2;
    EXPECT_EQ(b.nextPathIndex(), 0);
    b.pathIndex = 1;
    b.pointIndex = 0;
    EXPECT_EQ(b.nextPointIndex(), 1);
    b.pointIndex = 1;
    EXPECT_EQ(b.nextPointIndex(), 0);
    EXPECT_EQ(b.pathIndex, 2);
}

TEST(PathFollowing, RandomCoordinatesOfATextSpriteArePixels)
{
    struct Case {
        const char* name;
        std::string effects;
        bool xSet;
        bool ySet;
        int xBound;
        int yBound;
    };
    // Each bound draws rand() % bound, x before y. A negative bound still gives 0 to 9, because
    // the remainder takes the sign of the non-negative rand(). A bound of 0 leaves the coordinate
    // alone.
    const Case cases[] = {
        {"random y", "(13,768)", false, true, 0, 768},
        {"random x", "(12,1024)", true, false, 1024, 0},
        {"both", "(12,100)(13,50)", true, true, 100, 50},
        {"negative bound: 0 to 9", "(12,-10)", true, false, -10, 0},
        {"bound 0 leaves the coordinate", "(12,0)(13,0)", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script = makeScriptSprite({{{0, 0, ""}, {777, 555, c.effects}}}, 1);
        Sprite s = makeTextSprite(script);
        // Seeding twice with the same value replays the draws the sprite will make, so the
        // expected pixels come from the same sequence. nextRand then shows the sprite drew no
        // extra numbers.
        std::srand(1234);
        const int rx = c.xSet ? std::rand() % c.xBound : 0;
        const int ry = c.ySet ? std::rand() % c.yBound : 0;
        const int nextRand = std::rand();
        std::srand(1234);
        runFrame(s);   // sets off toward the second point
        const ScriptPoint& p = script.paths[0].points[1];
        EXPECT_EQ(p.x, c.xSet ? static_cast<float>(rx) : 777.0f);
        EXPECT_EQ(p.y, c.ySet ? static_cast<float>(ry) : 555.0f);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_EQ(std::rand(), nextRand);   // no more draws than coordinates set
    }
}

TEST(PathFollowing, RandomXOfAnImageSpriteIsAWorldPointOfARandomPixel)
{
    ScriptSprite script = makeScriptSprite({{{100, 100, ""}, {500, 300, "(12,1024)"}}}, 5);
    toWorld(script);
    const float worldY = script.paths[0].points[1].y;
    Sprite s = makeImageSprite(script);
    Sprite scratch;
    // A spare sprite on the same camera converts the expected pixel x to world x the way the
    // moving sprite should.
    scratch.setCamera(&camera());
    for (unsigned seed : {1u, 2u, 99u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        const int pixelX = std::rand() % 1024;
        std::srand(seed);
        // Resets the sprite to the first point, so each seed starts the same move toward the
        // random point.
        s.pathIndex = 0;
        s.pointIndex = 0;
        s.setPosition(script.paths[0].points[0].x, script.paths[0].points[0].y, script.paths[0].points[0].z);
        runFrame(s);
        const ScriptPoint& p = script.paths[0].points[1];
        EXPECT_FLOAT_EQ(p.x, scratch.screenToWorld(static_cast<float>(pixelX), 0, 0)->x);
        EXPECT_EQ(p.y, worldY);
    }
}

TEST(PathFollowing, AlphaMadeNegativeByAnEffectIsDrawnAsZero)
{
    // The effect on the first point pushes alpha below zero; it is stored as 0, and the alpha byte
    // of textColorARGB is 0 too.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(27,150)"}, {100, 0, ""}}}, 1);
    Sprite s = makeTextSprite(script);
    runFrame(s);
    EXPECT_EQ(s.alpha, 0.0f);
    EXPECT_EQ(s.textColorARGB() >> 24, 0u);
}
