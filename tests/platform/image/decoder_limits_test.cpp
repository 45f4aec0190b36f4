// Files from outside whose headers lie: every decoder refuses a size its data cannot hold
// before allocating for it, and never reads past the data. Each case runs in a child with
// the data right before an unreadable page and its memory measured.

#include "child_decode.h"
#include "image_builders.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <climits>

#include <zlib.h>

using namespace image_testing;

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// What a refusal may cost: a few buffers the size of the data or of a row, never the image.
constexpr std::uint64_t kRefusalBudget = 16 * kMiB;

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes tinyJpeg(bool progressive)
{
    std::vector<std::uint8_t> rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i * 13);
    JpegOptions options;
    options.progressive = progressive;
    return jpegBytes(16, 16, rgb, options);
}

Bytes tinyPng()
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 1;
    png.height = 1;
    png.format = PNG_FORMAT_RGBA;
    const std::uint8_t pixel[] = {1, 2, 3, 4};
    return pngBytes(png, pixel, nullptr);
}

struct LyingFile {
    const char* what;
    Bytes bytes;
};

// A zlib stream of `zeros` zero bytes followed by `padding` bytes that are not part of it.
Bytes shortZlibStream(std::size_t zeros, std::size_t padding)
{
    const Bytes raw(zeros, 0);
    uLongf size = compressBound(raw.size());
    Bytes out(size);
    compress(out.data(), &size, raw.data(), raw.size());
    out.resize(size);
    out.insert(out.end(), padding, 0x55);
    return out;
}

std::vector<LyingFile> lyingFiles()
{
    // Run-length data whose codes announce more than there is: a literal run of 200
    // indexes with two bytes of them.
    Builder rle8 = infoHeader(8192, 8192, 8, 1, 2);
    rle8.u32(0).u32(0x00FFFFFF).u8(10).u8(1).u8(0).u8(200).u8(7).u8(7);
    // Targa packets of 128 grey pixels each, enough bytes for the least the image needs but
    // not for the packets they announce.
    Builder tgaPackets = tgaHeader(11, 8192, 8192, 8, 0);
    tgaPackets.b.resize(tgaPackets.b.size() + 8192 * 8192 / 128 * 2, 0x7F);
    Builder palette8 = infoHeader(8192, -8192, 8, 0, 2);
    palette8.u32(0).u32(0x00FFFFFF).zeros(3 * 8192);
    Builder ddsRow = ddsHeader(8192, 8192, 0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ddsRow.zeros(8192 * 4);
    return {
        {"BMP 16384 x 16384 in 54 bytes", bmpFile(infoHeader(16384, 16384, 24, 0).b, 40)},
        {"BMP 8192 x 8192, 24 bits, no pixels", bmpFile(infoHeader(8192, 8192, 24, 0).b, 40)},
        {"BMP 8192 x 8192, 8 bits, three rows", bmpFile(palette8.b, 48)},
        {"DIB 8192 x 8192, 32 bits, no pixels", infoHeader(8192, 8192, 32, 0).b},
        {"TGA 8192 x 8192 raw, one pixel", tgaHeader(2, 8192, 8192, 24, 0).zeros(3).b},
        {"TGA 8192 x 8192 run-length, one packet", tgaHeader(10, 8192, 8192, 32, 0).u8(0xFF).zeros(4).b},
        {"TGA 8192 x 8192 colour-mapped, no pixels", tgaHeader(1, 8192, 8192, 8, 0, 1, 24).zeros(3).b},
        {"DDS DXT5 8192 x 8192, one block", ddsHeader(8192, 8192, 0x4, "DXT5").zeros(16).b},
        {"DDS DXT1 8192 x 8192, no blocks", ddsHeader(8192, 8192, 0x4, "DXT1").b},
        {"DDS A8R8G8B8 8192 x 8192, one row", ddsRow.b},
        {"PPM 16384 x 16384 in 19 bytes", text("P6 16384 16384 255\n")},
        {"PPM 8192 x 8192, some samples", text("P6 8192 8192 255\n" + std::string(300, 'x'))},
        {"PGM 8192 x 8192, 16-bit samples, some", text("P5 8192 8192 65535\n" + std::string(300, 'x'))},
        {"PPM text 8192 x 8192, four samples", text("P3 8192 8192 255\n1 2 3 4\n")},
        {"BMP 8192 x 8192 run-length, runs that break off", bmpFile(rle8.b, 48)},
        {"TGA 8192 x 8192 run-length, packets that break off", tgaPackets.b},
        {"PNG 1 x 1 claiming 8192 x 8192", withPngSize(tinyPng(), 8192, 8192)},
        {"PNG 8192 x 8192 of 1 bit, rows for a few lines and padding",
         pngFile(8192, 8192, 1, 0, shortZlibStream(4 * 1025, 16 * 1024))},
        {"PNG 1 x 1 claiming 16384 x 16384", withPngSize(tinyPng(), 16384, 16384)},
        {"JPEG progressive 16 x 16 claiming 60000 x 60000", withJpegSize(tinyJpeg(true), 60000, 60000)},
        {"JPEG progressive 16 x 16 claiming 8000 x 8000", withJpegSize(tinyJpeg(true), 8000, 8000)},
        {"JPEG baseline 16 x 16 claiming 8000 x 8000", withJpegSize(tinyJpeg(false), 8000, 8000)},
    };
}

TEST(DecoderLimits, LyingHeadersAreRefusedBeforeTheImageIsAllocated)
{
    for (const LyingFile& file : lyingFiles()) {
        const ChildDecode result = decodeInChild(file.bytes);
        EXPECT_TRUE(result.finished) << file.what << ": " << result.ending;
        if (!result.finished)
            continue;
        EXPECT_FALSE(result.decoded) << file.what;
        if (childMeasuresMemory()) {
            EXPECT_LT(result.peakGrowth, kRefusalBudget) << file.what << " used " << result.peakGrowth / kMiB << " MiB";
        }
    }
}

TEST(DecoderLimits, TheMeasureSeesTheImageOfFileThatHoldsIt)
{
    if (!childMeasuresMemory())
        GTEST_SKIP() << "memory is not measured under the address sanitizer";
    // 2048 x 2048 grey samples all there: the decode makes a 16 MiB image.
    const ChildDecode result = decodeInChild(text("P5 2048 2048 255\n" + std::string(2048 * 2048, 'x')));
    ASSERT_TRUE(result.finished) << result.ending;
    EXPECT_TRUE(result.decoded);
    EXPECT_GE(result.peakGrowth, 12 * kMiB);
}

TEST(DecoderLimits, ThePixelLimitAllowsLongThinImagesButNotHugeAreas)
{
    struct Case {
        std::int64_t width, height;
        bool allowed;
    };
    // Sides longer than a texture may be are read (the texture is scaled down to fit).
    const Case cases[] = {
        {1, 1, true},         {8192, 8192, true},  {16384, 4096, true}, {16384, 4097, false},
        {16385, 1, true},     {1, 16385, true},    {20000, 8, true},    {0, 5, false},
        {5, -1, false},       {INT_MAX, 1, false}, {65536, 65536, false},
        {platform::kMaxImagePixels, 1, true},      {platform::kMaxImagePixels + 1, 1, false},
        {INT64_MAX, INT64_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::imageSizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
}

// A best-compressed PNG stays within what deflate can pack: the check for lying sizes does
// not refuse it.
TEST(DecoderLimits, AMaximallyCompressedPngIsStillRead)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 2048;
    png.height = 2048;
    png.format = PNG_FORMAT_GRAY;
    const std::vector<std::uint8_t> zeros(2048 * 2048, 0);
    const Bytes file = pngBytes(png, zeros.data(), nullptr);
    ASSERT_LT(file.size(), 2048u * 2048 / 500) << "the PNG is not as small as the test needs";
    const auto image = platform::decodeImage(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2048);
    EXPECT_EQ(image->pixel(2047, 2047)[0], 0);
    EXPECT_EQ(image->pixel(2047, 2047)[3], 255);
}

TEST(DecoderLimits, ABmpHeightOfIntMinIsRefused)
{
    Builder dib = infoHeader(1, INT_MIN, 24, 0);
    dib.zeros(64);
    for (const Bytes& file : {bmpFile(dib.b, 40), dib.b}) {
        const ChildDecode result = decodeInChild(file);
        ASSERT_TRUE(result.finished) << result.ending;
        EXPECT_FALSE(result.decoded);
    }
}

// ---- JPEG data that ends early, and files of very many scans -------------------------

std::vector<std::uint8_t> gradient(int w, int h)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                                   static_cast<std::uint8_t>((x + y) * 3)});
    return rgb;
}

