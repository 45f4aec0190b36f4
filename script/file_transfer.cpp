#include "file_transfer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace {

// The rest of a copy by plain reads and writes, for files the kernel cannot copy between.
void copyByReading(int in, int out, std::uint64_t limit, const StopCheck& stop, CopiedBytes& copy)
{
    std::vector<char> block(BlockReader::kBlockSize);
    while (copy.bytes < limit) {
        if (stop && stop()) {
            copy.stopped = true;
            return;
        }
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), limit - copy.bytes));
        const ssize_t got = read(in, block.data(), wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            copy.ok = false;
            copy.readFailed = true;
            return;
        }
        if (got == 0)
            return;
        if (!writeAll(out, std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            copy.ok = false;
            return;
        }
        copy.bytes += static_cast<std::uint64_t>(got);
    }
}
} // namespace

std::size_t findInBytes(std::string_view bytes, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return from <= bytes.size() ? from : std::string_view::npos;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* at = begin + std::min(from, bytes.size());
#if defined(__SSE2__)
    // Sixteen places at a time, each checked for the needle's first two bytes: in media bytes
    // a pair turns up every 64 KiB on average, where the first byte alone turns up every 256.
    if (needle.size() >= 2) {
        const __m128i first = _mm_set1_epi8(needle[0]);
        const __m128i second = _mm_set1_epi8(needle[1]);
        // A block needs its 16 places, and a whole needle at the last of them.
        while (static_cast<std::size_t>(end - at) >= 15 + needle.size()) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            unsigned candidates = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
            while (candidates != 0) {
                const char* candidate = at + std::countr_zero(candidates);
                if (std::memcmp(candidate + 2, needle.data() + 2, needle.size() - 2) == 0)
                    return static_cast<std::size_t>(candidate - begin);
                candidates &= candidates - 1;
            }
            at += 16;
        }
    }
#endif
    while (static_cast<std::size_t>(end - at) >= needle.size()) {
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<std::size_t>(end - at) - needle.size() + 1));
        if (at == nullptr)
            break;
        if (std::memcmp(at + 1, needle.data() + 1, needle.size() - 1) == 0)
            return static_cast<std::size_t>(at - begin);
        ++at;
    }
    return std::string_view::npos;
}

BlockReader::BlockReader(std::string_view bytes)
    : data_(bytes.data()), length_(bytes.size()), atEnd_(true)
{
}

BlockReader::BlockReader(std::size_t blockSize, WindowUser* user, StopCheck stop)
    : user_(user), stop_(std::move(stop)), capacity_(std::max(blockSize, kLeastBlockSize))
{
}

bool BlockReader::stopped()
{
    if (!stopped_ && stop_ && stop_())
        stopped_ = true;
    return stopped_;
}

BlockReader::~BlockReader()
{
    // The buffers go: whatever the user was given from them must be done with first.
    if (user_ != nullptr)
        user_->waitFor(user_->handedOver());
    if (fd_ >= 0)
        close(fd_);
}

