#pragma once
// A decoded image: 8-bit RGBA, rows from the top, no padding.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4 bytes

    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    void allocate(int w, int h)
    {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    }
};

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Dib, Tga, Ppm, Dds, Gif };

// The format the bytes are in, by their content alone (a file's name is not trusted).
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// Decodes an image of any supported format; nothing for GIF, unknown or damaged data.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes);
std::optional<Image> loadImageFile(const std::filesystem::path& file);

// The decoders, one per format; each refuses data it cannot read whole.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes);
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes);
std::optional<Image> decodeBmp(std::span<const std::uint8_t> bytes);  // with file header
std::optional<Image> decodeDib(std::span<const std::uint8_t> bytes);  // header and bits only
std::optional<Image> decodeTga(std::span<const std::uint8_t> bytes);
std::optional<Image> decodePpm(std::span<const std::uint8_t> bytes);
std::optional<Image> decodeDds(std::span<const std::uint8_t> bytes);

// Largest number of pixels a decoder accepts: a header asking for more is refused before
// anything is allocated for it. It alone bounds the sides; a picture wider or taller than
// a texture may be is scaled down to fit when it becomes one (fitTextureSize).
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{64} * 1024 * 1024;

inline bool imageSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

// Largest side of a texture, whatever more a device says it takes.
inline constexpr int kMaxTextureSide = 16384;

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size an image of `width` x `height` gets as a texture whose sides may be at most
// `maxSide` (and kMaxTextureSide): each side too long is cut to the limit, the other kept,
// as the texture covers its quad whatever its shape.
ImageSize fitTextureSize(int width, int height, int maxSide);

// The image resampled to `width` x `height`, each target pixel the average of the source
// area it covers, colours weighted by their opacity (transparent pixels lend no colour).
Image resampleImage(const Image& source, int width, int height);

} // namespace platform
