// Every texture format read from bytes the tests write themselves, checked pixel by pixel.

#include "child_decode.h"
#include "image_builders.h"
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using platform::Image;
using platform::ImageFormat;

namespace {

using namespace image_testing;
using Rgba = std::array<std::uint8_t, 4>;

// Copies the four bytes that Image::pixel returns for (x, y) into an array, so a whole pixel
// compares as one value in EXPECT_EQ and prints as a unit when it differs.
Rgba at(const Image& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// `rows` lists the expected pixels row-major, top row first, and must hold at least w * h entries.
// A failed ASSERT returns only from this helper, so a missing image or wrong size skips the pixel
// loop instead of indexing past the image; the calling test goes on.
void expectPixels(const std::optional<Image>& image, int w, int h, const std::vector<Rgba>& rows,
                  const char* what)
{
    ASSERT_TRUE(image.has_value()) << what;
    ASSERT_EQ(image->width, w) << what;
    ASSERT_EQ(image->height, h) << what;
    // Pixel (x, y) is matched with rows[y * w + x]. For example, in a 3 x 2 image pixel (0, 1) is
    // rows[3], the first of the bottom row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(at(*image, x, y), rows[static_cast<std::size_t>(y * w + x)])
                << what << " pixel (" << x << ", " << y << ")";
}

// ---- BMP / DIB ------------------------------------------------------------------------

TEST(BmpDecoder, ReadsEveryBitDepthAndRowOrder)
{
    // Fully opaque red, green, blue and white, written as R, G, B, A.
    const Rgba R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255};

    // 24 bits, bottom-up, rows padded to four bytes: 3 x 2, top row R G B, bottom W W W.
    Builder b24 = infoHeader(3, 2, 24, 0);
    // The bottom row comes first: three white pixels of three bytes each make 9 bytes, and 3 zeros
    // pad the row to 12, a multiple of four.
    b24.u8(255).u8(255).u8(255).u8(255).u8(255).u8(255).u8(255).u8(255).u8(255).zeros(3);
    // The top row's pixels are stored blue, green, red, so the bytes 0, 0, 255 are red. The row
    // reads R G B, padded the same way.
    b24.u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).zeros(3);
    // The expected list is top row first, so the row stored second comes first in it.
    expectPixels(platform::decodeBmp(bmpFile(b24.b, 40)), 3, 2, {R, G, B, W, W, W}, "24-bit");

    // 24 bits, top-down (negative height).
    Builder top = infoHeader(1, -2, 24, 0);
    // A one-pixel row is 3 bytes plus 1 pad byte. With a negative height the first row stored is
    // the top one: 0, 0, 255 is red, then 255, 0, 0 is blue.
    top.u8(0).u8(0).u8(255).zeros(1).u8(255).u8(0).u8(0).zeros(1);
    expectPixels(platform::decodeBmp(bmpFile(top.b, 40)), 1, 2, {R, B}, "top-down");

    // 32 bits without bit fields: the fourth byte is not alpha.
    Builder b32 = infoHeader(2, 1, 32, 0);
    // The fourth bytes are 0 and 7, yet both pixels come out with alpha 255, so without bit fields
    // that byte is ignored.
    b32.u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).u8(7);
    expectPixels(platform::decodeBmp(bmpFile(b32.b, 40)), 2, 1, {R, B}, "32-bit plain");

    // 32 bits with bit fields and an alpha mask (56-byte header).
    Builder v3;
    // The fields are a 56-byte info header, width 2, height 1, 1 plane, 32 bits and compression 3
    // (bit fields). Five zero fields follow: image size, both resolutions, and the used and
    // important colour counts.
    v3.u32(56).u32(2).u32(1).u16(1).u16(32).u32(3).u32(0).u32(0).u32(0).u32(0).u32(0);
    // These are the masks for red, green, blue and then alpha, in that order.
    v3.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    // Read as little-endian words, 0x80FF0000 gives alpha 0x80 = 128 with full red. 0x0000FF00
    // gives green with alpha 0, so a zero alpha under an alpha mask stays transparent.
    v3.u32(0x80FF0000).u32(0x0000FF00);
    expectPixels(platform::decodeBmp(bmpFile(v3.b, 56)), 2, 1, {Rgba{255, 0, 0, 128}, Rgba{0, 255, 0, 0}},
                 "32-bit bit fields with alpha");

    // 16 bits, 5-5-5.
    Builder b16 = infoHeader(2, 1, 16, 0);
    // In 5-5-5, 0x7C00 sets all five red bits (31 scales to 255) and 0x001F sets all five blue
    // bits. Two 2-byte pixels fill four bytes, so there is no padding.
    b16.u16(0x7C00).u16(0x001F);
    expectPixels(platform::decodeBmp(bmpFile(b16.b, 40)), 2, 1, {R, B}, "16-bit");

    // 8 bits with a colour table of three entries.
    Builder b8 = infoHeader(3, 1, 8, 0, 3);
    b8.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF);   // red, green, blue (stored B, G, R, 0)
    // The palette indexes 2, 1, 0 pick blue, green and red. One zero pads the 3-byte row to four
    // bytes.
    b8.u8(2).u8(1).u8(0).zeros(1);
    // The pixel data starts after the 40-byte header and three 4-byte palette entries.
    expectPixels(platform::decodeBmp(bmpFile(b8.b, 40 + 12)), 3, 1, {B, G, R}, "8-bit palette");

    // 4 and 1 bits.
    Builder b4 = infoHeader(3, 1, 4, 0, 2);
    // Entry 0 is white. Entry 1, 0x000000FF, is stored as FF 00 00 00, which is B, G, R, 0, so it
    // is blue.
    b4.u32(0x00FFFFFF).u32(0x000000FF);
    // Nibbles are read high first: 0x01 gives 0 then 1 (white, blue), and the high nibble of 0x00
    // gives white. Two bytes of data plus two zeros make a four-byte row.
    b4.u8(0x01).u8(0x00).zeros(2);
    expectPixels(platform::decodeBmp(bmpFile(b4.b, 40 + 8)), 3, 1, {W, B, W}, "4-bit");
    Builder b1 = infoHeader(3, 1, 1, 0, 2);
    // Entry 0 is red and entry 1 is green.
    b1.u32(0x00FF0000).u32(0x0000FF00);
    // Bits are read from the most significant down: 0, 1, 0 give red, green, red. Three zeros pad
    // the row.
    b1.u8(0b01000000).zeros(3);
    expectPixels(platform::decodeBmp(bmpFile(b1.b, 40 + 8)), 3, 1, {R, G, R}, "1-bit");

    // RLE8: a run of two, three literal indexes padded to a word, end of bitmap.
    Builder rle = infoHeader(5, 1, 8, 1, 2);
    // Entry 0 is red and entry 1 is white.
    rle.u32(0x00FF0000).u32(0x00FFFFFF);
    // The pairs decode as follows. (2, 1) is two pixels of index 1, which is white. (0, 3) is a
    // literal of three indexes 0, 1, 0 (red, white, red), plus one zero so the literal ends on an
    // even byte. (0, 1) ends the bitmap.
    rle.u8(2).u8(1).u8(0).u8(3).u8(0).u8(1).u8(0).u8(0).u8(0).u8(1);
    expectPixels(platform::decodeBmp(bmpFile(rle.b, 40 + 8)), 5, 1, {W, W, R, W, R}, "RLE8");

    // RLE4: a run of three alternating indexes 1, 0, 1.
    Builder rle4 = infoHeader(3, 1, 4, 2, 2);
    rle4.u32(0x00FF0000).u32(0x00FFFFFF);
    // The run (3, 0x10) alternates the high nibble 1 and the low nibble 0 over three pixels,
    // giving 1, 0, 1: white, red, white. Then (0, 1) ends the bitmap.
    rle4.u8(3).u8(0x10).u8(0).u8(1);
    expectPixels(platform::decodeBmp(bmpFile(rle4.b, 40 + 8)), 3, 1, {W, R, W}, "RLE4");
}

