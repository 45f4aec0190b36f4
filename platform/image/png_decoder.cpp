#include "platform/image/image.h"

#include <png.h>

#include <cstring>
#include <new>

namespace platform {

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    // RGBA output expands palettes, grey, 16-bit samples and tRNS transparency.
    png.format = PNG_FORMAT_RGBA;
    if (!imageSizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    // The buffer is not filled first: libpng writes every pixel, or fails when the data
    // hold fewer rows than the header announces. A header that lies about the size thus
    // costs address space, but only the pages of the rows that are really there.
    Image image;
    try {
        image.allocateForOverwrite(static_cast<int>(png.width), static_cast<int>(png.height));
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
