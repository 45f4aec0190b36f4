#pragma once
// Moving file bytes quickly: a file read front to back in large blocks into a few buffers that
// take turns (the same reader serves bytes already in memory), searches that look for a
// marker's first two bytes many places at a time, and copies between open files made in the
// kernel.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The first `needle` in `bytes` from `from` on, or npos: its first two bytes looked for
// sixteen places at a time (its first byte with memchr where that cannot be done), many
// times faster on megabytes of media than comparing at every byte.
std::size_t findInBytes(std::string_view bytes, std::string_view needle, std::size_t from = 0);

// Asked now and then during long work on files: true when the work is to end at once.
using StopCheck = std::function<bool()>;

// Whoever goes on using the bytes of a reader's window after the reader has moved past it (a
// writer on another thread): the reader waits for it before it reads over them.
class WindowUser {
public:
    // A mark for everything handed over to the user so far.
    virtual std::uint64_t handedOver() const = 0;
    // Returns once everything handed over up to the mark is done with.
    virtual void waitFor(std::uint64_t mark) = 0;

protected:
    ~WindowUser() = default;
};

// A file's bytes by offset, read front to back in blocks: a window from a given offset on,
// reloaded (the bytes from that offset kept) when the offset or the length asked for passes
// the buffer. Offsets only ever grow. Reading blocks into a buffer is many times cheaper than
// walking megabytes of freshly mapped pages. Four buffers take turns, so that the bytes of the
// last windows stay as they were while the next one is read: a WindowUser can still be
// writing them out (with two, reader and writer kept waiting for each other).
class BlockReader {
public:
    // Small enough to stay in the processor's cache while it is scanned and written out.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

    // Bytes already in memory: every window is a view into them.
    explicit BlockReader(std::string_view bytes);
    // A file not yet opened. `blockSize` (at least kLeastBlockSize, so that a record's head
    // fits) is for tests that cross block boundaries often; `user`, when there is one, is
    // waited for before a buffer is read over and when the reader goes, so it must outlive
    // the reader. `stop` is asked before every block: once it says so, the data end there.
    static constexpr std::size_t kLeastBlockSize = std::size_t{8} << 10;
    explicit BlockReader(std::size_t blockSize = kBlockSize, WindowUser* user = nullptr, StopCheck stop = {});
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // False when the file cannot be opened. A reader may be opened again on another file: it
    // then reads that file from its start, in the same buffers.
    bool open(const std::filesystem::path& file);
    // The same for a file its caller opened (and checked): the reader takes the descriptor
    // over and closes it. False for a descriptor below 0.
    bool open(int fd);
    // The open file; -1 for bytes in memory.
    int descriptor() const { return fd_; }

    // The bytes from `offset` on that the buffer holds: at least `least` of them unless the
    // data end first (or a read fails: failed()).
    std::string_view at(std::uint64_t offset, std::size_t least);
    // True when the window of `length` bytes at `offset` reaches the end of the data.
    bool endsAt(std::uint64_t offset, std::size_t length) const
    {
        return atEnd_ && offset + length == start_ + length_;
    }
    bool failed() const { return failed_; }
    // Whether the reading is to end: asked of `stop` now, and true from then on.
    bool stopped();

    // The first `needle` from `offset` on that begins within `limit` bytes of it, or npos; the
    // bytes passed over (no more than `limit`) are appended to `passed` when one is given.
    std::uint64_t find(std::string_view needle, std::uint64_t offset, std::string* passed = nullptr,
                       std::uint64_t limit = UINT64_MAX);

private:
    void fill(std::uint64_t offset);

    int fd_ = -1;
    WindowUser* user_ = nullptr;
    StopCheck stop_;
    bool stopped_ = false;
    static constexpr int kBuffers = 4;   // see above
    std::unique_ptr<char[]> buffers_[kBuffers];
    std::uint64_t handedOverFrom_[kBuffers] = {};   // the user's mark when each buffer was left
    int current_ = 0;
    std::size_t capacity_ = 0;
    const char* data_ = nullptr;   // the buffer, or the bytes in memory
    std::uint64_t start_ = 0;      // offset of data_[0]
    std::size_t length_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// Writes all of `data`; false on a write error.
bool writeAll(int fd, std::string_view data);

// How far a copy between open files went.
struct CopiedBytes {
    std::uint64_t bytes = 0;   // copied into the target
    bool ok = true;            // false when a read or a write failed (errno tells why)
    bool readFailed = false;   // the failure was a read's
    bool stopped = false;      // a stop was asked for before the copy was done
};

// Copies `in` from its position on to the position of `out` (open for writing, not for
// appending) until `in` ends or `limit` bytes are copied: in the kernel where it can be
// (copy_file_range, else sendfile, else plain reads and writes), in steps of at most
// kCopyStep, with a look at `stop` before each, so that a stop never waits for more than one
// step, whatever the size of the file.
inline constexpr std::size_t kCopyStep = std::size_t{8} << 20;
CopiedBytes copyBytes(int in, int out, std::uint64_t limit = UINT64_MAX, const StopCheck& stop = {});
