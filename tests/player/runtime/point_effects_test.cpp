// Each effect code, applied to a small sprite, alone and in the combinations where the
// fixed order of application decides the outcome.

#include "player/runtime/sprite.h"
#include "sprite_fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// Three paths: A of three points, B of two, C of one. Points carry sound indices 10 + n.
ScriptSprite threePaths(const std::string& effectsOfA0)
{
    // The trailing 5, 100, 100 are the base speed and the declared 100 x 100 size; the SpeedChange
    // cases add to the 5 (5 + 0.5 = 5.5), and ScaleImage expects the pending pixel size to stay at
    // 100 x 100.
    ScriptSprite script = makeScriptSprite({{{0, 0, effectsOfA0}, {100, 0, ""}, {200, 0, ""}},
                                            {{0, 300, ""}, {100, 300, ""}},
                                            {{500, 500, ""}}},
                                           5, 100, 100);
    // Sounds are numbered in path order, so A0..A2 get 10..12, B0 and B1 get 13 and 14, and C0
    // gets 15; the PlaySound cases tell from this which point's sound was requested.
    int sound = 10;
    for (ScriptPath& path : script.paths)
        for (ScriptPoint& p : path.points)
            p.soundId = sound++;
    return script;
}

} // namespace

TEST(PointEffects, EachCodeAppliedOnce)
{
    using Check = std::function<void(const Sprite&, const ScriptSprite&)>;
    // One effect string for point A0, plus a check of the sprite and its script after that point
    // is applied once.
    struct Case {
        const char* name;
        std::string effects;
        Check check;
    };
    // Times in these values are in milliseconds at 32 ms a frame: Delay 640 gives 20 frames, Delay
    // 100 gives 3 (100 / 32 = 3.125, truncated), and 320 ms gives 10 frames a cell or 10
    // colour-change frames.
    const Case cases[] = {
        {"no effects: visible, next point", "",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_TRUE(s.visible);
             // With no effect that picks a target, the point index moves from 0 to 1 within path
             // A.
             EXPECT_EQ(s.pointIndex, 1);
             EXPECT_EQ(s.pathIndex, 0);
         }},
        {"0 Visibility is not read", "(0,0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_TRUE(s.visible);
             EXPECT_EQ(s.pointIndex, 1);
         }},
        {"1 Invisibility hides", "(1,0)", [](const Sprite& s, const ScriptSprite&) { EXPECT_FALSE(s.visible); }},
        {"2 FadeOut 20: -0.5 a frame", "(2,20)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_FLOAT_EQ(s.alphaStep, -0.5f); }},
        {"2 FadeOut 0 completes at once, finitely", "(2,0)",
         [](const Sprite& s, const ScriptSprite&) {
             // A fade time of 0 must not divide down to an infinite step; any finite step of at
             // least a full alpha unit still finishes in one update.
             EXPECT_TRUE(std::isfinite(s.alphaStep));
             EXPECT_LE(s.alphaStep, -1.0f);
         }},
        {"3 and 4 offsets are not read", "(3,10)(4,-20)",
         [](const Sprite& s, const ScriptSprite& script) {
             // Codes 3 and 4 move neither the sprite nor the script point, and the point is still
             // advanced.
             EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(0, 0));
             EXPECT_EQ(script.paths[0].points[0].x, 0.0f);
             EXPECT_EQ(s.pointIndex, 1);
         }},
        {"5 Delay 640: 20 frames", "(5,640)", [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.waitFrames, 20); }},
        {"5 Delay 100: 3 frames", "(5,100)", [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.waitFrames, 3); }},
        {"6 Rotation 90: a quarter turn clockwise", "(6,90)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_NEAR(s.rotation.z, -1.5707963f, 1e-6f); }},
        {"7 ScaleImage 50%, 200%", "(7,S:50:200:0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_FLOAT_EQ(s.pixelSizeFactor.x, 0.5f);
             EXPECT_FLOAT_EQ(s.pixelSizeFactor.y, 2.0f);
             // The pending size stays the declared 100 x 100; the factors are applied to that
             // size, not written into it.
             EXPECT_EQ(s.pendingPixelSize, glm::vec2(100, 100));
         }},
        {"7 ScaleImage with a fraction", "(7,S:12.5:100:0)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_FLOAT_EQ(s.pixelSizeFactor.x, 0.125f); }},
        {"8 SpeedChange 250: +0.5", "(8,250)",
         [](const Sprite&, const ScriptSprite& script) { EXPECT_DOUBLE_EQ(script.speed, 5.5); }},
        {"9 BrightenImages", "(9,30)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.pendingAmbientDelta, (Rgb{30, 30, 30})); }},
        {"17 DarkenImages", "(17,30)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.pendingAmbientDelta, (Rgb{-30, -30, -30})); }},
        {"9 and 17 cancel", "(9,30)(17,30)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.pendingAmbientDelta, (Rgb{0, 0, 0})); }},
        {"10 RandomPoint and 14 SwitchPaths 2: first point of path 2", "(10,0)(14,2)",
         [](const Sprite& s, const ScriptSprite&) {
             // SwitchPaths counts paths from 1 and is applied after RandomPoint, so the sprite
             // ends on index 1, point 0, whatever point was drawn.
             EXPECT_EQ(s.pathIndex, 1);
             EXPECT_EQ(s.pointIndex, 0);
         }},
        {"14 SwitchPaths beyond the paths changes nothing", "(14,5)",
         [](const Sprite& s, const ScriptSprite&) {
             // Only 1 to 3 are valid for three paths, so 5 and 0 (next case) leave the normal
             // advance to A1.
             EXPECT_EQ(s.pathIndex, 0);
             EXPECT_EQ(s.pointIndex, 1);
         }},
        {"14 SwitchPaths 0 changes nothing", "(14,0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_EQ(s.pathIndex, 0);
             EXPECT_EQ(s.pointIndex, 1);
         }},
        {"14 SwitchPaths 3", "(14,3)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_EQ(s.pathIndex, 2);
             EXPECT_EQ(s.pointIndex, 0);
         }},
        {"15 Animation: 4 x 2 sheet of 64 x 64 cells, 10 frames each", "(15,S:4:64:64:2:320:0:inf)",
         [](const Sprite& s, const ScriptSprite&) {
             // Fields of the value in order: 4 columns, 64 x 64 cell, 2 rows, 320 ms a cell (10
             // frames); the pending pixel size becomes one cell.
             EXPECT_EQ(s.sheetColumns, 4);
             EXPECT_EQ(s.sheetRows, 2);
             EXPECT_EQ(s.framePixelSize, glm::vec2(64, 64));
             EXPECT_EQ(s.framesPerCell, 10.0f);
             EXPECT_EQ(s.pendingPixelSize, glm::vec2(64, 64));
         }},
        {"15 Animation of 0 columns and rows has one of each", "(15,S:0:64:64:0:320:0:inf)",
         [](const Sprite& s, const ScriptSprite&) {
             // Column and row counts below 1 are raised to 1, so the sheet is a single cell.
             EXPECT_EQ(s.sheetColumns, 1);
             EXPECT_EQ(s.sheetRows, 1);
         }},
        {"16 FadeIn 20: +0.5 a frame", "(16,20)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_FLOAT_EQ(s.alphaStep, 0.5f); }},
        {"16 FadeIn 0 completes at once, finitely", "(16,0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_TRUE(std::isfinite(s.alphaStep));
             EXPECT_GE(s.alphaStep, 1.0f);
         }},
        {"2 and 16 on one point: the fade in wins", "(2,20)(16,40)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_FLOAT_EQ(s.alphaStep, 0.25f); }},
        {"18 StartAnimation", "(15,S:4:64:64:2:320:0:inf)(18,S:<1.2>-<2.4><3>)",
         [](const Sprite& s, const ScriptSprite&) {
             // StartAnimation needs the sheet from code 15 earlier in the same point. Row and
             // column of the first cell are stored 0-based (1.2 gives row 0, column 1), the end
             // cell 1-based (2.4). The countdown starts at the 10 frames a cell.
             EXPECT_TRUE(s.animating);
             EXPECT_EQ(s.loopsLeft, 3);
             EXPECT_EQ(s.frameRow, 0);
             EXPECT_EQ(s.frameColumn, 1);
             EXPECT_EQ(s.endRow, 2);
             EXPECT_EQ(s.endColumn, 4);
             EXPECT_EQ(s.frameCountdown, 10);
             EXPECT_EQ(s.pointIndex, 1);
         }},
        {"19 StopAnimation 0 stops on the current cell", "(21,S:<2.3>)(19,0)",
         [](const Sprite& s, const ScriptSprite&) {
             // SetAnimationPosition runs first, so the stopped cell is the one it set (row 2,
             // frame 3, held 0-based as 1 and 2).
             EXPECT_FALSE(s.animating);
             EXPECT_EQ(s.frameRow, 1);
             EXPECT_EQ(s.frameColumn, 2);
         }},
        {"20 SetAnimationDirection", "(20,-1)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.frameStep, -1); }},
        {"21 SetAnimationPosition: row 2, frame 3", "(21,S:<2.3>)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_EQ(s.frameRow, 1);
             EXPECT_EQ(s.frameColumn, 2);
         }},
        {"22 PlaySound requests the point's sound", "(22,1)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.pendingSound, 10); }},
        {"22 PlaySound after SwitchPaths: the chosen point's sound", "(14,2)(22,1)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.pendingSound, 13); }},
        {"23 ChangeImage", "(23,S:ball.png)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.imageName, "ball.png"); }},
        {"23 ChangeImage with a number does nothing", "(23,5)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.imageName, "start.png"); }},
        {"24 FlipHorizontally", "(24,1)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_TRUE(s.flipHorizontal);
             EXPECT_FALSE(s.flipVertical);
         }},
        {"25 FlipVertically", "(25,1)", [](const Sprite& s, const ScriptSprite&) { EXPECT_TRUE(s.flipVertical); }},
        {"26 SetColor 255: red only", "(26,255)",
         [](const Sprite& s, const ScriptSprite&) {
             // In the value 255 only the lowest byte is set, and it lands in red; both the sprite
             // colour and the text colour take it.
             EXPECT_EQ(s.color, (Rgb{255, 0, 0}));
             EXPECT_EQ(s.textColor, (Rgb{255, 0, 0}));
         }},
        {"27 Transparency 50", "(27,50)", [](const Sprite& s, const ScriptSprite&) { EXPECT_FLOAT_EQ(s.alpha, 0.5f); }},
        {"27 Transparency 0 does nothing", "(27,0)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.alpha, 1.0f); }},
        {"27 Transparency -20 does nothing", "(27,-20)",
         [](const Sprite& s, const ScriptSprite&) { EXPECT_EQ(s.alpha, 1.0f); }},
        {"28 ChangeColor +2 red, -2 blue for 10 frames", "(28,S:2:0:-2:320:0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_EQ(s.colorStep, (Rgb{2, 0, -2}));
             EXPECT_EQ(s.colorFadeFrames, 10);
         }},
        {"29 Trail", "(29,S:10:25.5:2:0)",
         [](const Sprite& s, const ScriptSprite&) {
             EXPECT_TRUE(s.trailOn);
             EXPECT_EQ(s.trailLength, 10);
             // The fade is 25.5 / 4 = 6.375; the fractional part must survive parsing.
             EXPECT_FLOAT_EQ(s.trailFade, 6.375f);
             EXPECT_EQ(s.trailInterval, 2);
         }},
        {"99 TextStyle is not read", "(99,S:40:255:True:True:True:True)",
         [](const Sprite& s, const ScriptSprite&) {
             // The text colour stays at the sprite's black default, so TextStyle sets nothing.
             EXPECT_EQ(s.textColor, (Rgb{0, 0, 0}));
             EXPECT_EQ(s.pointIndex, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script and sprite for each case, so effects that change the script (speed) do
        // not carry into the next case.
        ScriptSprite script = threePaths(c.effects);
        Sprite s = makeTextSprite(script);
        s.setImageName("start.png");
        s.setVisible(false);   // every application sets visibility afresh
        // Only A0 carries the case's effects; every check runs after this single application.
        s.applyPointEffects(script.paths[0].points[0]);
        c.check(s, script);
    }
}

TEST(PointEffects, ShortTextValuesAreIgnoredNotReadPastTheirEnd)
{
    // Each value lacks a field, group or character that the code reads.
    for (const char* effects :
         {"(7,S:50:0)", "(15,S:4:64:64:2:0)", "(18,S:<1.1>-<2.4>)", "(21,S:)", "(23,S)", "(28,S:1:2:3:0)",
          "(29,S:10:2:0)", "(7,S)", "(29,S)", "(18,S)"}) {
        // Every value here stops short of a field its code reads, and none of them may change the
        // sprite's sheet, size, image, colour change or trail.
        SCOPED_TRACE(effects);
        ScriptSprite script = threePaths(effects);
        Sprite s = makeTextSprite(script);
        s.setImageName("start.png");
        // A copy from before the application, so each field can be compared with its prior value.
        const Sprite before = s;
        s.applyPointEffects(script.paths[0].points[0]);
        EXPECT_EQ(s.pixelSizeFactor, before.pixelSizeFactor);
        EXPECT_EQ(s.pendingPixelSize, before.pendingPixelSize);
        EXPECT_EQ(s.sheetColumns, before.sheetColumns);
        EXPECT_EQ(s.animating, before.animating);
        EXPECT_EQ(s.frameRow, before.frameRow);
        EXPECT_EQ(s.frameColumn, before.frameColumn);
        EXPECT_EQ(s.imageName, "start.png");
        EXPECT_EQ(s.colorFadeFrames, 0);
        EXPECT_FALSE(s.trailOn);
        EXPECT_EQ(s.pointIndex, 1);   // the point is still advanced
    }
}

TEST(PointEffects, CumulativeCodesAddUpOverApplications)
{
    // Rotation, speed and transparency are applied again on every pass rather than set to a fixed
    // value.
    ScriptSprite script = threePaths("(6,90)(8,250)(27,50)");
    Sprite s = makeTextSprite(script);
    for (int i = 0; i < 3; ++i)
        s.applyPointEffects(script.paths[0].points[0]);
    // Three quarter turns clockwise: 3 x -π/2.
    EXPECT_NEAR(s.rotation.z, -3 * 1.5707963f, 1e-5f);
    // Speed 5 plus three steps of 0.5 gives 6.5.
    EXPECT_DOUBLE_EQ(script.speed, 6.5);
    // Transparency multiplies: 0.5 x 0.5 x 0.5 = 0.125.
    EXPECT_FLOAT_EQ(s.alpha, 0.125f);

    ScriptSprite twice = threePaths("(6,90)");
    Sprite t = makeTextSprite(twice);
    t.applyPointEffects(twice.paths[0].points[0]);
    t.applyPointEffects(twice.paths[0].points[0]);
    // Two quarter turns give -π.
    EXPECT_NEAR(t.rotation.z, -3.14159f, 1e-5f);
}

TEST(PointEffects, RotationOfASpinningSpriteKeepsItsPrecision)
{
    ScriptSprite script = threePaths("(6,10)");
    Sprite s = makeTextSprite(script);
    // 36,000 steps of 10 degrees are whole turns, so the angle must end near a multiple of 2π.
    for (int i = 0; i < 36000; ++i)   // a hundred full turns
        s.applyPointEffects(script.paths[0].points[0]);
    EXPECT_NEAR(std::remainder(s.rotation.z, 6.2831853f), 0.0f, 1e-3f);
    // The angle is kept within one turn rather than growing with every step, which is what keeps
    // later steps exact.
    EXPECT_LT(std::fabs(s.rotation.z), 6.3f);
    const float before = s.rotation.z;
    s.applyPointEffects(script.paths[0].points[0]);
    // The next step still turns by 10 degrees (0.17453292 rad) to within 1e-5, wrapping included.
    EXPECT_NEAR(std::remainder(s.rotation.z - before, 6.2831853f), -0.17453292f, 1e-5f);
}

TEST(PointEffects, HiddenSpriteShowsAgainAtAPointWithoutInvisibility)
{
    // Speed 1000 reaches the next point in one frame, so each runFrame applies one point.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(1,0)"}, {100, 0, ""}}}, 1000);
    Sprite s = makeTextSprite(script);
    runFrame(s);
    // A0's Invisibility hides the sprite while it moves on to A1 at (100, 0).
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(glm::vec2(s.x(), s.y()), glm::vec2(100, 0));
    runFrame(s);
    // A1 has no Invisibility, so applying it shows the sprite again, and the index wraps from 1
    // back to 0 on this two-point path.
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.pointIndex, 0);
}

TEST(PointEffects, FadeOutThenFadeIn)
{
    ScriptSprite script = makeScriptSprite({{{0, 0, "(2,20)"}, {1000, 0, "(16,20)"}}}, 1000);
    Sprite s = makeTextSprite(script);
    runFrame(s);   // applies the fade out; it shows from the next update
    // The fade step is set during this frame but alpha changes only from the next update.
    EXPECT_EQ(s.alpha, 1.0f);
    runFrame(s);   // arrives at the second point: -0.5, then the fade in is set
    // 1.0 - 0.5 = 0.5 at arrival, after which the second point sets +0.5 a frame.
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    runFrame(s);
    // One step of +0.5 brings alpha back to 1.0.
    EXPECT_FLOAT_EQ(s.alpha, 1.0f);
}

TEST(PointEffects, FadeOfSpeedZeroCompletesAtTheNextUpdate)
{
    // At speed 1 the sprite stays between the points, so only the fade acts on the second frame.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(2,0)"}, {1000, 0, ""}}}, 1);
    Sprite s = makeTextSprite(script);
    runFrame(s);
    runFrame(s);
    // The oversized finite step is clamped at 0 rather than making alpha negative or NaN.
    EXPECT_EQ(s.alpha, 0.0f);
    EXPECT_FALSE(std::isnan(s.alpha));
}

TEST(PointEffects, RandomPathKeepsThePointIndexAndAdvancesIt)
{
    // Find a seed whose first draw picks path B (index 1) of three.
    unsigned seed = 1;
    // rand() is seeded from 1 upward until the first draw mod 3 is 1; reseeding with the same seed
    // before the application repeats that draw inside RandomPath.
    for (;; ++seed) {
        std::srand(seed);
        if (std::rand() % 3 == 1)
            break;
    }
    ScriptSprite script = threePaths("(11,0)(22,1)");
    Sprite s = makeTextSprite(script);
    // Point index 0 before the draw, so the new path keeps index 0 and the advance makes it 1.
    s.pointIndex = 0;
    std::srand(seed);
    s.applyPointEffects(script.paths[0].points[0]);
    EXPECT_EQ(s.pathIndex, 1);
    EXPECT_EQ(s.pointIndex, 1);        // index 0 advanced within path B
    // PlaySound reads the point at path B, index 0, before the index advances.
    EXPECT_EQ(s.pendingSound, 13);     // the sound of B0, where the indices stood

    // From A's third point, B has no third point: no sound, and the index starts B again.
    ScriptSprite again = threePaths("");
    // threePaths puts effects only on A0, so A2's effects are parsed and set here.
    again.paths[0].points[2].effects = parseEffects(extractParenGroups("(11,0)(22,1)"));
    Sprite t = makeTextSprite(again);
    // Index 2 is past B's two points, so PlaySound finds no point and leaves -1, and the advance
    // restarts B at 0.
    t.pointIndex = 2;
    std::srand(seed);
    t.applyPointEffects(again.paths[0].points[2]);
    EXPECT_EQ(t.pathIndex, 1);
    EXPECT_EQ(t.pendingSound, -1);
    EXPECT_EQ(t.pointIndex, 0);
}

TEST(PointEffects, RandomPointChoosesTheNextTargetItself)
{
    for (unsigned seed : {3u, 4u, 5u, 6u}) {
        std::srand(seed);
        // The same seed gives the same draw, so the expected index is the sprite's draw over A's
        // three points.
        const int expected = std::rand() % 3;
        ScriptSprite script = threePaths("(10,0)");
        Sprite s = makeTextSprite(script);
        std::srand(seed);
        s.applyPointEffects(script.paths[0].points[0]);
        EXPECT_EQ(s.pointIndex, expected);   // not advanced after the draw
        EXPECT_EQ(s.pathIndex, 0);
    }
}

TEST(PointEffects, RandomPathAndPointOnEmptyListsChangeNothing)
{
    // Path 1 is empty: RandomPath may choose it, but RandomPoint must not change the index there.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(11,0)(10,0)"}}, {}}, 1);
    Sprite s = makeTextSprite(script);
    std::srand(7);
    for (int i = 0; i < 20; ++i) {
        s.pathIndex = 0;
        s.pointIndex = 0;
        s.applyPointEffects(script.paths[0].points[0]);
        EXPECT_TRUE(s.pathIndex == 0 || s.pathIndex == 1);
        EXPECT_EQ(s.pointIndex, 0);
    }
    // A sprite with no script: path-dependent codes (random path and point, speed, scale, switch,
    // sound) have nothing to act on and change no index or sound.
    Sprite unattached;
    unattached.applyPointEffects(makePoint(0, 0, "(11,0)(10,0)(8,5)(7,S:50:50:0)(14,1)(22,1)"));
    EXPECT_EQ(unattached.pathIndex, 0);
    EXPECT_EQ(unattached.pointIndex, 0);
    EXPECT_EQ(unattached.pendingSound, -1);
}

TEST(PointEffects, ScaleImageResizesFromTheDeclaredSize)
{
    // The sprite sits on its only point; the declared size is 100 x 100.
    ScriptSprite script = makeScriptSprite({{{300, 300, "(7,S:50:200:0)"}}}, 5, 100, 100);
    toWorld(script);
    Sprite s = makeImageSprite(script);
    s.setPlayOnceState(1);   // applies its point every frame
    // Projects the corners (0, 0, 0) and (1, -1, 0) of the unit quad to the screen with a world
    // matrix and returns their distance in pixels, the sprite's drawn width and height.
    auto pixels = [&](const d3dx::Matrix& m) {
        const auto a = d3dx::vec3Project({0, 0, 0}, kScreenViewport, camera().projection, camera().view, m);
        const auto b = d3dx::vec3Project({1, -1, 0}, kScreenViewport, camera().projection, camera().view, m);
        return glm::vec2(b->x - a->x, b->y - a->y);
    };
    // The first frame applies the scale; the loop below checks later frames.
    runFrame(s);
    for (int frame = 0; frame < 3; ++frame) {
        const glm::vec2 size = pixels(runFrame(s).world);
        // The scale is re-applied every frame but stays at 50 x 200 pixels, because each time it
        // starts from the declared 100 x 100 and not from the last result.
        EXPECT_NEAR(size.x, 50.0f, 0.02f);
        EXPECT_NEAR(size.y, 200.0f, 0.02f);
    }
}

TEST(PointEffects, ChangeColorShiftsTheTintForItsFrames)
{
    // Grey 0x808080 first, then +2 red and -2 blue for 320 ms = 10 frames.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(26,8421504)(28,S:2:0:-2:320:0)"}, {1000, 0, ""}}}, 1);
    Sprite s = makeTextSprite(script);
    runFrame(s);
    // 8421504 is 0x808080, so each channel is 128 after the first frame.
    EXPECT_EQ(s.color, (Rgb{128, 128, 128}));
    runFrames(s, 12);
    // 12 more frames but only 10 change frames: red 128 + 10 x 2 = 148 and blue 128 - 10 x 2 =
    // 108, and the change then stops.
    EXPECT_EQ(s.color, (Rgb{148, 128, 108}));
    EXPECT_EQ(s.textColor, (Rgb{148, 128, 108}));
}

TEST(PointEffects, ChangeColorOfZeroTimeChangesNothing)
{
    ScriptSprite script = makeScriptSprite({{{0, 0, "(28,S:50:50:50:0:0)"}, {1000, 0, ""}}}, 1);
    Sprite s = makeTextSprite(script);
    runFrames(s, 3);
    // A time of 0 gives no frames of change, so the colour stays white and the text colour black.
    EXPECT_EQ(s.color, (Rgb{255, 255, 255}));
    EXPECT_EQ(s.textColor, (Rgb{0, 0, 0}));
}

TEST(PointEffects, StartAnimationOnTheFourByTwoSheet)
{
    struct Case {
        const char* name;
        std::string loops;
        int frames;
        // Row and column in the cases are 1-based; the sprite's fields are 0-based, hence the +1
        // below.
        int row;   // 1-based, after the frames
        int column;
        bool animating;
    };
    // 10 frames a cell: 8 cells take 80 frames.
    const Case cases[] = {
        {"once: stops on row 2, frame 4", "<1>", 120, 2, 4, false},
        {"endless: back on cell 1 after 8 cells", "<-1>", 81, 1, 1, true},
        {"endless: on cell 6 a while later", "<-1>", 131, 2, 2, true},
        {"zero: shows cell 1 and stops", "<0>", 30, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSprite script = makeScriptSprite(
            {{{0, 0, "(15,S:4:64:64:2:320:0:inf)(18,S:<1.1>-<2.4>" + c.loops + ")"}, {100000, 0, ""}}}, 1);
        Sprite s = makeTextSprite(script);
        // The first frame applies the point and shows cell 1; after that the cell changes every 10
        // frames. In 81 frames that is 8 changes, back to cell 1; in 131 frames it is 13 changes,
        // 13 mod 8 = 5, the sixth cell, row 2 column 2.
        runFrames(s, c.frames);
        EXPECT_EQ(s.frameRow + 1, c.row);
        EXPECT_EQ(s.frameColumn + 1, c.column);
        EXPECT_EQ(s.animating, c.animating);
    }
}

TEST(PointEffects, StopAnimationOneReturnsToTheFirstCell)
{
    ScriptSprite script = threePaths("(19,1)");
    Sprite s = makeTextSprite(script);
    // A 1-based start cell of row 2, column 3 and a different current cell, so the return to the
    // start cell can be seen.
    s.startRow = 2;
    s.startColumn = 3;
    s.frameRow = 0;
    s.frameColumn = 0;
    s.animating = true;
    s.applyPointEffects(script.paths[0].points[0]);
    EXPECT_FALSE(s.animating);
    // StopAnimation 1 moves to the start cell, held 0-based as row 1, column 2.
    EXPECT_EQ(s.frameRow, 1);
    EXPECT_EQ(s.frameColumn, 2);
}

TEST(PointEffects, PlayOnceSpriteStartsItsAnimationOnceAndKeepsSpinning)
{
    ScriptSprite script =
        makeScriptSprite({{{50, 50, "(15,S:4:32:32:1:32:0:inf)(6,10)(18,S:<1.1>-<1.4><1>)(26,255)"}}}, 5);
    Sprite s = makeTextSprite(script);
    s.setPlayOnceState(1);
    std::vector<int> columns;
    for (int frame = 1; frame <= 6; ++frame) {
        runFrame(s);
        // Columns are stored 1-based here to match the expected list.
        columns.push_back(s.frameColumn + 1);
        // The turn grows by 10 degrees every frame, so Rotation, which comes before
        // StartAnimation, is applied in every frame.
        EXPECT_NEAR(s.rotation.z, -frame * 0.17453292f, 1e-5f);
    }
    // State 2 records that the first application has happened.
    EXPECT_EQ(s.playOnceState, 2);
    // One frame a cell 1: cells 1..4 once, then it stays on 4 and stops.
    EXPECT_EQ(columns, (std::vector<int>{2, 3, 4, 4, 4, 4}));
    EXPECT_FALSE(s.animating);
    // Steps after StartAnimation ran only in the first application.
    EXPECT_EQ(s.color, (Rgb{255, 0, 0}));
    // The colour is changed by hand to see whether SetColor runs again.
    s.color = {1, 2, 3};
    runFrame(s);
    EXPECT_EQ(s.color, (Rgb{1, 2, 3}));
}

TEST(PointEffects, StationarySpriteRestartsItsAnimationEveryFrame)
{
    // Speed 0: the sprite does not travel and applies its point again each frame.
    ScriptSprite script = makeScriptSprite({{{50, 50, "(15,S:4:32:32:1:64:0:inf)(18,S:<1.1>-<1.4><-1>)"}}}, 0);
    Sprite s = makeTextSprite(script);
    s.setStationary(true);
    for (int frame = 0; frame < 10; ++frame) {
        runFrame(s);
        // Each restart resets the cell and the countdown of 2 frames a cell, so the animation
        // never leaves cell 1.
        EXPECT_EQ(s.frameColumn, 0);
        EXPECT_TRUE(s.animating);
    }
}

TEST(PointEffects, ChangeImageNamesTheNewImageExactly)
{
    // Whether the image was ever loaded is the renderer's matter (it then draws nothing).
    ScriptSprite script = threePaths("(23,S:missing.png)");
    Sprite s = makeTextSprite(script);
    s.setImageName("ball.png");
    s.applyPointEffects(script.paths[0].points[0]);
    // The name is stored even when no such image is loaded.
    EXPECT_EQ(s.imageName, "missing.png");
}

TEST(PointEffects, FractionsReadWithAPointWhateverTheLocale)
{
    // Copied to a string because the next setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // This locale writes the decimal separator as a comma; if the system lacks it, the test is
    // skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale here";
    ScriptSprite script = threePaths("(7,S:12.5:150:0)(29,S:10:25.5:2:0)");
    Sprite s = makeTextSprite(script);
    s.applyPointEffects(script.paths[0].points[0]);
    // The locale is restored before the checks so that later tests run in the previous locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_FLOAT_EQ(s.pixelSizeFactor.x, 0.125f);
    // 150 reads as 150 percent, a factor of 1.5.
    EXPECT_FLOAT_EQ(s.pixelSizeFactor.y, 1.5f);
    EXPECT_FLOAT_EQ(s.trailFade, 6.375f);
}
