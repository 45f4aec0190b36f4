#include "platform/image/image.h"
#include "platform/program_folder/plain_file.h"

#include "platform/image/byte_reader.h"
#include "platform/image/file_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unistd.h>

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

namespace {
// Enough of a file to tell its format (the longest header looked at is a DIB's, 124 bytes).
constexpr std::size_t kHeaderBytes = 4096;
// The body is read in blocks this large, with a look for a stop between them.
constexpr std::size_t kReadBlock = std::size_t{8} << 20;

// Reads up to `length` bytes at `at`; the number read, which is less only at the end of the
// file; -1 on an error, or when `stop` said so between blocks.
ssize_t readBlocks(int fd, std::uint8_t* at, std::size_t length, const std::function<bool()>& stop)
{
    std::size_t done = 0;
    while (done < length) {
        if (stop && stop())
            return -1;
        const std::size_t step = std::min(kReadBlock, length - done);
        const ssize_t got = ::read(fd, at + done, step);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}
} // namespace

FileBlocks::FileBlocks(int fd, std::span<const std::uint8_t> head, const std::function<bool()>& stop)
    : fd_(fd), head_(head), stop_(stop)
{
}

bool FileBlocks::next(std::span<const std::uint8_t>& bytes)
{
    if (!head_.empty()) {
        bytes = head_;
        head_ = {};
        return true;
    }
    if (stopped_ || (stop_ && stop_())) {
        stopped_ = true;
        return false;
    }
    if (!buffer_)
        buffer_ = std::make_unique<std::uint8_t[]>(kBlockSize);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get(), kBlockSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes = std::span<const std::uint8_t>(buffer_.get(), static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<Image> loadImageFile(const std::filesystem::path& file, const std::function<bool()>& stop)
{
    // A name the user chose may be a pipe or a device: it is opened without waiting for a
    // writer and refused unread unless it is a plain file.
    const program_folder::PlainFile opened = program_folder::openPlainFile(file);
    if (!opened.fd)
        return std::nullopt;
    const program_folder::FileDescriptor& in = opened.fd;
    const std::uint64_t size = opened.size;
    if (size > kMaxImageFileBytes)
        return std::nullopt;   // no picture the decoders take is that large
    try {
        // The header first: a file that is no picture is refused before its body is read.
        PixelBytes head(std::min<std::size_t>(kHeaderBytes, static_cast<std::size_t>(size)));
        const ssize_t headRead = readBlocks(in.get(), head.data(), head.size(), stop);
        if (headRead < 0)
            return std::nullopt;
        const std::span<const std::uint8_t> headBytes(head.data(), static_cast<std::size_t>(headRead));
        const ImageFormat format = sniffImageFormat(headBytes);
        if (format == ImageFormat::Unknown || format == ImageFormat::Gif)
            return std::nullopt;
        // PNG and JPEG go through their decoders straight from the file, row by row.
        if (format == ImageFormat::Png || format == ImageFormat::Jpeg) {
            FileBlocks blocks(in.get(), headBytes, stop);
            return format == ImageFormat::Png ? decodePngBlocks(blocks, stop) : decodeJpegBlocks(blocks, size, stop);
        }
        // The small decoders of the other formats take the whole file.
        PixelBytes bytes(static_cast<std::size_t>(size));
        std::copy(headBytes.begin(), headBytes.end(), bytes.begin());
        std::size_t length = headBytes.size();
        if (length == kHeaderBytes) {
            const ssize_t body = readBlocks(in.get(), bytes.data() + length, bytes.size() - length, stop);
            if (body < 0)
                return std::nullopt;
            length += static_cast<std::size_t>(body);
        }
        return decodeImage(std::span<const std::uint8_t>(bytes.data(), length));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace platform
