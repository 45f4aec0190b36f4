/*
 * Decodes a DirectDraw surface into RGBA. decodeDds checks the 128-byte header, then takes one of
 * two paths. A DXT1, DXT3 or DXT5 FourCC leads to decodeBlocks, which builds each 4x4 block's
 * colours with blockColours and its DXT5 alphas with alphaPalette. Otherwise pixels are unpacked a
 * whole number of bytes at a time and split by the header's masks through expandMasked. Both paths
 * check that the data holds the whole surface before the image is allocated.
 */
#include "platform/image/byte_reader.h"
#include "platform/image/image.h"

#include <array>

namespace platform {

namespace {
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kAlphaOnly = 0x2;
constexpr std::uint32_t kFourCc = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kLuminance = 0x20000;

constexpr std::uint32_t fourCc(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | (static_cast<std::uint32_t>(b) << 8) |
           (static_cast<std::uint32_t>(c) << 16) | (static_cast<std::uint32_t>(d) << 24);
}

using Rgba = std::array<std::uint8_t, 4>;

Rgba from565(std::uint16_t v)
{
    // Each 5- or 6-bit field is scaled to 0..255, so pure red 0xF800 gives {255, 0, 0, 255}.
    return {expandMasked(v, 0xF800), expandMasked(v, 0x07E0), expandMasked(v, 0x001F), 255};
}

// The four colours of a block; three and transparent black when `c0 <= c1` in DXT1.
std::array<Rgba, 4> blockColours(std::uint16_t c0, std::uint16_t c1, bool dxt1)
{
    std::array<Rgba, 4> c{from565(c0), from565(c1), Rgba{}, Rgba{}};
    if (!dxt1 || c0 > c1) {
        for (int i = 0; i < 3; ++i) {
            // These are the thirds between the endpoints, rounded: for reds 255 and 0, the two
            // middle entries are (510 + 1) / 3 = 170 and (255 + 1) / 3 = 85.
            c[2][i] = static_cast<std::uint8_t>((2 * c[0][i] + c[1][i] + 1) / 3);
            c[3][i] = static_cast<std::uint8_t>((c[0][i] + 2 * c[1][i] + 1) / 3);
        }
        c[2][3] = c[3][3] = 255;
    } else {
        // The third entry is the plain midpoint, so reds 100 and 200 give 150.
        for (int i = 0; i < 3; ++i)
            c[2][i] = static_cast<std::uint8_t>((c[0][i] + c[1][i]) / 2);
        c[2][3] = 255;
        c[3] = {0, 0, 0, 0};
    }
    return c;
}

std::array<std::uint8_t, 8> alphaPalette(std::uint8_t a0, std::uint8_t a1)
{
    std::array<std::uint8_t, 8> a{a0, a1, 0, 0, 0, 0, 0, 0};
    // When a0 > a1, six values lie between the endpoints in sevenths: for 255 and 0, a[2] = (1530
    // + 3) / 7 = 219 and a[7] = (255 + 3) / 7 = 36.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i)
            a[i + 1] = static_cast<std::uint8_t>(((7 - i) * a0 + i * a1 + 3) / 7);
    } else {
        // Otherwise four values lie between in fifths, and the last two entries are fixed at 0 and
        // 255.
        for (int i = 1; i < 5; ++i)
            a[i + 1] = static_cast<std::uint8_t>(((5 - i) * a0 + i * a1 + 2) / 5);
        a[6] = 0;
        a[7] = 255;
    }
    return a;
}

std::size_t blockDataBytes(int kind, int width, int height)
{
    // Blocks cover 4x4 pixels, rounded up at the edges: a 5x3 surface has 2 blocks, which is 16
    // bytes in DXT1 and 32 in DXT3 or DXT5.
    const std::size_t blocks = static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4);
    return blocks * (kind == 1 ? 8 : 16);
}

