#include "platform/image/image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// The bytes of filtered rows the header announces, each row with its filter byte, over
// the seven passes of an interlaced image.
std::uint64_t rowBytesAnnounced(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                                bool interlaced)
{
    auto rows = [&](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return rows(width, height);
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : kPasses) {
        const std::uint64_t w = width > static_cast<std::uint64_t>(x0) ? (width - x0 + dx - 1) / dx : 0;
        const std::uint64_t h = height > static_cast<std::uint64_t>(y0) ? (height - y0 + dy - 1) / dy : 0;
        total += rows(w, h);
    }
    return total;
}

// Whether the compressed data inflates to every row the header announces. Checked before
// a buffer is made for the image: a header that lies about the size is refused at the
// cost of inflating what is there, into one small buffer.
bool holdsItsRows(std::span<const std::uint8_t> bytes)
{
    // Signature, then IHDR: length, type, width, height, bit depth, colour type,
    // compression, filter, interlace.
    if (bytes.size() < 8 + 8 + 13)
        return false;
    const std::uint8_t* ihdr = bytes.data() + 16;
    unsigned channels = 1;
    switch (ihdr[9]) {
    case 2: channels = 3; break;   // RGB
    case 4: channels = 2; break;   // grey and alpha
    case 6: channels = 4; break;   // RGBA
    default: break;                // grey, palette
    }
    const std::uint64_t needed =
        rowBytesAnnounced(bigEndian32(ihdr), bigEndian32(ihdr + 4), std::uint64_t{channels} * ihdr[8], ihdr[12] != 0);

    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<std::uint8_t> out(64 * 1024);
    std::uint64_t produced = 0;
    bool ended = false;
    std::size_t at = 8;
    while (!ended && produced < needed && at + 8 <= bytes.size()) {
        const std::size_t length = bigEndian32(bytes.data() + at);
        const bool idat = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        const bool iend = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        const std::size_t available = std::min(length, bytes.size() - at - 8);
        if (idat) {
            z.next_in = const_cast<Bytef*>(bytes.data() + at + 8);
            z.avail_in = static_cast<uInt>(available);
            while (z.avail_in > 0 && produced < needed) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                const int result = inflate(&z, Z_NO_FLUSH);
                produced += out.size() - z.avail_out;
                if (result != Z_OK) {   // its end, or data that does not inflate
                    ended = true;
                    break;
                }
            }
        }
        if (iend || available < length)
            break;
        at += 12 + length;
    }
    inflateEnd(&z);
    return produced >= needed;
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
