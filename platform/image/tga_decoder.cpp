#include "platform/image/byte_reader.h"
#include "platform/image/image.h"

#include <array>

namespace platform {

namespace {
using Rgba = std::array<std::uint8_t, 4>;

// One stored pixel of `depth` bits (little endian, blue first) as RGBA.
Rgba colourOf(const std::uint8_t* s, int depth, bool useAlpha)
{
    switch (depth) {
    case 8:
        return {s[0], s[0], s[0], 255};
    case 15:
    case 16: {
        const std::uint16_t v = static_cast<std::uint16_t>(s[0] | (s[1] << 8));
        const std::uint8_t a = (depth == 16 && useAlpha) ? ((v & 0x8000) ? 255 : 0) : 255;
        return {expandMasked(v, 0x7C00), expandMasked(v, 0x03E0), expandMasked(v, 0x001F), a};
    }
    case 24:
        return {s[2], s[1], s[0], 255};
    default:
        return {s[2], s[1], s[0], useAlpha ? s[3] : std::uint8_t{255}};
    }
}
// Whether the run-length packets from `at` hold `total` pixels of `pixelBytes` each.
bool packetsHold(const ByteReader& r, std::size_t at, std::size_t total, std::size_t pixelBytes)
{
    // Packets carry at most 128 pixels for a head byte and one pixel each: far too little
    // data is refused without a walk.
    if (!r.has(at, (total + 127) / 128 * (1 + pixelBytes)))
        return false;
    std::size_t n = 0;
    while (n < total) {
        if (!r.has(at, 1))
            return false;
        const std::uint8_t head = r.u8(at++);
        const std::size_t count = (head & 0x7F) + 1u;
        const std::size_t bytes = (head & 0x80) ? pixelBytes : count * pixelBytes;
        if (!r.has(at, bytes))
            return false;
        at += bytes;
        n += count;
    }
    return true;
}
} // namespace

std::optional<Image> decodeTga(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    if (!r.has(0, 18))
        return std::nullopt;
    const std::size_t idLength = r.u8(0);
    const std::uint8_t colorMapType = r.u8(1);
    const std::uint8_t type = r.u8(2);
    const std::size_t mapFirst = r.u16(3);
    const std::size_t mapLength = r.u16(5);
    const int mapDepth = r.u8(7);
    const int width = r.u16(12);
    const int height = r.u16(14);
    const int depth = r.u8(16);
    const std::uint8_t descriptor = r.u8(17);
    const int alphaBits = descriptor & 0x0F;

    const bool rle = type >= 9;
    const int baseType = rle ? type - 8 : type;
    if ((type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) ||
        !imageSizeAllowed(width, height))
        return std::nullopt;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return std::nullopt;
    if (baseType == 1 && (colorMapType != 1 || depth != 8))
        return std::nullopt;
    if (baseType == 3 && depth != 8)
        return std::nullopt;

    std::size_t at = 18 + idLength;
    std::vector<Rgba> colourMap;
    if (colorMapType == 1) {
        const std::size_t entryBytes = static_cast<std::size_t>(mapDepth + 7) / 8;
        if (!r.has(at, mapLength * entryBytes))
            return std::nullopt;
        if (baseType == 1) {
            // Each entry is read from exactly its own bytes: 2 for 15 and 16 bits, 3, or 4.
            if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
                return std::nullopt;
            colourMap.reserve(mapLength);
            for (std::size_t i = 0; i < mapLength; ++i)
                colourMap.push_back(colourOf(r.data() + at + i * entryBytes, mapDepth,
                                             alphaBits > 0 || mapDepth == 32));
        }
        // A true-colour or grey image may carry a map it does not use: it is skipped.
        at += mapLength * entryBytes;
    } else if (colorMapType != 0) {
        return std::nullopt;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(depth + 7) / 8;
    // Targa files often say 0 alpha bits for a 32-bit image whose fourth byte is alpha;
    // a 32-bit image is taken with its alpha, a 16-bit one only when the header says so.
    const bool useAlpha = depth == 32 || alphaBits > 0;

    auto decodePixel = [&](const std::uint8_t* s) -> Rgba {
        if (baseType == 1) {
            const std::size_t index = s[0];
            if (index < mapFirst || index - mapFirst >= colourMap.size())
                return {0, 0, 0, 255};
            return colourMap[index - mapFirst];
        }
        return colourOf(s, depth, useAlpha);
    };

    const std::size_t total = static_cast<std::size_t>(width) * height;
    // The pixels must be there before the image is made: raw data holds every pixel; the
    // packets of run-length data are walked through first.
    if (!(rle ? packetsHold(r, at, total, pixelBytes) : r.has(at, total * pixelBytes)))
        return std::nullopt;

    Image image;
    image.allocate(width, height);
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    auto store = [&](std::size_t n, const Rgba& c) {
        const int row = static_cast<int>(n / width);
        const int col = static_cast<int>(n % width);
        const int y = topDown ? row : height - 1 - row;
        const int x = rightToLeft ? width - 1 - col : col;
        std::uint8_t* p = image.pixel(x, y);
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = c[3];
    };

    std::size_t n = 0;
    if (!rle) {
        for (; n < total; ++n)
            store(n, decodePixel(r.data() + at + n * pixelBytes));
        return image;
    }
    while (n < total) {
        if (!r.has(at, 1))
            return std::nullopt;
        const std::uint8_t head = r.u8(at++);
        const std::size_t count = (head & 0x7F) + 1u;
        if (head & 0x80) {
            if (!r.has(at, pixelBytes))
                return std::nullopt;
            const Rgba c = decodePixel(r.data() + at);
            at += pixelBytes;
            for (std::size_t i = 0; i < count && n < total; ++i)
                store(n++, c);
        } else {
            if (!r.has(at, count * pixelBytes))
                return std::nullopt;
            for (std::size_t i = 0; i < count && n < total; ++i)
                store(n++, decodePixel(r.data() + at + i * pixelBytes));
            at += count * pixelBytes;
        }
    }
    return image;
}

} // namespace platform