TEST(BmpDecoder, ReadsAHeaderWithoutFileHeaderAsDib)
{
    // These bytes are a bare info header with pixels and no 'BM' file header. One green pixel is
    // written as 0, 255, 0 with one pad byte.
    Builder d = infoHeader(1, 1, 24, 0);
    d.u8(0).u8(255).u8(0).zeros(1);
    // Content with no file header is still told apart as a DIB, and decodeImage sends it to a
    // decoder that reads it.
    EXPECT_EQ(platform::sniffImageFormat(d.b), ImageFormat::Dib);
    expectPixels(platform::decodeImage(d.b), 1, 1, {Rgba{0, 255, 0, 255}}, "DIB");
}

TEST(BmpDecoder, RefusesTruncatedOrImpossibleFiles)
{
    // A 3 x 2 24-bit image needs two 12-byte rows, 24 bytes in all, but only 5 follow.
    Builder short24 = infoHeader(3, 2, 24, 0);
    short24.zeros(5);
    EXPECT_FALSE(platform::decodeBmp(bmpFile(short24.b, 40)));
    // These cases are a zero width, a bit depth of 7, a width of a million with no pixel data, and
    // a file of just the two magic letters and one byte.
    EXPECT_FALSE(platform::decodeBmp(bmpFile(infoHeader(0, 1, 24, 0).b, 40)));
    EXPECT_FALSE(platform::decodeBmp(bmpFile(infoHeader(1, 1, 7, 0).zeros(4).b, 40)));
    EXPECT_FALSE(platform::decodeBmp(bmpFile(infoHeader(1000000, 1, 24, 0).b, 40)));
    EXPECT_FALSE(platform::decodeBmp(Bytes{'B', 'M', 0}));
}

TEST(BmpDecoder, RunLengthRunsStopAtTheRowEnd)
{
    const Rgba R{255, 0, 0, 255}, W{255, 255, 255, 255}, K{0, 0, 0, 255};
    // A run of five white in a row of three, a literal run past the end, end of line; then
    // one red and end of bitmap. The next row gets nothing of the first row's runs.
    Builder rle = infoHeader(3, 2, 8, 1, 2);
    rle.u32(0x00FF0000).u32(0x00FFFFFF);
    // The pairs decode as follows. (5, 1) is five whites into a row of three. (0, 3) is a literal
    // 1, 1, 1 with one pad byte, starting past the row's end. (0, 0) ends the line. (1, 0) is one
    // red. (0, 1) ends the bitmap. The image is bottom-up, so the first row decoded is the bottom
    // one, W W W. The top row gets red and then two pixels nothing drew, which come out opaque
    // black.
    rle.u8(5).u8(1).u8(0).u8(3).u8(1).u8(1).u8(1).u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(1);
    expectPixels(platform::decodeBmp(bmpFile(rle.b, 48)), 3, 2, {R, K, K, W, W, W}, "RLE8 runs past the row");

    // RLE4 likewise: six nibbles into a row of four.
    Builder rle4 = infoHeader(4, 1, 4, 2, 2);
    rle4.u32(0x00FF0000).u32(0x00FFFFFF);
    // Six alternating nibbles 1, 0, 1, 0, 1, 0 fill the four pixels with W R W R, and the last two
    // are dropped.
    rle4.u8(6).u8(0x10).u8(0).u8(1);
    expectPixels(platform::decodeBmp(bmpFile(rle4.b, 48)), 4, 1, {W, R, W, R}, "RLE4 run past the row");
}

