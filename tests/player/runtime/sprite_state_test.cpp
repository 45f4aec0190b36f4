// Fades, colours, text style, ambient light, the trail and the accessors of a sprite.

#include "player/runtime/sprite.h"
#include "player/runtime/text_style.h"
#include "sprite_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace fixtures;

// Each update adds alphaStep to alpha and keeps the result within 0..1. From 1.0 with -0.3 the
// alphas go 0.7, 0.4, 0.1, then 0 instead of -0.2, and stay 0 on later updates.
TEST(SpriteFade, AlphaRunsAsTheStepsAddUp)
{
    struct Case {
        const char* name;
        float start;
        float step;
        std::vector<float> alphas;   // after each update
    };
    const Case cases[] = {
        {"fade out from opaque", 1.0f, -0.3f, {0.7f, 0.4f, 0.1f, 0.0f, 0.0f, 0.0f}},
        {"fade in from clear", 0.0f, 0.3f, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}},
        {"fade in stops at one", 0.95f, 0.5f, {1.0f, 1.0f}},
        {"no fade", 0.4f, 0.0f, {0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace names the case in any failure message.
        SCOPED_TRACE(c.name);
        Sprite s;
        s.setAlpha(c.start);
        s.alphaStep = c.step;
        for (float expected : c.alphas) {
            s.update();
            EXPECT_NEAR(s.alpha, expected, 1e-5f);
        }
    }
}

TEST(SpriteFade, TextColourAlphaByteFollowsTheFade)
{
    Sprite s;
    s.setAlpha(0.0f);
    s.alphaStep = 0.3f;
    s.setTextColor(10, 20, 30);
    s.update();
    EXPECT_EQ(s.textColorARGB() >> 24, 76u);   // 0.3 x 255 = 76.5, cut
    for (int i = 0; i < 5; ++i)
        s.update();
    // After six updates the alpha has stopped at 1, so the top byte is 0xFF and 10, 20, 30 follow
    // as 0x0A, 0x14, 0x1E.
    EXPECT_EQ(s.textColorARGB(), 0xFF0A141Eu);
}

TEST(SpriteColour, TextColourArgbPacksAlphaAndComponents)
{
    Sprite s;
    s.setAlpha(0.5f);
    s.setTextColor(255, 128, 0);
    // The alpha 0.5 x 255 = 127.5 is cut to 0x7F, then red, green and blue take one byte each in
    // that order.
    EXPECT_EQ(s.textColorARGB(), 0x7FFF8000u);
}

TEST(SpriteColour, UnpackColorSplitsTheColourNumber)
{
    struct Case {
        int packed;
        Rgb rgb;
    };
    // The lowest byte of the number is red, the next byte green, and the bits above them blue:
    // 0x123456 gives red 0x56, green 0x34, blue 0x12.
    const Case cases[] = {
        {0x123456, {0x56, 0x34, 0x12}},
        {255, {255, 0, 0}},
        {65280, {0, 255, 0}},
        {0, {0, 0, 0}},
        {0x01FF0000, {0, 0, 0x1FF}},    // blue is not masked ...
        {-1, {255, 255, 0xFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(Sprite::unpackColor(c.packed), c.rgb);
    }
}

TEST(SpriteColour, ComponentsStayWithinAByteAfterEveryUpdate)
{
    struct Case {
        const char* name;
        Rgb start;
        Rgb step;
        int frames;
        Rgb after;
    };
    // In the huge-step case, adding INT_MAX or INT_MIN gives 255 and 0 rather than wrapping, while
    // blue counts up 1 x 3 = 3.
    const Case cases[] = {
        {"above 255", {250, 0, 128}, {3, 0, 0}, 4, {255, 0, 128}},
        {"below 0", {5, 200, 128}, {0, -60, -1}, 5, {5, 0, 123}},
        {"huge step", {0, 0, 0}, {INT_MAX, INT_MIN, 1}, 3, {255, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s;
        s.color = c.start;
        s.textColor = c.start;
        s.colorStep = c.step;
        s.colorFadeFrames = c.frames;
        // Running two updates more than colorFadeFrames shows that the steps stop once the
        // countdown reaches 0. In the second case blue goes 128 - 5 x 1 = 123, not 121.
        for (int i = 0; i < c.frames + 2; ++i)
            s.update();
        EXPECT_EQ(s.color, c.after);
        EXPECT_EQ(s.textColor, c.after);
        EXPECT_EQ(s.colorFadeFrames, 0);
    }
    // An unmasked blue from a colour number is drawn as 255.
    Sprite s;
    s.color = Sprite::unpackColor(-1);
    s.update();
    // An update brings each component within a byte even with no step, so a blue of 0xFFFF becomes
    // 255.
    EXPECT_EQ(s.color, (Rgb{255, 255, 255}));
}

TEST(SpriteText, TextStyleFieldsAndTheirDefaults)
{
    struct Case {
        const char* style;
        int size;
        Rgb color;
        bool bold, strikeout, italic, underline;
    };
    // After the leading tag come size, colour number, bold, strikeout, italic and underline, in
    // that order. A missing or empty size gives 12, and sizes above 500 are cut to 500. The colour
    // is split as unpackColor does but kept within a byte, so -1 gives white.
    const Case cases[] = {
        {"S:12:255:True:False:False:True", 12, {255, 0, 0}, true, false, false, true},
        {"S:30:1193046:False:True:True:False", 30, {0x56, 0x34, 0x12}, false, true, true, false},
        {"S:20:0:true:TRUE:False:False", 20, {0, 0, 0}, false, false, false, false},   // only "True" is on
        {"null", 12, {0, 0, 0}, false, false, false, false},                          // no style at all
        {"S:18", 18, {0, 0, 0}, false, false, false, false},                          // short value
        {"S::", 12, {0, 0, 0}, false, false, false, false},                           // empty fields
        {"S:12:-1:False:False:False:False", 12, {255, 255, 255}, false, false, false, false},
        {"", 12, {0, 0, 0}, false, false, false, false},
        {"S:500", 500, {0, 0, 0}, false, false, false, false},
        {"S:501", 500, {0, 0, 0}, false, false, false, false},       // sizes are capped
        {"S:2000:255", 500, {255, 0, 0}, false, false, false, false},
        {"S:2147483647", 500, {0, 0, 0}, false, false, false, false},
        {"S:0", 0, {0, 0, 0}, false, false, false, false},             // no font: not drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const TextStyle style = readTextStyle(splitKeepLast(c.style, ':'));
        EXPECT_EQ(style.size, c.size);
        EXPECT_EQ(style.color, c.color);
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.strikeout, c.strikeout);
        EXPECT_EQ(style.italic, c.italic);
        EXPECT_EQ(style.underline, c.underline);
    }
}

TEST(SpriteAmbient, DeltasReachTheLightOnceAndStayWithinAByte)
{
    AmbientLight light;
    // A new light starts as white at full alpha.
    EXPECT_EQ(light.packed(), 0xFFFFFFFFu);
    Sprite s;
    s.pendingAmbientDelta = {100, 100, 100};
    light.add(s.takeAmbientDelta());
    EXPECT_EQ(light.red, 255);
    EXPECT_EQ(s.takeAmbientDelta(), (Rgb{0, 0, 0}));   // taken once
    // -300 drives every component to 0, and the next add starts from there: 0 + 50 and 0 + 20 give
    // 0x32 and 0x14 under an 0xFF alpha.
    light.add({-300, -300, -300});
    EXPECT_EQ(light.packed(), 0xFF000000u);
    light.add({50, 0, 20});
    EXPECT_EQ(light.packed(), 0xFF320014u);
    // INT_MAX and INT_MIN reach 255 and 0 without overflow, and blue, given 0, keeps 0x14.
    light.add({INT_MAX, INT_MIN, 0});
    EXPECT_EQ(light.packed(), 0xFFFF0014u);
}

TEST(SpriteTrail, SamplesEveryIntervalAndKeepsTheNewest)
{
    // A text sprite running right at 19 pixels a frame; its first point turns a trail on:
    // at most 3 positions, one every 2 frames.
    ScriptSprite script = makeScriptSprite({{{0, 0, "(29,S:3:4:2:0)"}, {1000, 0, ""}}}, 20);
    Sprite s = makeTextSprite(script);
    std::vector<float> seen;
    for (int frame = 1; frame <= 8; ++frame) {
        runFrame(s);
        EXPECT_NEAR(s.x(), 19.0f * frame, 1e-3f);
        // Samples fall on frames 2, 4, 6 and 8 and only the newest three are kept, so the size
        // goes 0, 1, 1, 2, 2, 3, 3, 3.
        EXPECT_EQ(s.trail.size(), std::min(frame / 2, 3)) << "frame " << frame;
    }
    ASSERT_EQ(s.trail.size(), 3u);
    // The frame-2 sample was dropped as the oldest, leaving the samples from frames 4, 6 and 8.
    EXPECT_NEAR(s.trail[0].x, 19.0f * 4, 1e-3f);
    EXPECT_NEAR(s.trail[1].x, 19.0f * 6, 1e-3f);
    EXPECT_NEAR(s.trail[2].x, 19.0f * 8, 1e-3f);
    EXPECT_FLOAT_EQ(s.trailFade, 1.0f);
}

TEST(SpriteTrail, ShorterLengthDropsTheOldestAtTheNextSample)
{
    Sprite s;
    s.trailOn = true;
    for (int i = 0; i < 50; ++i) {
        s.setX(static_cast<float>(i));
        // Setting the counter to 1 before each call makes every call take a sample, so the list
        // grows to 50 under the default trailLength.
        s.framesSinceTrailSample = 1;
        s.sampleTrail();
    }
    ASSERT_EQ(s.trail.size(), 50u);
    s.trailLength = 10;
    s.setX(50);
    s.framesSinceTrailSample = 1;
    s.sampleTrail();
    // Lowering trailLength trims nothing until the next sample. Then only the newest 10 remain,
    // with x running from 41 to 50.
    ASSERT_EQ(s.trail.size(), 10u);
    EXPECT_EQ(s.trail.front().x, 41.0f);
    EXPECT_EQ(s.trail.back().x, 50.0f);

    s.trailLength = 0;   // no position kept
    s.framesSinceTrailSample = 1;
    s.sampleTrail();
    EXPECT_TRUE(s.trail.empty());
}

TEST(SpriteTrail, NothingIsRecordedWhileTheTrailIsOff)
{
    Sprite s;
    s.framesSinceTrailSample = 100;
    s.sampleTrail();
    EXPECT_TRUE(s.trail.empty());
    // With trailOn false the call neither samples nor touches the frame counter.
    EXPECT_EQ(s.framesSinceTrailSample, 100);
}

TEST(SpriteTrail, GhostAlphasFadeTowardTheOldestAndStayWithinRange)
{
    struct Case {
        const char* name;
        int ghosts;
        float fade;
        std::size_t k;
        float alpha;
    };
    // Ghost k among n gets the alpha (255 - (n - k + 1) x fade) / 255, kept within 0..1. At fade
    // 1, the oldest of 50 gets (255 - 51) / 255 = 204 / 255 and the newest (255 - 2) / 255.
    const Case cases[] = {
        {"oldest of 50", 50, 1.0f, 0, 204.0f / 255},
        {"newest of 50", 50, 1.0f, 49, 253.0f / 255},
        {"fade 25.5/4, oldest of 10", 10, 6.375f, 0, (255 - 11 * 6.375f) / 255},
        {"fade 25.5/4, newest of 10", 10, 6.375f, 9, (255 - 2 * 6.375f) / 255},
        {"steep fade clears", 10, 100.0f, 0, 0.0f},
        {"negative fade caps at opaque", 10, -50.0f, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s;
        s.trailFade = c.fade;
        // Only the number of ghosts matters for the alpha, so their positions are all left at
        // zero.
        s.trail.assign(static_cast<std::size_t>(c.ghosts), d3dx::Vector3(0.0f));
        EXPECT_NEAR(s.trailGhostAlpha(c.k), c.alpha, 1e-6f);
    }
}

// Scale axes are numbered 1 = x, 2 = y and anything else z. Rotation axes are numbered 0 = x, 1 =
// y and anything else z, so addRotation with 2 and with -1 both add to z, giving 2.
TEST(SpriteAccessors, AxisNumberingDiffersBetweenScaleAndRotation)
{
    Sprite s;
    s.setScale(1, 2.0f);
    s.setScale(2, 3.0f);
    s.setScale(9, 4.0f);
    EXPECT_EQ(s.scale, d3dx::Vector3(2, 3, 4));
    EXPECT_EQ(s.scaleAxis(1), 2.0f);
    EXPECT_EQ(s.scaleAxis(0), 4.0f);   // any other axis is z
    s.setRotation(1, 0.5f);
    s.setRotation(0, 0.25f);
    s.addRotation(2, 1.0f);
    s.addRotation(-1, 1.0f);
    EXPECT_EQ(s.rotation, d3dx::Vector3(0.25f, 0.5f, 2.0f));
    EXPECT_EQ(s.rotationAxis(1), 0.5f);
    // The add calls move relative to the position just set: (1, 2, 3) becomes (2, 1, 3.5).
    s.setPosition(1, 2, 3);
    s.addX(1);
    s.addY(-1);
    s.addZ(0.5f);
    EXPECT_EQ(s.position, d3dx::Vector3(2, 1, 3.5f));
}

TEST(SpriteAccessors, SoundRequestIsTakenOnce)
{
    Sprite s;
    // -1 means no sound is waiting, and taking a sound puts -1 back.
    EXPECT_EQ(s.takePendingSound(), -1);
    s.pendingSound = 3;
    EXPECT_EQ(s.takePendingSound(), 3);
    EXPECT_EQ(s.takePendingSound(), -1);
}

TEST(SpriteCounters, LongRunningCountersDoNotOverflow)
{
    Sprite s;   // no script: stands still
    s.framesSinceTrailSample = INT_MAX;
    s.waitFrames = INT_MIN;
    s.frameCountdown = INT_MIN;
    s.computeWorldMatrix(true);
    // With no script the sprite stands still. The trail counter stays at INT_MAX instead of
    // wrapping, and the two negative counters are left as they are.
    EXPECT_EQ(s.framesSinceTrailSample, INT_MAX);
    EXPECT_EQ(s.waitFrames, INT_MIN);
    EXPECT_EQ(s.frameCountdown, INT_MIN);
}

TEST(SpriteCopy, CopiesOwnTheirListsAndShareTheScript)
{
    ScriptSprite script = makeScriptSprite({{{0, 0, ""}, {10, 0, ""}}}, 1);
    Sprite a = makeTextSprite(script);
    a.trail.push_back({1, 2, 3});
    a.setTextStyle({"S", "12"});
    // Copying the sprite copies its trail and text style lists, so changes to b leave a's lists
    // alone; the script pointer is shared.
    Sprite b = a;
    b.trail.clear();
    b.textStyle.push_back("x");
    EXPECT_EQ(a.trail.size(), 1u);
    EXPECT_EQ(a.textStyle.size(), 2u);
    EXPECT_EQ(b.scriptSprite, &script);
}
