#include "platform/image/image.h"

#include <png.h>

#include <cstring>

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
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide ||
        png.height > kMaxImageSide) {
        png_image_free(&png);
        return std::nullopt;
    }
    Image image;
    image.allocate(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

} // namespace platform