TEST(BmpDecoder, DeltasCannotCarryTheColumnAroundToTheRowAgain)
{
    // 2^32 columns of deltas in a row of two, then a run: the column stays past the row's
    // end and the run draws nothing (it once wrapped to column 0 and drew there).
    Builder rle = infoHeader(2, 1, 8, 1, 2);
    rle.u32(0x00FF0000).u32(0x00FFFFFF);
    // 0xFFFFFFFF / 255 is exactly 16843009, and 16843009 deltas of 255 columns move 4294967295
    // columns. The delta on the next line adds the last one, making 2^32.
    const std::size_t deltas = 0xFFFFFFFFu / 255;   // 255 columns each
    // Each delta is four bytes, so the buffer grows to about 67 MB. Reserving it once avoids
    // repeated reallocation while it is built.
    rle.b.reserve(rle.b.size() + deltas * 4 + 16);
    for (std::size_t i = 0; i < deltas; ++i)
        rle.u8(0).u8(2).u8(255).u8(0);
    rle.u8(0).u8(2).u8(1).u8(0);   // the last column of the 2^32
    // A run of two of index 1 (white), then end of bitmap. If it were drawn, the row would be W W.
    rle.u8(2).u8(1).u8(0).u8(1);
    const Rgba K{0, 0, 0, 255};
    // decodeDib takes the header directly, with no file header in front.
    expectPixels(platform::decodeDib(rle.b), 2, 1, {K, K}, "deltas");
}

// ---- TGA ------------------------------------------------------------------------------

TEST(TgaDecoder, ReadsTrueColourGreyMappedAndRunLengthImages)
{
    const Rgba R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255};

    // The arguments go image type 2 (uncompressed true colour), 2 x 2, 24 bits, descriptor 0.
    // Descriptor 0 puts the origin at the bottom left, so the bottom row is stored first.
    Builder t24 = tgaHeader(2, 2, 2, 24, 0);   // bottom row first
    // Pixels are stored blue, green, red: 255, 0, 0 is blue and 0, 255, 0 is green.
    t24.u8(255).u8(0).u8(0).u8(0).u8(255).u8(0);   // bottom: B G
    t24.u8(0).u8(0).u8(255).u8(0).u8(0).u8(255);   // top: R R
    expectPixels(platform::decodeImage(t24.b), 2, 2, {R, R, B, G}, "24-bit bottom-up");

    Builder rle = tgaHeader(10, 3, 1, 32, 0x28);   // top-left origin, 8 alpha bits
    // A packet byte with its high bit set is a run of (0x81 & 0x7F) + 1 = 2 copies of one pixel.
    // B, G, R, A = 0, 0, 255, 128 gives red at alpha 128.
    rle.u8(0x81).u8(0).u8(0).u8(255).u8(128);       // run of two
    // A packet byte without the high bit is (0 + 1) = 1 raw pixel, here opaque green.
    rle.u8(0x00).u8(0).u8(255).u8(0).u8(255);       // one raw
    expectPixels(platform::decodeImage(rle.b), 3, 1, {Rgba{255, 0, 0, 128}, Rgba{255, 0, 0, 128}, G},
                 "32-bit run-length");

    // Type 3 is grey. Each grey byte becomes R = G = B at that value, opaque, so 0 is black and
    // 200 is mid grey.
    Builder grey = tgaHeader(3, 2, 1, 8, 0x20);
    grey.u8(0).u8(200);
    expectPixels(platform::decodeImage(grey.b), 2, 1, {Rgba{0, 0, 0, 255}, Rgba{200, 200, 200, 255}}, "grey");

    // Type 1 is colour mapped, with a map of 2 entries of 24 bits each and 8-bit indexes.
    Builder mapped = tgaHeader(1, 2, 1, 8, 0x20, 2, 24);
    // Map entries are stored B, G, R: entry 0 is blue and entry 1 is red.
    mapped.u8(255).u8(0).u8(0).u8(0).u8(0).u8(255);   // map: blue, red
    // Indexes 1 and 0 give red, then blue.
    mapped.u8(1).u8(0);
    expectPixels(platform::decodeImage(mapped.b), 2, 1, {R, B}, "colour-mapped");

    Builder t16 = tgaHeader(2, 2, 1, 16, 0x21);   // one alpha bit
    // The low descriptor bits give one alpha bit. 0x7C00 is red with the top bit clear, so alpha
    // is 0. 0x801F is blue with it set, so alpha is 255.
    t16.u16(0x7C00).u16(0x801F);
    expectPixels(platform::decodeImage(t16.b), 2, 1, {Rgba{255, 0, 0, 0}, B}, "16-bit with alpha bit");

    // A 4 x 4 24-bit image needs 48 bytes of pixels, but only 10 follow.
    Builder cut = tgaHeader(2, 4, 4, 24, 0);
    cut.zeros(10);
    EXPECT_FALSE(platform::decodeTga(cut.b));
}

