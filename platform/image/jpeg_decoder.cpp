#include "platform/image/file_blocks.h"
#include "platform/image/image.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {

namespace {
#ifndef JCS_ALPHA_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed: the decoder writes RGBA rows"
#endif
// The layout of an Image's pixels.
constexpr J_COLOR_SPACE kImageColorSpace = JCS_EXT_RGBA;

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

// libjpeg's source of bytes for a file read through FileBlocks.
struct BlockSource {
    jpeg_source_mgr base;
    FileBlocks* file;
    JOCTET fakeEnd[2];
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<BlockSource*>(info->src);
    std::span<const std::uint8_t> bytes;
    if (source->file->next(bytes)) {
        source->base.next_input_byte = bytes.data();
        source->base.bytes_in_buffer = bytes.size();
        return TRUE;
    }
    if (source->file->stopped())
        fail(reinterpret_cast<j_common_ptr>(info));
    // The end of the file, as libjpeg's memory source meets it: a warning and an end marker.
    WARNMS(info, JWRN_JPEG_EOF);
    source->fakeEnd[0] = 0xFF;
    source->fakeEnd[1] = JPEG_EOI;
    source->base.next_input_byte = source->fakeEnd;
    source->base.bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

// Where the decoder's bytes come from: a buffer in memory, or a file in blocks (then `size`
// is the file's size) with a stop looked for between blocks and between rows.
struct Input {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    FileBlocks* file = nullptr;
    const std::function<bool()>* stop = nullptr;
};

// Only trivially destructible locals live here: a libjpeg error jumps back into it.
bool decodeInto(const Input* input, Image* image)
{
    BlockSource blocks;
    const std::size_t size = input->size;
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
    if (input->file != nullptr) {
        blocks.base.init_source = initSource;
        blocks.base.fill_input_buffer = fillInput;
        blocks.base.skip_input_data = skipInput;
        blocks.base.resync_to_restart = jpeg_resync_to_restart;
        blocks.base.term_source = termSource;
        blocks.base.next_input_byte = nullptr;
        blocks.base.bytes_in_buffer = 0;
        blocks.file = input->file;
        info.src = &blocks.base;
    } else {
        jpeg_mem_src(&info, input->data, static_cast<unsigned long>(size));
    }
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before libjpeg sets up anything for it.
    if (!imageSizeAllowed(info.image_width, info.image_height) || !holdsItsBlocks(info, size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo writes the image's own layout, opaque alpha included, from colour and
    // grayscale data alike; only CMYK is read as such and converted here.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kImageColorSpace;
    jpeg_start_decompress(&info);
    if (!imageSizeAllowed(info.output_width, info.output_height) || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    try {
        // Every pixel is written, or the image is not used.
        image->allocateForOverwrite(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW cmykRow = cmyk ? static_cast<JSAMPROW>((*info.mem->alloc_small)(
                                  reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4u))
                            : nullptr;
    while (info.output_scanline < info.output_height) {
        if (input->stop != nullptr && *input->stop && (*input->stop)())
            break;
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow : image->pixel(0, y);
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (!cmyk)
            continue;
        for (int x = 0; x < image->width; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            const JSAMPLE* s = cmykRow + x * 4;
            // Adobe writes CMYK inverted; this is the usual reading of it.
            p[0] = static_cast<std::uint8_t>(s[0] * s[3] / 255);
            p[1] = static_cast<std::uint8_t>(s[1] * s[3] / 255);
            p[2] = static_cast<std::uint8_t>(s[2] * s[3] / 255);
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
    const Input input{bytes.data(), bytes.size(), nullptr, nullptr};
    if (bytes.empty() || !decodeInto(&input, &image))
        return std::nullopt;
    return image;
}

std::optional<Image> decodeJpegBlocks(FileBlocks& in, std::uint64_t fileSize, const std::function<bool()>& stop)
{
    Image image;
    const Input input{nullptr, static_cast<std::size_t>(fileSize), &in, &stop};
    if (fileSize == 0 || !decodeInto(&input, &image))
        return std::nullopt;
    return image;
}

} // namespace platform
