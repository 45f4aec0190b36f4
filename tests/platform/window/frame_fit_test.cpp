/*
 * Pins how the 1024 x 768 frame is placed in a window: fitFrame gives the largest 4:3 rectangle
 * that fits, centred, with bars on the spare sides. windowToFrame maps a window pixel back through
 * that rectangle to a frame pixel.
 */
#include "platform/window/frame_fit.h"

#include <gtest/gtest.h>

using platform::FitRect;
using platform::FramePoint;

namespace {

TEST(FrameFit, KeepsTheFrameShapeCentredInAnyWindow)
{
    struct Case {
        int w;
        int h;
        FitRect fit;
    };
    // For 1920 x 1080 the height limits: width 1080 * 4 / 3 = 1440, and bars of (1920 - 1440) / 2
    // = 240 on each side. For 1280 x 1024 the width limits: height 960, with bars of 32 above and
    // below.
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}},     // the frame itself
        {2048, 1536, {0, 0, 2048, 1536}},   // twice
        {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // tall: bars above and below
        {800, 600, {0, 0, 800, 600}},       // smaller
        {1366, 768, {171, 0, 1024, 768}},   // odd bar split
        {0, 768, {0, 0, 0, 0}},             // no window
    };
    for (const Case& c : cases) {
        const FitRect r = platform::fitFrame(c.w, c.h);
        EXPECT_EQ(r.x, c.fit.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.fit.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.fit.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.fit.height) << c.w << "x" << c.h;
    }
}

TEST(FrameFit, WindowPixelsMapBackToTheFramePixelShownThere)
{
    struct Case {
        int w;
        int h;
        int x;
        int y;
        FramePoint frame;
    };
    // The expected values fit a mapping of the pixel's centre, rounded down. For 800 x 600 at x
    // 799: 799.5 * 1024 / 800 = 1023.4 gives 1023. On a bar: (100 - 240 + 0.5) * 1024 / 1440 =
    // -99.2 gives -100.
    const Case cases[] = {
        {1024, 768, 0, 0, {0, 0}},
        {1024, 768, 1023, 767, {1023, 767}},
        {1024, 768, 300, 200, {300, 200}},
        {2048, 1536, 200, 200, {100, 100}},
        {2048, 1536, 201, 201, {100, 100}},   // each frame pixel is 2 x 2 window pixels
        {2048, 1536, 202, 201, {101, 100}},
        {1920, 1080, 240, 0, {0, 0}},
        {1920, 1080, 1679, 1079, {1023, 767}},
        {1920, 1080, 100, 500, {-100, 355}},  // on a bar: outside the frame
        {800, 600, 799, 599, {1023, 767}},
    };
    for (const Case& c : cases) {
        const FramePoint p = platform::windowToFrame(platform::fitFrame(c.w, c.h), c.x, c.y);
        EXPECT_EQ(p.x, c.frame.x) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.frame.y) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

} // namespace