TEST(TgaDecoder, ColourMapEntriesAreReadFromExactlyTheirOwnBytes)
{
    struct Case {
        unsigned mapDepth;
        unsigned alphaBits;
        Bytes entries;   // index 0, then index 1
        Rgba first, second;
    };
    // Colour-map entries take (depth + 7) / 8 bytes each: 2, 2, 2, 3 and 4 bytes, which is why the
    // entry lists are 4, 4, 4, 6 and 8 bytes long. At 15 bits the top bit is ignored, so 0x7C00 is
    // opaque red. At 16 bits with one alpha bit the same word has alpha 0. With no alpha bits,
    // 0x03E0 is green. The 24- and 32-bit entries are B, G, R(, A), so 10, 20, 30 becomes 30, 20,
    // 10.
    const Case cases[] = {
        {15, 0, {0x00, 0x7C, 0x1F, 0x80}, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {16, 1, {0x00, 0x7C, 0x1F, 0x80}, {255, 0, 0, 0}, {0, 0, 255, 255}},
        {16, 0, {0xE0, 0x03, 0x1F, 0x00}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {24, 0, {10, 20, 30, 40, 50, 60}, {30, 20, 10, 255}, {60, 50, 40, 255}},
        {32, 8, {10, 20, 30, 40, 50, 60, 70, 80}, {30, 20, 10, 40}, {70, 60, 50, 80}},
    };
    for (const Case& c : cases) {
        // 0x20 puts the origin at the top left. The alpha-bit count sits in the descriptor's low
        // bits.
        Builder t = tgaHeader(1, 2, 1, 8, 0x20 | c.alphaBits, 2, c.mapDepth);
        t.b.insert(t.b.end(), c.entries.begin(), c.entries.end());
        // The pixels are index 1 then index 0, so the expected row is the second entry first.
        t.u8(1).u8(0);
        const std::string what = "map depth " + std::to_string(c.mapDepth);
        expectPixels(platform::decodeImage(t.b), 2, 1, {c.second, c.first}, what.c_str());
    }
}

TEST(TgaDecoder, OtherColourMapDepthsAreRefusedWithoutReadingPastTheData)
{
    // Header, a colour map of one entry of one byte, nothing after it.
    for (const unsigned depth : {1u, 2u, 5u, 7u, 8u, 12u, 14u, 17u, 23u, 25u, 31u, 33u, 64u}) {
        Builder t = tgaHeader(1, 1, 1, 8, 0, 1, depth);
        t.u8(0x55);
        // The 18-byte TGA header plus the one map byte makes 19, so anything read after it lies
        // past the data.
        ASSERT_EQ(t.b.size(), 19u);
        const ChildDecode result = decodeInChild(t.b, platform::decodeTga);
        // `finished` shows the decode came to an end. `ending` is printed to tell how it ended
        // when it did not.
        EXPECT_TRUE(result.finished) << "map depth " << depth << ": " << result.ending;
        EXPECT_FALSE(result.decoded) << "map depth " << depth;
    }
}

TEST(TgaDecoder, AnUnusedColourMapOfATrueColourImageIsSkippedWhateverItsDepth)
{
    for (const unsigned mapDepth : {7u, 24u}) {
        Builder t = tgaHeader(2, 1, 1, 24, 0x20, 2, mapDepth);
        // Byte 1 of a TGA header is the colour-map type. Setting it to 1 declares the map present
        // although the image type is true colour.
        t.b[1] = 1;
        // The map is two entries of (depth + 7) / 8 bytes: 2 bytes at depth 7 and 6 bytes at depth
        // 24. All of it must be skipped to reach the pixel.
        t.zeros(2 * ((mapDepth + 7) / 8));
        // The pixel is stored B, G, R, so it reads as 10, 20, 30.
        t.u8(30).u8(20).u8(10);
        expectPixels(platform::decodeTga(t.b), 1, 1, {Rgba{10, 20, 30, 255}},
                     ("unused map of depth " + std::to_string(mapDepth)).c_str());
    }
}

TEST(TgaDecoder, PixelDepthsOutsideTheFormatAreRefused)
{
    // These depths are outside the true-colour depths of 15, 16, 24 and 32 bits.
    for (const unsigned depth : {0u, 1u, 7u, 12u, 31u, 33u, 64u}) {
        Builder t = tgaHeader(2, 1, 1, depth, 0);
        // Eight zero bytes are enough for a 2 x 1 image at up to 32 bits, so a refusal comes from
        // the depth and not from a lack of data.
        t.zeros(8);
        const ChildDecode result = decodeInChild(t.b, platform::decodeTga);
        EXPECT_TRUE(result.finished) << "depth " << depth << ": " << result.ending;
        EXPECT_FALSE(result.decoded) << "depth " << depth;
    }
}

// ---- PPM ------------------------------------------------------------------------------

TEST(PpmDecoder, ReadsBinaryAndTextPixmapsAndGreymaps)
{
    Builder p6;
    // The '#' line is a comment the reader must skip. After the single whitespace that ends maxval
    // 255, the binary R, G, B bytes follow.
    p6.text("P6\n# made by hand\n2 1\n255\n").u8(255).u8(0).u8(0).u8(0).u8(0).u8(255);
    expectPixels(platform::decodeImage(p6.b), 2, 1, {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}}, "P6");
    Builder p3;
    // With maxval 15, 15 scales to 255. The '#' comment runs to the end of its line, and the final
    // 0 on the next line completes the green pixel.
    p3.text("P3 2 1 15\n15 0 0  0 15 # end\n 0");
    expectPixels(platform::decodeImage(p3.b), 2, 1, {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}}, "P3");
    Builder p5;
    // Samples with maxval 65535 take two bytes each, big-endian, so 0x80 0x00 is 32768. It comes
    // out as 128 in every channel.
    p5.text("P5 1 1 65535\n").u8(0x80).u8(0x00);
    expectPixels(platform::decodeImage(p5.b), 1, 1, {Rgba{128, 128, 128, 255}}, "P5 16-bit");
    Builder p2;
    // 50 of maxval 100 is 127.5 of 255, which comes out as 128.
    p2.text("P2 1 1 100 50");
    expectPixels(platform::decodeImage(p2.b), 1, 1, {Rgba{128, 128, 128, 255}}, "P2");
    Builder shortP6;
    // A 2 x 2 P6 needs 12 bytes of pixels, but only 5 follow.
    shortP6.text("P6 2 2 255\n").zeros(5);
    EXPECT_FALSE(platform::decodePpm(shortP6.b));
    Builder noSize;
    // The width is not a number, so there is no size to read.
    noSize.text("P6 x");
    EXPECT_FALSE(platform::decodePpm(noSize.b));
}

