// Pictures larger than a texture may be: the size they get, and the resampling that makes
// them, area by area, with transparent pixels lending no colour.

#include "image_builders.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using image_testing::pngBytes;
using Rgba = std::array<int, 4>;

// Returns the four channel bytes as ints, so EXPECT_EQ compares and prints numbers rather than raw
// characters.
Rgba at(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Copies one Rgba per pixel, row by row, into rgba at index i * 4 + c, which takes the rows as
// tightly packed with no padding; pixels must hold at least width * height entries.
platform::Image filled(int width, int height, const std::vector<Rgba>& pixels)
{
    platform::Image image;
    image.allocate(width, height);
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 4; ++c)
            image.rgba[static_cast<std::size_t>(i) * 4 + c] = static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(i)][c]);
    return image;
}

// Each side is cut on its own, so the shape is not kept: 3000 x 40 under a limit of 1024 gives
// 1024 x 40. A device limit above 16384 still yields 16384, and a limit of 0 still yields 1 x 1.
TEST(TextureSize, SidesLongerThanTheLimitAreCutTheOthersKept)
{
    struct Case {
        int width, height, deviceLimit;
        int fitWidth, fitHeight;
    };
    const Case cases[] = {
        {20000, 8, 16384, 16384, 8},   {8, 20000, 16384, 8, 16384},    {20000, 20000, 16384, 16384, 16384},
        {300, 200, 16384, 300, 200},   {3000, 40, 1024, 1024, 40},     {20000, 8, 32768, 16384, 8},
        {16384, 16384, 16384, 16384, 16384}, {5, 5, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const platform::ImageSize fit = platform::fitTextureSize(c.width, c.height, c.deviceLimit);
        EXPECT_EQ(fit.width, c.fitWidth) << c.width << " x " << c.height << " limit " << c.deviceLimit;
        EXPECT_EQ(fit.height, c.fitHeight) << c.width << " x " << c.height << " limit " << c.deviceLimit;
    }
}

TEST(ResampleImage, EachPixelIsTheAverageOfTheAreaItCovers)
{
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba clear{0, 0, 0, 0};
    const Rgba white{255, 255, 255, 255};
    // 4 x 2: red red blue blue / red red blue blue.
    const platform::Image halves = filled(4, 2, {red, red, blue, blue, red, red, blue, blue});
    const platform::Image two = platform::resampleImage(halves, 2, 1);
    ASSERT_EQ(two.width, 2);
    ASSERT_EQ(two.height, 1);
    EXPECT_EQ(at(two, 0, 0), red);
    EXPECT_EQ(at(two, 1, 0), blue);
    const platform::Image one = platform::resampleImage(halves, 1, 1);
    // Four red and four blue pixels: the red channel is (4 * 255 + 4 * 0) / 8 = 127.5, expected as
    // 128, and the same for blue.
    EXPECT_EQ(at(one, 0, 0), (Rgba{128, 0, 128, 255}));
    // Three pixels into two: the middle one is shared half and half.
    const platform::Image three = filled(3, 1, {red, white, blue});
    const platform::Image shared = platform::resampleImage(three, 2, 1);
    // Each output pixel covers 1.5 source pixels: the left one is all of red plus half of white,
    // so green is (0 + 0.5 * 255) / 1.5 = 85 and red is (255 + 0.5 * 255) / 1.5 = 255.
    EXPECT_EQ(at(shared, 0, 0), (Rgba{255, 85, 85, 255}));
    EXPECT_EQ(at(shared, 1, 0), (Rgba{85, 85, 255, 255}));
    // A transparent pixel halves the opacity and lends no colour.
    const platform::Image edge = platform::resampleImage(filled(2, 1, {white, clear}), 1, 1);
    // Alpha averages to (255 + 0) / 2, expected as 128, while colour is weighted by alpha, so
    // white keeps 255 instead of falling to 128 as a plain average would.
    EXPECT_EQ(at(edge, 0, 0), (Rgba{255, 255, 255, 128}));
    // Columns shrink as rows do; a size kept is a copy.
    const platform::Image column = platform::resampleImage(filled(1, 4, {red, red, blue, blue}), 1, 2);
    EXPECT_EQ(at(column, 0, 0), red);
    EXPECT_EQ(at(column, 0, 1), blue);
    const platform::Image same = platform::resampleImage(halves, 4, 2);
    // Asking for the source's own size gives byte-for-byte the same rgba.
    EXPECT_EQ(same.rgba, halves.rgba);
    // Stretching repeats pixels.
    const platform::Image wide = platform::resampleImage(filled(2, 1, {red, blue}), 4, 1);
    // Going from 2 to 4 columns, each source pixel fills two output pixels, so x 1 is still red
    // and x 2 is already blue.
    EXPECT_EQ(at(wide, 1, 0), red);
    EXPECT_EQ(at(wide, 2, 0), blue);
    // An empty source gives an empty result whatever size is asked for.
    EXPECT_TRUE(platform::resampleImage(platform::Image{}, 4, 4).rgba.empty());
}

TEST(ResampleImage, AVeryLongPictureShrinksToTheTextureLimit)
{
    // 20000 x 8: the left quarter red, the rest green.
    platform::Image image;
    image.allocate(20000, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20000; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // Only one colour channel and alpha are set; the expected zeros in the others rely on
            // allocate leaving them at zero.
            p[x < 5000 ? 0 : 1] = 255;
            p[3] = 255;
        }
    const platform::ImageSize fit = platform::fitTextureSize(image.width, image.height, 16384);
    const platform::Image small = platform::resampleImage(image, fit.width, fit.height);
    ASSERT_EQ(small.width, 16384);
    ASSERT_EQ(small.height, 8);
    EXPECT_EQ(at(small, 0, 0), (Rgba{255, 0, 0, 255}));
    // The scale is 16384 / 20000 = 0.8192, so the red edge at source x 5000 lands at 4096; probes
    // at 4090 and 4100 sit clear of it.
    EXPECT_EQ(at(small, 4090, 7), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(small, 4100, 3), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(small, 16383, 7), (Rgba{0, 255, 0, 255}));
}

TEST(ResampleImage, ALongThinPngIsReadWhole)
{
    // The libpng simplified API expects the png_image struct to be zeroed before version and the
    // other fields are set.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 20000;
    png.height = 8;
    png.format = PNG_FORMAT_GRAY;
    const std::vector<std::uint8_t> grey(20000 * 8, 200);
    const auto image = platform::decodeImage(pngBytes(png, grey.data(), nullptr));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20000);
    EXPECT_EQ(image->height, 8);
    // The last pixel is checked to show the 20000-wide picture was decoded whole, with grey 200
    // widened to opaque RGBA.
    EXPECT_EQ(at(*image, 19999, 7), (Rgba{200, 200, 200, 255}));
}

} // namespace
