#include "platform/font/font.h"
#include "platform/font/font_face_resolver.h"
#include "platform/font/sfnt_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Rows and columns that hold any visible pixel.
struct Extent {
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
    int inked = 0;
};

Extent inkOf(const platform::Image& image)
{
    Extent e;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] > 64) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
                ++e.inked;
            }
    return e;
}

TEST(TextSpriteFont, FollowsTheSizingRule)
{
    struct Case {
        int size;
        bool bold;
        int height;
        int width;
        int weight;
    };
    const Case cases[] = {{12, false, 24, 6, 400}, {12, true, 24, 6, 600}, {20, false, 40, 11, 400},
                          {1, false, 2, 0, 400}, {50, true, 100, 28, 600}};
    for (const Case& c : cases) {
        const auto r = platform::textSpriteFontRequest("Arial", c.size, c.bold, true, false, true);
        EXPECT_EQ(r.height, c.height) << c.size;
        EXPECT_EQ(r.width, c.width) << c.size;
        EXPECT_EQ(r.weight, c.weight) << c.size;
        EXPECT_TRUE(r.italic);
        EXPECT_FALSE(r.underline);
        EXPECT_TRUE(r.strikeout);
        EXPECT_EQ(r.face, "Arial");
    }
}

TEST(TextSpriteFont, SizesNearTheIntRangeEndsDoNotWrapAround)
{
    struct Case {
        int size;
        int height;
    };
    const Case cases[] = {{500, 1000}, {INT_MAX / 2 + 1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-3, -6}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::textSpriteFontRequest("Arial", c.size, false, false, false, false).height, c.height)
            << c.size;
}

TEST(Font, CellsTallerThanTheLimitAreRefusedAndLinesTooLargeForAnImageAreNotDrawn)
{
    for (const int size : {2000, 1537, INT_MAX, 0, -12})
        EXPECT_FALSE(platform::Font::open(platform::textSpriteFontRequest("Arial", size, false, false, false, false)))
            << size;
    EXPECT_TRUE(platform::Font::open({"Arial", platform::kMaxCellHeight, 0, 400, false, false, false}));
    // The largest size a show's style gives: a cell 1000 pixels high.
    auto large = platform::Font::open(platform::textSpriteFontRequest("Arial", 500, false, false, false, false));
    ASSERT_TRUE(large);
    const platform::Image hello = large->render("Hello");
    EXPECT_NEAR(hello.height, 1000, 2);
    EXPECT_GT(hello.width, 0);
    // Some 120 000 pixels wide at that height: more than an image may hold.
    EXPECT_TRUE(large->render(std::string(150, 'W')).rgba.empty());
}

TEST(FontFaces, WindowsFaceNamesResolveToTheirStandInsAndUnknownNamesDoNot)
{
    const auto arial = platform::resolveFace("Arial", 400, false);
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->family, "Liberation Sans");
    EXPECT_FALSE(arial->bold);
    const auto timesBold = platform::resolveFace("Times New Roman", 600, true);
    ASSERT_TRUE(timesBold);
    EXPECT_EQ(timesBold->family, "Liberation Serif");
    EXPECT_TRUE(timesBold->bold);
    EXPECT_TRUE(timesBold->italic);
    EXPECT_TRUE(platform::faceInstalled("Arial"));
    EXPECT_TRUE(platform::faceInstalled("Times New Roman"));
    EXPECT_TRUE(platform::faceInstalled("Liberation Mono"));
    EXPECT_FALSE(platform::faceInstalled("Quxlimber Display Zed"));
    EXPECT_FALSE(platform::faceInstalled(""));
    // An unknown face still gets a font to draw with, as the system's font mapper gives one.
    EXPECT_TRUE(platform::resolveFace("Quxlimber Display Zed", 400, false));
}

TEST(FontMetrics, TheStandInFilesCarryTheTablesTheSizingNeeds)
{
    const auto arial = platform::resolveFace("Arial", 400, false);
    ASSERT_TRUE(arial);
    const auto m = platform::readSfntMetrics(arial->file, arial->index);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->unitsPerEm, 2048);
    EXPECT_GT(m->averageCharWidth, 0);
    EXPECT_GT(m->winAscent + m->winDescent, m->unitsPerEm);
    EXPECT_FALSE(platform::readSfntMetrics("/nonexistent/font.ttf"));
}

TEST(Font, MeetsTheCellHeightAndStretchesToTheAverageWidth)
{
    auto natural = platform::Font::open({"Arial", 24, 0, 400, false, false, false});
    auto narrow = platform::Font::open(platform::textSpriteFontRequest("Arial", 12, false, false, false, false));
    ASSERT_TRUE(natural);
    ASSERT_TRUE(narrow);
    EXPECT_NEAR(natural->cellHeight(), 24, 1);
    EXPECT_NEAR(narrow->cellHeight(), 24, 1);
    EXPECT_DOUBLE_EQ(natural->stretch(), 1.0);
    EXPECT_LT(narrow->stretch(), 0.8);   // 6 pixels against the face's own average of about 11

    const std::string text = "The quick brown fox";
    const platform::Image wide = natural->render(text);
    const platform::Image thin = narrow->render(text);
    EXPECT_NEAR(wide.height, 24, 1);
    EXPECT_EQ(thin.height, wide.height);
    EXPECT_NEAR(thin.width, wide.width * narrow->stretch(), 1.0);
    // White glyphs, coverage in alpha.
    const Extent ink = inkOf(thin);
    ASSERT_GT(ink.inked, 0);
    const std::uint8_t* p = thin.pixel(ink.left, ink.top);
    for (int y = 0; y < thin.height; ++y)
        for (int x = 0; x < thin.width; ++x)
            if (thin.pixel(x, y)[3] == 255) {
                p = thin.pixel(x, y);
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[1], 255);
                EXPECT_EQ(p[2], 255);
                y = thin.height;
                break;
            }
    EXPECT_TRUE(natural->render("").rgba.empty());
}