// ---- DDS ------------------------------------------------------------------------------

TEST(DdsDecoder, ReadsBlockCompressedAndMaskedPixels)
{
    // DXT1, c0 > c1: red and blue, indexes 0, 1, 2 (2/3 red), 3 (1/3 red) along the first row.
    Builder dxt1 = ddsHeader(4, 4, 0x4, "DXT1");
    // In 5-6-5, 0xF800 is full red and 0x001F is full blue. The index word gives two bits per
    // pixel from the lowest up, so the first row has indexes 0, 1, 2, 3. Its upper 24 bits are
    // zero, so every other pixel is index 0.
    dxt1.u16(0xF800).u16(0x001F).u32(0b11100100);
    auto image = platform::decodeImage(dxt1.b);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(*image, 1, 0), (Rgba{0, 0, 255, 255}));
    // Index 2 is (2 * c0 + c1) / 3, so red is 2 * 255 / 3 = 170 and blue is 255 / 3 = 85. Index 3
    // swaps the weights.
    EXPECT_EQ(at(*image, 2, 0), (Rgba{170, 0, 85, 255}));
    EXPECT_EQ(at(*image, 3, 0), (Rgba{85, 0, 170, 255}));
    // Pixel (0, 3) lies in the block's last row, which is all index 0.
    EXPECT_EQ(at(*image, 0, 3), (Rgba{255, 0, 0, 255}));

    // DXT1, c0 <= c1: index 3 is transparent black; a 2 x 2 image uses part of a block.
    Builder holes = ddsHeader(2, 2, 0x4, "DXT1");
    // Here c0 (0x001F) is not greater than c1 (0xF800), which selects three-colour mode. 0b1111
    // gives pixels 0 and 1 index 3, and every other pixel index 0, which is blue.
    holes.u16(0x001F).u16(0xF800).u32(0b1111);
    image = platform::decodeImage(holes.b);
    ASSERT_TRUE(image);
    // The block covers 4 x 4, but the image keeps only the 2 x 2 the header states.
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(at(*image, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(*image, 0, 1), (Rgba{0, 0, 255, 255}));

    // DXT3: explicit four-bit alpha.
    Builder dxt3 = ddsHeader(4, 4, 0x4, "DXT3");
    // The first 8 bytes are alpha, four bits per pixel, lowest nibble first. 0x00F0 gives pixel 0
    // nibble 0 (alpha 0) and pixel 1 nibble 15 (alpha 15 * 17 = 255). Then both colours are 0x07E0
    // (green) with all indexes 0.
    dxt3.u16(0x00F0).zeros(6).u16(0x07E0).u16(0x07E0).u32(0);
    image = platform::decodeImage(dxt3.b);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 0, 0), (Rgba{0, 255, 0, 0}));
    EXPECT_EQ(at(*image, 1, 0), (Rgba{0, 255, 0, 255}));

    // DXT5: interpolated alpha, a0 255, a1 0, pixel 0 index 1 (0), pixel 1 index 2 (219).
    Builder dxt5 = ddsHeader(4, 4, 0x4, "DXT5");
    // The alpha indexes are three bits each, lowest first. Pixel 2's bits are 0, which selects a0
    // = 255. With a0 > a1, index 2 is (6 * 255 + 1 * 0) / 7 = 218.6, which comes out as 219. The
    // colour half is white.
    dxt5.u8(255).u8(0).u8(0b010001).zeros(5).u16(0xFFFF).u16(0xFFFF).u32(0);
    image = platform::decodeImage(dxt5.b);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 0, 0)[3], 0);
    EXPECT_EQ(at(*image, 1, 0)[3], 219);
    EXPECT_EQ(at(*image, 2, 0)[3], 255);

    // Uncompressed A8R8G8B8.
    Builder argb = ddsHeader(2, 1, 0x41, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    // 0x80FF0000 is red at alpha 128, and 0xFF0000FF is opaque blue.
    argb.u32(0x80FF0000).u32(0xFF0000FF);
    expectPixels(platform::decodeImage(argb.b), 2, 1, {Rgba{255, 0, 0, 128}, Rgba{0, 0, 255, 255}}, "A8R8G8B8");

    // 8 x 8 of DXT5 is four 16-byte blocks, 64 bytes, but only one is given.
    Builder cut = ddsHeader(8, 8, 0x4, "DXT5");
    cut.zeros(16);
    EXPECT_FALSE(platform::decodeImage(cut.b));
    // ATI2 is a block format this decoder does not take, so it is refused even with a whole block
    // present.
    Builder other = ddsHeader(4, 4, 0x4, "ATI2");
    other.zeros(16);
    EXPECT_FALSE(platform::decodeImage(other.b));
}

