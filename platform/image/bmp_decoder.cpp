#include "platform/image/byte_reader.h"
#include "platform/image/image.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

struct DibHeader {
    int width = 0;
    int height = 0;      // positive: rows from the bottom
    int rows = 0;        // the height without its sign
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};   // red, green, blue, alpha
    std::size_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::size_t headerEnd = 0;
};

bool readHeader(const ByteReader& r, std::size_t at, DibHeader& h)
{
    const std::uint32_t size = r.u32(at);
    if (!r.has(at, size))
        return false;
    // Read wide: a height of INT_MIN has no positive counterpart in an int.
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (size == 12) {
        width = r.u16(at + 4);
        height = static_cast<std::int16_t>(r.u16(at + 6));
        h.bitCount = r.u16(at + 10);
        h.paletteEntrySize = 3;
    } else if (size >= 40) {
        width = r.s32(at + 4);
        height = r.s32(at + 8);
        h.bitCount = r.u16(at + 14);
        h.compression = r.u32(at + 16);
        h.colorsUsed = r.u32(at + 32);
        if (size >= 52) {
            h.masks[0] = r.u32(at + 40);
            h.masks[1] = r.u32(at + 44);
            h.masks[2] = r.u32(at + 48);
        }
        if (size >= 56)
            h.masks[3] = r.u32(at + 52);
    } else {
        return false;
    }
    h.headerEnd = at + size;
    h.paletteOffset = h.headerEnd;
    // A 40-byte header keeps its bit-field masks after itself.
    if (size == 40 && (h.compression == kBitfields || h.compression == kAlphaBitfields)) {
        const int count = h.compression == kAlphaBitfields ? 4 : 3;
        for (int i = 0; i < count; ++i)
            h.masks[i] = r.u32(h.headerEnd + 4 * i);
        h.paletteOffset += 4 * count;
    }
    const std::int64_t rows = height < 0 ? -height : height;
    if (!imageSizeAllowed(width, rows))
        return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.rows = static_cast<int>(rows);
    return true;
}

// Colour-table entries (blue, green, red[, reserved]) as opaque RGBA.
std::vector<std::array<std::uint8_t, 4>> readPalette(const ByteReader& r, const DibHeader& h)
{
    std::vector<std::array<std::uint8_t, 4>> palette;
    if (h.bitCount > 8)
        return palette;
    std::size_t count = h.colorsUsed != 0 ? h.colorsUsed : (1u << h.bitCount);
    count = std::min<std::size_t>(count, 256);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteOffset + i * h.paletteEntrySize;
        if (!r.has(at, 3))
            break;
        palette.push_back({r.u8(at + 2), r.u8(at + 1), r.u8(at), 255});
    }
    return palette;
}

void putIndex(Image& image, int x, int y, std::size_t index,
              const std::vector<std::array<std::uint8_t, 4>>& palette)
{
    if (x < 0 || x >= image.width || y < 0 || y >= image.height)
        return;
    std::uint8_t* p = image.pixel(x, y);
    if (index < palette.size()) {
        p[0] = palette[index][0];
        p[1] = palette[index][1];
        p[2] = palette[index][2];
    } else {
        p[0] = p[1] = p[2] = 0;
    }
    p[3] = 255;
}

