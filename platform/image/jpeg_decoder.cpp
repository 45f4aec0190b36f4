#include "platform/image/image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void quietMessage(j_common_ptr) {}

// Only trivially destructible locals live here: a libjpeg error jumps back into it.
bool decodeInto(const std::uint8_t* data, std::size_t size, Image* image)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = quietMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxImageSide ||
        info.output_height > kMaxImageSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int components = info.output_components;
    image->allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    JSAMPROW row = static_cast<JSAMPROW>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                 info.output_width * static_cast<unsigned>(components)));
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
        for (int x = 0; x < image->width; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            const JSAMPLE* s = row + x * components;
            if (components == 4) {
                // Adobe writes CMYK inverted; this is the usual reading of it.
                p[0] = static_cast<std::uint8_t>(s[0] * s[3] / 255);
                p[1] = static_cast<std::uint8_t>(s[1] * s[3] / 255);
                p[2] = static_cast<std::uint8_t>(s[2] * s[3] / 255);
            } else if (components == 3) {
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            } else {
                p[0] = p[1] = p[2] = s[0];
            }
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes)
{
    Image image;
    if (bytes.empty() || !decodeInto(bytes.data(), bytes.size(), &image))
        return std::nullopt;
    return image;
}

} // namespace platform
