#include "platform/image/image.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {

namespace {
// A progressive file may hold any number of scans, each a pass over the whole image; real
// encoders write about ten.
constexpr int kMaxScans = 500;
// libjpeg's own buffers (whole-image coefficients of a progressive file) stay within what
// the largest image allowed needs.
constexpr long kMaxLibraryMemory = 640L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onError(j_common_ptr info)
{
    fail(info);
}

// Coded data that ends before the blocks its header announces: the header lies or the file
// was cut short. libjpeg would make up the rest; the image is refused instead. (Running
// out of bytes only while reading ahead, as a file without its end marker does, is no
// loss and passes.)
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER)
        fail(info);
}

void onProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        fail(info);
}

// Whether the file is long enough for the blocks its header announces: a Huffman code
// takes at least one bit, and every block of every component has at least one.
bool holdsItsBlocks(const jpeg_decompress_struct& info, std::size_t size)
{
    if (info.arith_code)
        return true;   // arithmetic coding has no such least size
    std::uint64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += static_cast<std::uint64_t>(info.comp_info[i].width_in_blocks) *
                  info.comp_info[i].height_in_blocks;
    return static_cast<std::uint64_t>(size) * 8 >= blocks;
}

// Only trivially destructible locals live here: a libjpeg error jumps back into it.
bool decodeInto(const std::uint8_t* data, std::size_t size, Image* image)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    progress.progress_monitor = onProgress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before libjpeg sets up anything for it.
    if (!imageSizeAllowed(info.image_width, info.image_height) || !holdsItsBlocks(info, size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    if (!imageSizeAllowed(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int components = info.output_components;
    try {
        // Every pixel is written, or the image is not used.
        image->allocateForOverwrite(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW row = static_cast<JSAMPROW>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                 info.output_width * static_cast<unsigned>(components)));
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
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
    const bool whole = info.output_scanline == info.output_height;
    // Every row is in: what follows the image (its end marker) is not needed.
    jpeg_destroy_decompress(&info);
    return whole;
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