// ---- PNG and JPEG through their libraries -----------------------------------------------

TEST(PngDecoder, ReadsAlphaAndPaletteTransparency)
{
    png_image rgba;
    std::memset(&rgba, 0, sizeof rgba);
    rgba.version = PNG_IMAGE_VERSION;
    rgba.width = 2;
    rgba.height = 1;
    rgba.format = PNG_FORMAT_RGBA;
    // The second pixel keeps its colour at alpha 64: the decoded RGBA is expected exactly as
    // stored, not premultiplied.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 64};
    expectPixels(platform::decodeImage(pngBytes(rgba, pixels, nullptr)), 2, 1,
                 {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 64}}, "RGBA");

    png_image mapped;
    std::memset(&mapped, 0, sizeof mapped);
    mapped.version = PNG_IMAGE_VERSION;
    mapped.width = 3;
    mapped.height = 1;
    mapped.format = PNG_FORMAT_RGBA_COLORMAP;
    mapped.colormap_entries = 2;
    // The map entries are R, G, B, A: index 0 is opaque green and index 1 is fully transparent.
    const std::uint8_t map[] = {0, 255, 0, 255, 0, 0, 0, 0};   // green; transparent
    const std::uint8_t indexes[] = {0, 1, 0};
    const Bytes file = pngBytes(mapped, indexes, map);
    EXPECT_EQ(platform::sniffImageFormat(file), ImageFormat::Png);
    const auto image = platform::decodeImage(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 0, 0), (Rgba{0, 255, 0, 255}));
    // Only alpha is checked here, since a fully transparent pixel's colour is not compared.
    EXPECT_EQ(at(*image, 1, 0)[3], 0);
    EXPECT_EQ(at(*image, 2, 0), (Rgba{0, 255, 0, 255}));

    Bytes truncated = file;
    // Half the file leaves the image data cut off partway, and the decode must fail rather than
    // return a partial image.
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(platform::decodeImage(truncated));
}

// A PNG of `samples` (rows of the colour type's channels at the depth, each row starting on a
// byte), interlaced (Adam7) or not; `chunks` adds the chunks that go before the image.
Bytes pngOfSamples(int width, int height, int depth, int colourType, bool interlaced,
                   const std::vector<png_byte>& samples,
                   const std::function<void(png_structp, png_infop)>& chunks = {})
{
    Bytes file;
    // The write and info structures are created with libpng's default error handlers.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The write callback appends each block libpng emits to `file` through the I/O pointer. No
    // flush callback is given.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The extra chunks are set before png_write_info so they are written ahead of the image data,
    // where PLTE, tRNS and gAMA must go.
    if (chunks)
        chunks(png, info);
    png_write_info(png, info);
    // The row length comes from the sample count, so `samples` must hold exactly `height` rows of
    // equal length.
    const std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(samples.data()) + static_cast<std::size_t>(y) * rowBytes);
    // png_write_image takes the full rows and writes every Adam7 pass from them itself when the
    // header asks for interlacing.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// A PNG written row by row, interlaced (Adam7) or not, 8-bit RGBA.
Bytes pngWithRows(int width, int height, const std::vector<std::uint8_t>& rgba, bool interlaced)
{
    return pngOfSamples(width, height, 8, PNG_COLOR_TYPE_RGBA, interlaced, rgba);
}

// The decoder writes straight into a buffer that holds whatever the memory held before: every
// pixel must still come out as stored, interlaced or not.
TEST(PngDecoder, EveryPixelIsAsStoredInABufferThatWasNotClearedFirst)
{
    // These odd sizes leave the Adam7 passes uneven, with the later passes covering partial rows
    // and columns.
    const int width = 61;
    const int height = 37;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    for (const bool interlaced : {false, true}) {
        const Bytes file = pngWithRows(width, height, rgba, interlaced);
        // Memory of the image's size, left dirty for the decoder's buffer to be made from.
        {
            platform::Image dirty;
            dirty.allocate(width, height);
            std::fill(dirty.rgba.begin(), dirty.rgba.end(), 0xA5);
        }
        const auto image = platform::decodeImage(file);
        ASSERT_TRUE(image) << interlaced;
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), image->rgba.begin())) << "interlaced " << interlaced;
    }
}

// A PNG of any colour type, depth, gamma and interlacing, its samples from a fixed noise.
struct PngKind {
    int colourType;
    int depth;
    bool transparentColour;   // a tRNS chunk (a palette's with varied alphas)
    png_fixed_point gamma;    // 0: no gAMA chunk
    bool interlaced;
};