bool BlockReader::open(const std::filesystem::path& file)
{
    return open(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
}

bool BlockReader::open(int fd)
{
    const int openError = errno;   // why the descriptor is missing, kept for the caller
    // Opened again, the reader starts afresh on the new file with the buffers it has: a run
    // over many files faults their pages in once, not once per file.
    if (fd_ >= 0) {
        if (user_ != nullptr)
            user_->waitFor(user_->handedOver());
        close(fd_);
    }
    start_ = 0;
    length_ = 0;
    atEnd_ = false;
    failed_ = false;
    fd_ = fd;
    if (fd_ < 0) {
        errno = openError;
        return false;
    }
    if (!buffers_[0])
        for (auto& buffer : buffers_)
            buffer = std::make_unique_for_overwrite<char[]>(capacity_);
    data_ = buffers_[current_].get();
    return true;
}

void BlockReader::fill(std::uint64_t offset)
{
    if (stopped()) {
        // The data end here: every window from now on is empty, and a record still open is
        // dropped as at the end of the file.
        atEnd_ = true;
        start_ = offset;
        length_ = 0;
        return;
    }
    // The buffer read longest ago, once its user is done with what it was given from it.
    const int next = (current_ + 1) % kBuffers;
    if (user_ != nullptr) {
        handedOverFrom_[current_] = user_->handedOver();
        user_->waitFor(handedOverFrom_[next]);
    }
    char* const buffer = buffers_[next].get();

    // Keep the bytes from `offset` on, or go to `offset`: by seeking where the file can, else
    // by reading past what lies before it.
    const std::uint64_t loadedEnd = start_ + length_;
    if (offset < loadedEnd) {
        const std::size_t keep = static_cast<std::size_t>(loadedEnd - offset);
        std::memcpy(buffer, data_ + (offset - start_), keep);
        length_ = keep;
    } else {
        // The file stands just after the last bytes read.
        std::uint64_t position = loadedEnd;
        length_ = 0;
        if (offset > position && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0)
            position = offset;
        while (position < offset) {
            const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(offset - position, capacity_));
            const ssize_t got = read(fd_, buffer, skip);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed_ = got < 0;
                atEnd_ = true;
                start_ = position;
                current_ = next;
                data_ = buffer;
                return;
            }
            position += static_cast<std::uint64_t>(got);
        }
    }
    current_ = next;
    data_ = buffer;
    start_ = offset;
    while (length_ < capacity_) {
        const ssize_t got = read(fd_, buffer + length_, capacity_ - length_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed_ = got < 0;
            atEnd_ = true;
            break;
        }
        length_ += static_cast<std::size_t>(got);
    }
}

std::string_view BlockReader::at(std::uint64_t offset, std::size_t least)
{
    if (offset < start_)
        return {};   // behind the window: offsets only ever grow
    const bool holds = offset + least <= start_ + length_;
    if (!holds && !atEnd_ && fd_ >= 0)
        fill(offset);
    if (offset < start_ || offset > start_ + length_)
        return {};
    return std::string_view(data_ + (offset - start_), static_cast<std::size_t>(start_ + length_ - offset));
}

std::uint64_t BlockReader::find(std::string_view needle, std::uint64_t offset, std::string* passed,
                                std::uint64_t limit)
{
    const std::uint64_t bound = limit > UINT64_MAX - offset ? UINT64_MAX : offset + limit;
    // Appends the passed bytes from `from` on, none at or past the bound.
    auto pass = [&](std::string_view bytes, std::uint64_t from) {
        if (passed != nullptr && from < bound)
            passed->append(bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), bound - from))));
    };
    for (;;) {
        const std::string_view window = at(offset, std::max<std::size_t>(needle.size(), 1));
        const std::size_t found = findInBytes(window, needle);
        if (found != std::string_view::npos) {
            pass(window.substr(0, found), offset);
            return offset + found < bound ? offset + found : std::string_view::npos;
        }
        if (window.size() < needle.size() || endsAt(offset, window.size())) {
            pass(window, offset);
            return std::string_view::npos;
        }
        // The last bytes may begin a needle that the next window completes.
        const std::size_t step = window.size() - (needle.size() - 1);
        pass(window.substr(0, step), offset);
        offset += step;
        if (offset >= bound)
            return std::string_view::npos;
    }
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

CopiedBytes copyBytes(int in, int out, std::uint64_t limit, const StopCheck& stop)
{
    CopiedBytes copy;
    // A kernel copy that fails has moved neither file's position past what it copied, so the
    // next way (sendfile, then plain reads and writes) goes on from there. The last way tells
    // a failed read, of a folder say, from a failed write.
    bool useCopyRange = true;
    bool look = true;   // for a stop, before the next step
    while (copy.bytes < limit) {
        if (look && stop && stop()) {
            copy.stopped = true;
            return copy;
        }
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyStep, limit - copy.bytes));
        const ssize_t copied = useCopyRange ? copy_file_range(in, nullptr, out, nullptr, step, 0)
                                            : sendfile(out, in, nullptr, step);
        // A signal (a stop, say) is looked at; a way that does not serve is given up for the next.
        look = copied >= 0 || errno == EINTR;
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0) {
            if (!useCopyRange) {
                copyByReading(in, out, limit, stop, copy);
                return copy;
            }
            useCopyRange = false;
            continue;
        }
        if (copied == 0)
            return copy;
        copy.bytes += static_cast<std::uint64_t>(copied);
    }
    return copy;
}
