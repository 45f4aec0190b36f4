#include "platform/image/image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Whether the compressed data can hold the rows the header announces. Deflate packs at
// most 258 bytes into 2 bits (a 1032:1 ratio), so fewer IDAT bytes than that allows mean
// a header that lies: it is refused before a buffer is made for it.
bool holdsItsRows(std::span<const std::uint8_t> bytes)
{
    // Signature, then IHDR: length, type, width, height, bit depth, colour type.
    if (bytes.size() < 8 + 8 + 13)
        return false;
    const std::uint8_t* ihdr = bytes.data() + 16;
    const std::uint64_t width = bigEndian32(ihdr);
    const std::uint64_t height = bigEndian32(ihdr + 4);
    const unsigned depth = ihdr[8];
    unsigned channels = 1;
    switch (ihdr[9]) {
    case 2: channels = 3; break;   // RGB
    case 4: channels = 2; break;   // grey and alpha
    case 6: channels = 4; break;   // RGBA
    default: break;                // grey, palette
    }
    // Rows without interlacing, each with its filter byte; interlacing only adds to it.
    const std::uint64_t rowBytes = (width * channels * depth + 7) / 8;
    const std::uint64_t raw = height * (1 + rowBytes);

    std::uint64_t compressed = 0;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = bigEndian32(bytes.data() + at);
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0)
            compressed += std::min<std::uint64_t>(length, bytes.size() - at - 8);
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            break;
        at += 12 + static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size()));
    }
    return compressed * 1032 + 64 >= raw;
}
} // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    // RGBA output expands palettes, grey, 16-bit samples and tRNS transparency.
    png.format = PNG_FORMAT_RGBA;
    if (!imageSizeAllowed(png.width, png.height) || !holdsItsRows(bytes)) {
        png_image_free(&png);
        return std::nullopt;
    }
    Image image;
    try {
        image.allocate(static_cast<int>(png.width), static_cast<int>(png.height));
    } catch (const std::bad_alloc&) {
        png_image_free(&png);
        return std::nullopt;
    }
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

} // namespace platform