// The caller has checked that every block is there (blockDataBytes).
void decodeBlocks(const ByteReader& r, std::size_t at, int kind, Image& image)
{
    const int blocksX = (image.width + 3) / 4;
    const int blocksY = (image.height + 3) / 4;
    const std::size_t blockBytes = kind == 1 ? 8 : 16;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            const std::size_t b = at + (static_cast<std::size_t>(by) * blocksX + bx) * blockBytes;
            // In DXT3 and DXT5 the first 8 bytes hold alpha and the colour block follows; DXT1 has
            // the colour block alone.
            const std::size_t colourAt = kind == 1 ? b : b + 8;
            const auto colours = blockColours(r.u16(colourAt), r.u16(colourAt + 2), kind == 1);
            const std::uint32_t indexes = r.u32(colourAt + 4);
            const auto alphas = alphaPalette(r.u8(b), r.u8(b + 1));
            std::uint64_t alphaBits = 0;
            // Bytes 2 to 7 hold sixteen 3-bit alpha indexes, gathered lowest byte first into one
            // 48-bit value.
            for (int i = 0; i < 6; ++i)
                alphaBits |= static_cast<std::uint64_t>(r.u8(b + 2 + i)) << (8 * i);
            for (int py = 0; py < 4; ++py) {
                for (int px = 0; px < 4; ++px) {
                    const int x = bx * 4 + px;
                    const int y = by * 4 + py;
                    // Edge blocks reach past the image, and their extra pixels are dropped.
                    if (x >= image.width || y >= image.height)
                        continue;
                    const int n = py * 4 + px;
                    // Pixels run row by row within the block, and pixel n takes the 2-bit index at
                    // bits 2n.
                    Rgba c = colours[(indexes >> (2 * n)) & 3];
                    // DXT1 keeps the colour entry's own alpha, which is 0 only for the
                    // transparent-black entry.
                    if (kind == 3) {
                        // DXT3 stores a 4-bit alpha per pixel, one 16-bit word per block row;
                        // multiplying by 17 maps 15 to 255.
                        const std::uint8_t nibble =
                            static_cast<std::uint8_t>((r.u16(b + 2 * py) >> (4 * px)) & 0xF);
                        c[3] = static_cast<std::uint8_t>(nibble * 17);
                    } else if (kind == 5) {
                        // DXT5 takes the 3-bit alpha index at bits 3n of the 48-bit value.
                        c[3] = alphas[(alphaBits >> (3 * n)) & 7];
                    }
                    std::uint8_t* p = image.pixel(x, y);
                    p[0] = c[0];
                    p[1] = c[1];
                    p[2] = c[2];
                    p[3] = c[3];
                }
            }
        }
    }
}
} // namespace

// The top level of a DirectDraw surface: DXT1, DXT3, DXT5, or uncompressed pixels
// described by bit masks (RGB with or without alpha, luminance, alpha only).
std::optional<Image> decodeDds(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    // The magic word and the header size of 124 must match, and all 128 header bytes must be
    // present.
    if (!r.has(0, 128) || r.u32(0) != fourCc('D', 'D', 'S', ' ') || r.u32(4) != 124)
        return std::nullopt;
    // Height comes before width in the header; both are held wide so imageSizeAllowed sees the
    // full unsigned values.
    const std::int64_t height = r.u32(12);
    const std::int64_t width = r.u32(16);
    if (!imageSizeAllowed(width, height))
        return std::nullopt;
    const std::size_t format = 76;   // the pixel format inside the header
    const std::uint32_t flags = r.u32(format + 4);
    const std::uint32_t code = r.u32(format + 8);
    const std::uint32_t bitCount = r.u32(format + 12);
    const std::uint32_t masks[4] = {r.u32(format + 16), r.u32(format + 20), r.u32(format + 24),
                                    r.u32(format + 28)};
    const std::size_t dataAt = 128;

    // Nothing is allocated before the header's claims are checked against the data.
    Image image;
    if (flags & kFourCc) {
        int kind = 0;
        if (code == fourCc('D', 'X', 'T', '1'))
            kind = 1;
        else if (code == fourCc('D', 'X', 'T', '3'))
            kind = 3;
        else if (code == fourCc('D', 'X', 'T', '5'))
            kind = 5;
        // An unknown FourCC is refused, as is data shorter than the block count requires.
        if (kind == 0 || !r.has(dataAt, blockDataBytes(kind, static_cast<int>(width), static_cast<int>(height))))
            return std::nullopt;
        image.allocate(static_cast<int>(width), static_cast<int>(height));
        decodeBlocks(r, dataAt, kind, image);
        return image;
    }
    // Uncompressed data needs an RGB, luminance or alpha-only flag and a whole number of bytes per
    // pixel.
    if (!(flags & (kRgb | kLuminance | kAlphaOnly)) ||
        (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
        return std::nullopt;
    const std::size_t pixelBytes = bitCount / 8;
    // Rows are packed with no padding: at 3 bytes per pixel, width 10 gives a 30-byte row.
    const std::size_t stride = pixelBytes * static_cast<std::size_t>(width);
    if (!r.has(dataAt, stride * static_cast<std::size_t>(height)))
        return std::nullopt;
    image.allocate(static_cast<int>(width), static_cast<int>(height));
    // Alpha is taken only when a flag announces it and its mask is set; otherwise pixels are
    // opaque.
    const bool hasAlpha = (flags & (kAlphaPixels | kAlphaOnly)) != 0 && masks[3] != 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = dataAt + stride * y + pixelBytes * x;
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < pixelBytes; ++i)
                v |= static_cast<std::uint32_t>(r.u8(at + i)) << (8 * i);
            std::uint8_t* p = image.pixel(x, y);
            // Luminance is checked before RGB and repeats the first mask's value in all three
            // channels.
            if (flags & kLuminance) {
                p[0] = p[1] = p[2] = expandMasked(v, masks[0]);
            } else if (flags & kRgb) {
                p[0] = expandMasked(v, masks[0]);
                p[1] = expandMasked(v, masks[1]);
                p[2] = expandMasked(v, masks[2]);
            } else {
                p[0] = p[1] = p[2] = 0;
            }
            p[3] = hasAlpha ? expandMasked(v, masks[3]) : 255;
        }
    }
    return image;
}

} // namespace platform
