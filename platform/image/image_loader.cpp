#include "platform/image/image.h"

#include "platform/image/byte_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

namespace platform {

namespace {
bool startsWith(std::span<const std::uint8_t> bytes, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

bool looksLikeDibHeader(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    const std::uint32_t headerSize = r.u32(0);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
        headerSize != 108 && headerSize != 124)
        return false;
    return r.has(0, headerSize);
}

bool looksLikeTga(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    if (!r.has(0, 18))
        return false;
    const std::uint8_t colorMapType = r.u8(1);
    const std::uint8_t type = r.u8(2);
    const std::uint8_t depth = r.u8(16);
    if (colorMapType > 1)
        return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return false;
    if ((type == 1 || type == 9) != (colorMapType == 1))
        return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return false;
    return r.u16(12) > 0 && r.u16(14) > 0;
}
} // namespace

ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (startsWith(bytes, "\xff\xd8\xff"))
        return ImageFormat::Jpeg;
    if (startsWith(bytes, "GIF8"))
        return ImageFormat::Gif;
    if (startsWith(bytes, "BM"))
        return ImageFormat::Bmp;
    if (startsWith(bytes, "DDS "))
        return ImageFormat::Dds;
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '2' && bytes[1] <= '6' &&
        bytes[1] != '4')
        return ImageFormat::Ppm;
    if (looksLikeDibHeader(bytes))
        return ImageFormat::Dib;
    if (looksLikeTga(bytes))
        return ImageFormat::Tga;
    return ImageFormat::Unknown;
}

namespace {
std::optional<Image> decodeByFormat(std::span<const std::uint8_t> bytes)
{
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png:
        return decodePng(bytes);
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes);
    case ImageFormat::Bmp:
        return decodeBmp(bytes);
    case ImageFormat::Dib:
        return decodeDib(bytes);
    case ImageFormat::Tga:
        return decodeTga(bytes);
    case ImageFormat::Ppm:
        return decodePpm(bytes);
    case ImageFormat::Dds:
        return decodeDds(bytes);
    case ImageFormat::Gif:      // not a texture format here
    case ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}
} // namespace

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes)
{
    // An image too large for the memory left is one that cannot be read, like damaged data.
    try {
        return decodeByFormat(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<Image> loadImageFile(const std::filesystem::path& file)
{
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        return decodeImage(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace platform