TEST(DecoderLimits, JpegDataThatEndsBeforeItsImageIsRefused)
{
    for (const bool progressive : {false, true}) {
        JpegOptions options;
        options.progressive = progressive;
        const Bytes file = jpegBytes(64, 64, gradient(64, 64), options);
        ASSERT_TRUE(platform::decodeImage(file)) << progressive;
        // Cut in the middle of the coded data: libjpeg would make up the rest.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 3 / 4));
        const ChildDecode result = decodeInChild(cut);
        ASSERT_TRUE(result.finished) << result.ending;
        EXPECT_FALSE(result.decoded) << (progressive ? "progressive" : "baseline");
    }
    // Only the end marker missing: every row is there and the image is read.
    const Bytes file = jpegBytes(64, 64, gradient(64, 64));
    const auto image = platform::decodeImage(Bytes(file.begin(), file.end() - 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->height, 64);
}

TEST(DecoderLimits, ArithmeticCodedJpegIsRead)
{
    JpegOptions options;
    options.arithmetic = true;
    const auto image = platform::decodeImage(jpegBytes(24, 8, gradient(24, 8), options));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 24);
    EXPECT_NEAR(image->pixel(10, 4)[0], 70, 8);
}

// A scan per AC coefficient and component, each in `passes` successive approximations.
std::vector<jpeg_scan_info> manyScans(int passes)
{
    std::vector<jpeg_scan_info> scans;
    jpeg_scan_info dc{};
    dc.comps_in_scan = 3;
    dc.component_index[0] = 0;
    dc.component_index[1] = 1;
    dc.component_index[2] = 2;
    scans.push_back(dc);
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k)
            for (int pass = passes - 1; pass >= 0; --pass) {
                jpeg_scan_info s{};
                s.comps_in_scan = 1;
                s.component_index[0] = c;
                s.Ss = k;
                s.Se = k;
                s.Ah = pass == passes - 1 ? 0 : pass + 1;
                s.Al = pass;
                scans.push_back(s);
            }
    return scans;
}

TEST(DecoderLimits, JpegWithHundredsOfScansIsReadButNotWithThousands)
{
    JpegOptions some;
    some.scans = manyScans(1);   // 190 scans
    EXPECT_TRUE(platform::decodeImage(jpegBytes(16, 16, gradient(16, 16), some)));
    JpegOptions endless;
    endless.scans = manyScans(3);   // 568 scans
    const ChildDecode result = decodeInChild(jpegBytes(16, 16, gradient(16, 16), endless));
    ASSERT_TRUE(result.finished) << result.ending;
    EXPECT_FALSE(result.decoded);
}

} // namespace
