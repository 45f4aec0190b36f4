#pragma once
// A picture file's bytes as a decoder takes them in: the bytes already read (the header the
// format was told by) first, then the rest of the file in blocks read into one buffer that
// is used again for each, with a stop looked for before each block. The file is never held
// whole in memory.

#include "platform/image/image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

class FileBlocks {
public:
    static constexpr std::size_t kBlockSize = std::size_t{256} << 10;

    // `fd` stays the caller's; `stop` may be empty.
    FileBlocks(int fd, std::span<const std::uint8_t> head, const std::function<bool()>& stop);

    // The next bytes; false at the end of the file, on a read error or once the stop said so.
    bool next(std::span<const std::uint8_t>& bytes);
    // Whether the stop said so.
    bool stopped() const { return stopped_; }

private:
    int fd_;
    std::span<const std::uint8_t> head_;
    const std::function<bool()>& stop_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    bool stopped_ = false;
};

// The decoders of PNG and JPEG reading a file through FileBlocks, row by row, with a look for
// a stop between rows (nothing once it says so). `fileSize` is the whole file's size.
std::optional<Image> decodePngBlocks(FileBlocks& in, const std::function<bool()>& stop);
std::optional<Image> decodeJpegBlocks(FileBlocks& in, std::uint64_t fileSize, const std::function<bool()>& stop);

} // namespace platform