TEST(Font, StylesChangeTheDrawing)
{
    auto plain = platform::Font::open({"Arial", 40, 0, 400, false, false, false});
    auto bold = platform::Font::open({"Arial", 40, 0, 600, false, false, false});
    auto underlined = platform::Font::open({"Arial", 40, 0, 400, false, true, false});
    auto struck = platform::Font::open({"Arial", 40, 0, 400, false, false, true});
    ASSERT_TRUE(plain && bold && underlined && struck);
    const std::string text = "mono";   // no descenders: only the underline reaches below
    const Extent p = inkOf(plain->render(text));
    const Extent b = inkOf(bold->render(text));
    const Extent u = inkOf(underlined->render(text));
    const Extent s = inkOf(struck->render(text));
    EXPECT_GT(b.inked, p.inked);
    EXPECT_GT(u.bottom, p.bottom);
    EXPECT_GT(s.inked, p.inked);
    EXPECT_EQ(s.bottom, p.bottom);
}

// Text sprites at the width the sizing rule gives: the ink of a text spans its letters'
// advance widths scaled so that the face's weighted average of the lower-case letters and
// the space (Arial 904, Times New Roman 821, Courier New 1229, Arial Bold 980 font units)
// comes out at the requested average width (size x 0.58).
TEST(Font, TextSpritesComeOutAtTheWidthOfTheAverageWidthRule)
{
    struct Case {
        const char* face;
        int size;
        bool bold;
        const char* text;
        double inkWidth;   // pixels from the first inked column to the last
    };
    const Case cases[] = {
        {"Arial", 12, false, "Hello", 29.3},              // about 31 from pen start to pen end
        {"Arial", 30, false, "Screen saver", 224.4},
        {"Times New Roman", 20, false, "Screen saver", 137.2},
        {"Arial", 16, true, "WWW iii", 72.8},
        {"Courier New", 12, false, "Hello", 28.6},         // monospaced: each letter 6 pixels
        {"Courier New", 40, false, "Screen saver", 271.1},
    };
    for (const Case& c : cases) {
        auto font = platform::Font::open(platform::textSpriteFontRequest(c.face, c.size, c.bold, false, false, false));
        ASSERT_TRUE(font) << c.face;
        const Extent ink = inkOf(font->render(c.text));
        ASSERT_GT(ink.inked, 0) << c.face << " " << c.text;
        const double width = ink.right - ink.left + 1;
        EXPECT_NEAR(width, c.inkWidth, std::max(2.0, c.inkWidth * 0.03)) << c.face << " " << c.size << " " << c.text;
    }
}

TEST(FontMetrics, TheAverageWidthIsTheWeightedAverageOfTheLowerCaseLettersAndTheSpace)
{
    struct Case {
        const char* face;
        int weight;
        double weighted;   // font units
        bool storedAlike;  // the file stores that same average
    };
    // The metric-compatible stand-ins store the mean over all glyphs, except the monospaced
    // face, whose every letter has the one width.
    const Case cases[] = {{"Arial", 400, 904.5, false},
                          {"Times New Roman", 400, 821.8, false},
                          {"Arial", 600, 980.2, false},
                          {"Courier New", 400, 1229.0, true}};
    for (const Case& c : cases) {
        const auto face = platform::resolveFace(c.face, c.weight, false);
        ASSERT_TRUE(face) << c.face;
        const auto m = platform::readSfntMetrics(face->file, face->index);
        ASSERT_TRUE(m) << c.face;
        EXPECT_NEAR(m->weightedAverageWidth, c.weighted, 0.1) << c.face;
        EXPECT_DOUBLE_EQ(platform::sizingAverageWidth(*m), m->weightedAverageWidth) << c.face;
        if (c.storedAlike)
            EXPECT_EQ(m->averageCharWidth, static_cast<int>(c.weighted)) << c.face;
        else
            EXPECT_GT(m->averageCharWidth, c.weighted + 50) << c.face;
    }
    EXPECT_EQ(platform::weightedAverageCharWidth("/nonexistent/font.ttf"), 0.0);
}

// A face that lacks one of the letters is sized against the width its file stores.
TEST(Font, AFaceWithoutTheLettersIsSizedByItsStoredAverage)
{
    platform::SfntMetrics m;
    m.averageCharWidth = 1000;
    m.weightedAverageWidth = 0;
    EXPECT_DOUBLE_EQ(platform::sizingAverageWidth(m), 1000.0);
    m.weightedAverageWidth = 904.5;
    EXPECT_DOUBLE_EQ(platform::sizingAverageWidth(m), 904.5);
}

TEST(Font, RefusesARequestWithoutHeight)
{
    EXPECT_FALSE(platform::Font::open({"Arial", 0, 0, 400, false, false, false}));
}

} // namespace