Bytes pngOfKind(const PngKind& kind, int width, int height)
{
    // 1 << min(depth, 8) gives 2 entries at depth 1 and 256 at depth 8. Depth 16 is capped at 256,
    // and the palette is only used for the palette colour type.
    const int entries = 1 << std::min(kind.depth, 8);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (int i = 0; i < entries; ++i) {
        // The products are cast to png_byte and wrap modulo 256, which gives each entry a
        // different colour.
        palette.push_back(png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                    static_cast<png_byte>(i * 101)});
        alphas.push_back(static_cast<png_byte>(i * 53));
    }
    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    // Rows round up to whole bytes. At width 13, grey at depth 1 is 13 bits, which is 2 bytes, and
    // RGB at depth 16 is 624 bits, which is 78 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * kind.depth + 7) / 8;
    std::vector<png_byte> samples(rowBytes * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<png_byte>((i * 2654435761u) >> 13);
    return pngOfSamples(width, height, kind.depth, kind.colourType, kind.interlaced, samples,
                        [&](png_structp png, png_infop info) {
                            if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
                                png_set_PLTE(png, info, palette.data(), entries);
                            if (kind.transparentColour) {
                                png_color_16 colour{};
                                // The transparent colour is 1 in every channel, or 0x1234 at depth
                                // 16. Either value fits every depth used, including depth 1.
                                colour.gray = colour.red = static_cast<png_uint_16>(kind.depth == 16 ? 0x1234 : 1);
                                colour.green = colour.blue = colour.red;
                                // A palette gets alphas for only its first entries / 2 entries,
                                // and the entries after those stay opaque.
                                if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
                                    png_set_tRNS(png, info, alphas.data(), entries / 2, nullptr);
                                else
                                    png_set_tRNS(png, info, nullptr, 0, &colour);
                            }
                            // gAMA is written in fixed point, with 100000 standing for 1.0.
                            if (kind.gamma != 0)
                                png_set_gAMA_fixed(png, info, kind.gamma);
                        });
}

// Row by row, every colour type, depth, gamma and interlacing gives the pixels libpng's own
// whole-image reader gives for them.
TEST(PngDecoder, RowByRowEveryKindReadsAsLibpngsWholeImageReader)
{
    const int G = PNG_COLOR_TYPE_GRAY, GA = PNG_COLOR_TYPE_GRAY_ALPHA, RGB = PNG_COLOR_TYPE_RGB,
              RGBA = PNG_COLOR_TYPE_RGB_ALPHA, P = PNG_COLOR_TYPE_PALETTE;
    const PngKind kinds[] = {
        {G, 1, false, 0, false},      {G, 2, false, 0, true},       {G, 4, true, 0, false},
        {G, 8, false, 0, false},      {G, 8, true, 45455, true},    {G, 16, false, 0, false},
        {G, 16, true, 100000, false}, {GA, 8, false, 0, true},      {GA, 16, false, 45455, false},
        {RGB, 8, false, 0, false},    {RGB, 8, true, 80000, false}, {RGB, 16, false, 0, true},
        {RGB, 16, false, 100000, false}, {RGB, 16, true, 45000, false}, {RGB, 16, false, 0, false},
        {RGBA, 16, false, 0, true}, {G, 16, false, 0, true}, {RGB, 8, false, 0, true}, {RGBA, 8, false, 0, false},
        {RGBA, 8, false, 100000, true}, {RGBA, 16, false, 0, false}, {RGBA, 16, false, 100000, false},
        {P, 1, false, 0, false},      {P, 2, true, 0, false},       {P, 4, false, 0, true},
        {P, 8, true, 45455, false},   {P, 8, true, 0, true},
    };
    for (const PngKind& kind : kinds) {
        const std::string what = "colour type " + std::to_string(kind.colourType) + ", depth " +
                                 std::to_string(kind.depth) + (kind.transparentColour ? ", tRNS" : "") +
                                 ", gamma " + std::to_string(kind.gamma) + (kind.interlaced ? ", interlaced" : "");
        // 13 x 7 is odd in both directions, so Adam7 passes are partial and low-depth rows end
        // partway through a byte.
        const Bytes file = pngOfKind(kind, 13, 7);
        // The reference reads the same pixels stored without interlacing: libpng's whole-image
        // reader takes 16-bit interlaced samples otherwise than the same samples stored plainly.
        PngKind plain = kind;
        plain.interlaced = false;
        const Bytes plainFile = pngOfKind(plain, 13, 7);
        png_image reference;
        std::memset(&reference, 0, sizeof reference);
        reference.version = PNG_IMAGE_VERSION;
        // The simplified API reads the header first. The output format is set to 8-bit RGBA after
        // that, so 16-bit samples, gamma, tRNS and palettes are all converted by libpng itself.
        ASSERT_TRUE(png_image_begin_read_from_memory(&reference, plainFile.data(), plainFile.size())) << what;
        reference.format = PNG_FORMAT_RGBA;
        // PNG_IMAGE_SIZE is the byte count of the whole image in that format, here 13 * 7 * 4 =
        // 364.
        std::vector<std::uint8_t> expected(PNG_IMAGE_SIZE(reference));
        // A stride of 0 means rows packed edge to edge. No colour map and no background are given.
        ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr)) << what;
        const auto image = platform::decodePng(file);
        ASSERT_TRUE(image) << what;
        ASSERT_EQ(image->width, 13) << what;
        ASSERT_EQ(image->height, 7) << what;
        // mismatch finds the first differing byte. The message prints -1 for a side that has run
        // out.
        const auto differ = std::mismatch(expected.begin(), expected.end(), image->rgba.begin(), image->rgba.end());
        EXPECT_TRUE(differ.first == expected.end())
            << what << ": byte " << (differ.first - expected.begin()) << " is "
            << (differ.second != image->rgba.end() ? int(*differ.second) : -1) << ", libpng gives "
            << (differ.first != expected.end() ? int(*differ.first) : -1);
    }
}

