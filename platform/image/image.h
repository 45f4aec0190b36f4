#pragma once
// A decoded image: 8-bit RGBA, rows from the top, no padding.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// An allocator whose elements start out uninitialised when no value is given: a buffer that
// is written whole right away is not filled with zeros first (megabytes of pixels).
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct Image {
    int width = 0;
    int height = 0;
    PixelBytes rgba;   // width * height * 4 bytes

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
    // For a decoder that writes every pixel: the bytes are left as they come.
    void allocateForOverwrite(int w, int h)
    {
        width = w;
        height = h;
        rgba.clear();
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
    }
};

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Dib, Tga, Ppm, Dds, Gif };

// The format the bytes are in, by their content alone (a file's name is not trusted).
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// Decodes an image of any supported format; nothing for GIF, unknown or damaged data.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes);
// Reads the file's first bytes and refuses what is no picture, or a file larger than any
// picture within the pixel limit can be, before reading the rest. PNG and JPEG files are
// read through their decoders in blocks and decoded row by row, other formats read whole in
// large blocks; `stop` is asked between blocks and rows (nothing once it says so).
std::optional<Image> loadImageFile(const std::filesystem::path& file, const std::function<bool()>& stop = {});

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

// Largest picture file read: more than any picture within kMaxImagePixels needs in a format
// read here. The densest is a 16-bit RGBA PNG stored without compression: 8 bytes a pixel,
// a filter byte a row (a pixel's worth at most), and the block and chunk framing; 10 bytes
// a pixel leave room for the rest. Anything larger is refused unread (text PPM files too).
inline constexpr std::uint64_t kMaxImageFileBytes = static_cast<std::uint64_t>(kMaxImagePixels) * 10;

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
