#include "platform/image/file_blocks.h"
#include "platform/image/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Where libpng takes its bytes from: those in hand, then (for a file) the next blocks.
struct Source {
    std::span<const std::uint8_t> pending;
    FileBlocks* file = nullptr;
};

void readBytes(png_structp png, png_bytep out, std::size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    while (length > 0) {
        if (source->pending.empty() && (source->file == nullptr || !source->file->next(source->pending)))
            png_error(png, "the data end before the image");
        const std::size_t n = std::min(length, source->pending.size());
        std::memcpy(out, source->pending.data(), n);
        source->pending = source->pending.subspan(n);
        out += n;
        length -= n;
    }
}

// Failures end the decoding; nothing is printed.
[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Whether a 16-bit file's samples are taken as sRGB rather than linear: an sRGB chunk or a
// gamma near 1/2.2.
bool gammaIsSrgb(png_structp png, png_infop info)
{
    png_fixed_point gamma = 0;
    if (png_get_valid(png, info, PNG_INFO_sRGB))
        return true;
    if (!png_get_gAMA_fixed(png, info, &gamma) || gamma == 0)
        return false;
    if (gamma >= PNG_FP_1)
        return false;
    const long scaled = (static_cast<long>(gamma) * 11 + 2) / 5;   // gamma times 2.2
    return scaled >= PNG_FP_1 - 5000 && scaled <= PNG_FP_1 + 5000;
}

// 8-bit RGBA out of every colour type and depth, as libpng's simplified reader gives it:
// palettes, grey, low depths and tRNS expanded, 16-bit samples scaled (taken as linear
// unless their gamma says sRGB), opaque alpha added where there is none.
void setRgbaOutput(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteen && !gammaIsSrgb(png, info) ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (sixteen)
        png_set_scale_16(png);
    if (!hasAlpha)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
}

// Only trivially destructible locals live here: a libpng error jumps back into it.
bool decodeInto(Source* source, const std::function<bool()>* stop, Image* image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, readBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!imageSizeAllowed(width, height))
        png_longjmp(png, 1);
    setRgbaOutput(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_longjmp(png, 1);
    // The buffer is not filled first: libpng writes every pixel, or fails when the data
    // hold fewer rows than the header announces. A header that lies about the size thus
    // costs address space, but only the pages of the rows that are really there.
    bool allocated = true;
    try {
        image->allocateForOverwrite(static_cast<int>(width), static_cast<int>(height));
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated)
        png_longjmp(png, 1);
    // Row by row (each pass of an interlaced image fills whole rows, the later ones finer),
    // with a look for a stop between rows: a large picture takes seconds.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            if (stop != nullptr && *stop && (*stop)())
                png_longjmp(png, 1);
            png_read_row(png, nullptr, image->rgba.data() + y * rowBytes);
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<Image> decode(Source& source, const std::function<bool()>* stop)
{
    Image image;
    if (!decodeInto(&source, stop, &image))
        return std::nullopt;
    return image;
}

} // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes)
{
    Source source{bytes, nullptr};
    return decode(source, nullptr);
}

std::optional<Image> decodePngBlocks(FileBlocks& in, const std::function<bool()>& stop)
{
    Source source{{}, &in};
    return decode(source, &stop);
}

} // namespace platform