// Walks the run stream of a bitmap of the header's size; writes the pixels into `image`
// when one is given, else only checks that the stream holds what its codes announce.
bool decodeRle(const ByteReader& r, std::size_t at, const DibHeader& h, Image* image,
               const std::vector<std::array<std::uint8_t, 4>>& palette)
{
    const bool four = h.compression == kRle4;
    const bool bottomUp = h.height > 0;
    // x never passes the row's end, so no run or delta can carry it out of range.
    int x = 0;
    int row = 0;
    auto put = [&](std::size_t index) {
        if (image != nullptr)
            putIndex(*image, x, bottomUp ? h.rows - 1 - row : row, index, palette);
        ++x;
    };
    while (r.has(at, 2)) {
        const std::uint8_t count = r.u8(at);
        const std::uint8_t value = r.u8(at + 1);
        at += 2;
        if (count > 0) {
            // A run stops at the row's end; it does not spill into the next row.
            const int n = std::min<int>(count, h.width - x);
            for (int i = 0; i < n; ++i)
                put(four ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++row;
        } else if (value == 1) {   // end of bitmap
            return true;
        } else if (value == 2) {   // delta
            if (!r.has(at, 2))
                return false;
            x = std::min(x + r.u8(at), h.width);
            row += r.u8(at + 1);
            at += 2;
        } else {                   // a run of literal indexes, padded to 16 bits
            const int n = value;
            const std::size_t bytes = four ? (n + 1) / 2 : n;
            if (!r.has(at, bytes))
                return false;
            const int shown = std::min(n, h.width - x);
            for (int i = 0; i < shown; ++i) {
                const std::uint8_t b = r.u8(at + (four ? i / 2 : i));
                put(four ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b);
            }
            at += (bytes + 1) & ~std::size_t{1};
        }
        if (row >= h.rows)
            return true;
    }
    return true;
}

std::optional<Image> decodeBits(const ByteReader& r, const DibHeader& h, std::size_t bitsAt)
{
    Image image;
    const auto palette = readPalette(r, h);
    if (h.compression == kRle8 || h.compression == kRle4) {
        if ((h.compression == kRle8 && h.bitCount != 8) || (h.compression == kRle4 && h.bitCount != 4))
            return std::nullopt;
        // The whole stream is checked before the image is made: a stream that breaks off
        // is refused at no cost. (The shortest stream is "end of bitmap" alone.)
        if (!r.has(bitsAt, 2) || !decodeRle(r, bitsAt, h, nullptr, palette))
            return std::nullopt;
        image.allocate(h.width, h.rows);
        // Pixels a run skips stay black and opaque.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
        decodeRle(r, bitsAt, h, &image, palette);
        return image;
    }
    if (h.compression != kRgb && h.compression != kBitfields && h.compression != kAlphaBitfields)
        return std::nullopt;

    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    const bool useMasks = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (!useMasks) {
        if (h.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
        masks[3] = 0;   // the fourth byte of a plain 32-bit bitmap is not alpha
    }

    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;
    const std::size_t stride = ((static_cast<std::size_t>(h.width) * bpp + 31) / 32) * 4;
    // Every row must be there before the image is made.
    if (!r.has(bitsAt, stride * static_cast<std::size_t>(h.rows)))
        return std::nullopt;
    image.allocate(h.width, h.rows);
    for (int row = 0; row < image.height; ++row) {
        const int y = h.height > 0 ? image.height - 1 - row : row;
        const std::size_t rowAt = bitsAt + stride * row;
        for (int x = 0; x < image.width; ++x) {
            if (bpp <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bpp;
                const std::uint8_t b = r.u8(rowAt + bit / 8);
                const int shift = 8 - bpp - static_cast<int>(bit % 8);
                putIndex(image, x, y, (b >> shift) & ((1 << bpp) - 1), palette);
                continue;
            }
            std::uint32_t v = 0;
            const std::size_t at = rowAt + static_cast<std::size_t>(x) * (bpp / 8);
            if (bpp == 16)
                v = r.u16(at);
            else if (bpp == 24)
                v = r.u8(at) | (r.u8(at + 1) << 8) | (r.u8(at + 2) << 16);
            else
                v = r.u32(at);
            std::uint8_t* p = image.pixel(x, y);
            p[0] = expandMasked(v, masks[0]);
            p[1] = expandMasked(v, masks[1]);
            p[2] = expandMasked(v, masks[2]);
            p[3] = expandMasked(v, masks[3], true);
        }
    }
    return image;
}
} // namespace

std::optional<Image> decodeDib(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    DibHeader h;
    if (!readHeader(r, 0, h))
        return std::nullopt;
    std::size_t paletteBytes = 0;
    if (h.bitCount <= 8) {
        const std::size_t count = h.colorsUsed != 0 ? h.colorsUsed : (1u << h.bitCount);
        paletteBytes = count * h.paletteEntrySize;
    }
    return decodeBits(r, h, h.paletteOffset + paletteBytes);
}

std::optional<Image> decodeBmp(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    if (!r.has(0, 14) || r.u8(0) != 'B' || r.u8(1) != 'M')
        return std::nullopt;
    DibHeader h;
    if (!readHeader(r, 14, h))
        return std::nullopt;
    return decodeBits(r, h, r.u32(10));
}

} // namespace platform