TEST(JpegDecoder, ReadsColoursCloselyAndRefusesDamagedData)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8;
            // The left half (x < 8) is mostly red and the right half mostly blue, with green fixed
            // at 20.
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(left ? 250 : 10), 20, static_cast<std::uint8_t>(left ? 30 : 240)});
        }
    const Bytes file = jpegBytes(16, 16, rgb);
    EXPECT_EQ(platform::sniffImageFormat(file), ImageFormat::Jpeg);
    const auto image = platform::decodeImage(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    // Pixels (2, 2) and (13, 13) sit well inside their halves, away from the edge at column 8
    // where compression blurs the colours. That lets a tolerance of 8 hold.
    const Rgba left = at(*image, 2, 2);
    const Rgba right = at(*image, 13, 13);
    EXPECT_NEAR(left[0], 250, 8);
    EXPECT_NEAR(left[2], 30, 8);
    EXPECT_NEAR(right[0], 10, 8);
    EXPECT_NEAR(right[2], 240, 8);
    EXPECT_EQ(left[3], 255);
    // 20 bytes is the start of the JPEG headers only, with no image data, so it must be refused.
    EXPECT_FALSE(platform::decodeImage(Bytes(file.begin(), file.begin() + 20)));
}

// The pixels libjpeg itself gives for the file, widened to RGBA: its own RGB or grey output,
// or its CMYK output read as Adobe writes it (inverted).
std::vector<std::uint8_t> libjpegPixels(const Bytes& file)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // The output colour space is set equal to the file's, so libjpeg returns the samples as
    // stored, without converting them.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int n = info.output_components;
    // The buffer holds one scanline of output_width pixels of n components, read one line per
    // call.
    std::vector<std::uint8_t> row(info.output_width * static_cast<unsigned>(n));
    std::vector<std::uint8_t> rgba;
    while (info.output_scanline < info.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&info, &p, 1);
        for (unsigned x = 0; x < info.output_width; ++x) {
            const std::uint8_t* s = &row[x * static_cast<unsigned>(n)];
            // The samples are inverted as Adobe writes them, so each colour channel is that
            // channel times K / 255. For example, C, M, Y, K = 200, 100, 0, 128 gives 100, 50, 0.
            if (cmyk)
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(s[0] * s[3] / 255),
                                         static_cast<std::uint8_t>(s[1] * s[3] / 255),
                                         static_cast<std::uint8_t>(s[2] * s[3] / 255), 255});
            else if (grey)
                rgba.insert(rgba.end(), {s[0], s[0], s[0], 255});
            else
                rgba.insert(rgba.end(), {s[0], s[1], s[2], 255});
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgba;
}

TEST(JpegDecoder, GivesLibjpegsOwnPixelsForGreyColourAndCmykFilesOfAnySize)
{
    struct Case {
        int components;
        int width;
        int height;
        bool progressive;
        unsigned restartInterval;
        bool arithmetic;
    };
    // The cases cover sizes that are not multiples of a block (including 1 x 1), progressive
    // scans, a restart interval of 2, arithmetic coding, and grey and four-component CMYK files.
    const Case cases[] = {
        {3, 16, 16, false, 0, false}, {3, 17, 9, false, 0, false}, {3, 1, 1, false, 0, false},
        {3, 33, 7, true, 0, false},   {3, 40, 24, false, 2, false}, {3, 21, 13, false, 0, true},
        {1, 16, 16, false, 0, false}, {1, 13, 5, true, 0, false},   {4, 16, 16, false, 0, false},
        {4, 9, 11, true, 0, false},
    };
    for (const Case& c : cases) {
        JpegOptions options;
        options.components = c.components;
        options.progressive = c.progressive;
        options.restartInterval = c.restartInterval;
        options.arithmetic = c.arithmetic;
        const std::string what = std::to_string(c.components) + " components, " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height);
        std::vector<std::uint8_t> samples;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < c.components; ++k)
                    samples.push_back(static_cast<std::uint8_t>((x * 37 + y * 91 + k * 60) % 256));
        const Bytes file = jpegBytes(c.width, c.height, samples, options);
        const auto image = platform::decodeImage(file);
        ASSERT_TRUE(image) << what;
        EXPECT_EQ(image->width, c.width) << what;
        EXPECT_EQ(image->height, c.height) << what;
        const std::vector<std::uint8_t> expected = libjpegPixels(file);
        // The check is exact, byte for byte: the decoded RGBA must equal what libjpeg gives for
        // the same file.
        EXPECT_TRUE(std::equal(image->rgba.begin(), image->rgba.end(), expected.begin(), expected.end())) << what;
    }
}

// ---- choosing the decoder -------------------------------------------------------------

TEST(ImageLoader, TellsFormatsByContentRefusesGifAndReadsFiles)
{
    Builder gif;
    gif.text("GIF89a").zeros(20);
    // A GIF is recognised by its signature but refused when decoded, as are empty bytes.
    EXPECT_EQ(platform::sniffImageFormat(gif.b), ImageFormat::Gif);
    EXPECT_FALSE(platform::decodeImage(gif.b));
    EXPECT_FALSE(platform::decodeImage(Bytes{}));
    Builder junk;
    junk.text("hello, this is no picture");
    EXPECT_EQ(platform::sniffImageFormat(junk.b), ImageFormat::Unknown);

    // A PPM named like a JPEG is still read: the name is not trusted.
    const auto file = std::filesystem::temp_directory_path() / ("loader-" + std::to_string(getpid()) + ".jpg");
    {
        std::ofstream out(file, std::ios::binary);
        // The content is a PPM of one pixel 1, 2, 3, while the ".jpg" name says otherwise, so the
        // format must come from the content.
        out << "P6 1 1 255\n" << char(1) << char(2) << char(3);
    }
    expectPixels(platform::loadImageFile(file), 1, 1, {Rgba{1, 2, 3, 255}}, "file");
    std::filesystem::remove(file);
    // Once the file is removed, loading it yields no image.
    EXPECT_FALSE(platform::loadImageFile(file));
}

} // namespace
