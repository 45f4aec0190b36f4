/*
 * Opens a name for reading only after fstat on the opened descriptor shows a plain file, so the
 * type check and the reads concern the same file. openPlainFile gathers the descriptor, size, mode
 * and version. readPlainFile reads no more than the size recorded at opening and turns an opening
 * failure into a Result. FileDescriptor closes what it owns unless release hands it over.
 */
#include "platform/program_folder/plain_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace program_folder {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this check, a self-move would close the descriptor and then keep its closed number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

namespace {

FileVersion versionFrom(const struct stat& info)
{
    // Nanoseconds are kept so that two writes within one second still give different versions.
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileVersion> versionOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return versionFrom(info);
}

std::optional<FileVersion> versionAt(const std::filesystem::path& file)
{
    struct stat info {};
    // lstat gives a link's own version, not its target's.
    if (::lstat(file.c_str(), &info) != 0)
        return std::nullopt;
    return versionFrom(info);
}

PlainFile openPlainFile(const std::filesystem::path& file, bool followLink)
{
    PlainFile opened;
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting; O_NOFOLLOW makes the open
    // fail when the name is a link.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    struct stat info {};
    if (!fd) {
        opened.error = errno;
        // O_NOFOLLOW reports a link as ELOOP, so only that errno, when links are not followed,
        // counts as not a plain file.
        opened.notAPlainFile = opened.error == ELOOP && !followLink;
    } else if (::fstat(fd.get(), &info) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        // error stays 0, and the descriptor closes when fd goes out of scope, leaving opened.fd
        // empty.
        opened.notAPlainFile = true;
    } else {
        // Reads of a plain file block as usual.
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        // Size, mode and version come from the same fstat as the type check, so they describe the
        // opened file even if the name changes afterwards.
        opened.size = static_cast<std::uint64_t>(info.st_size);
        opened.mode = info.st_mode;
        opened.version = versionFrom(info);
        opened.fd = std::move(fd);
    }
    return opened;
}

PlainFileBytes readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLink)
{
    return readPlainFile(openPlainFile(file, followLink), limit);
}

PlainFileBytes readPlainFile(const PlainFile& opened, std::size_t limit)
{
    PlainFileBytes read;
    if (!opened.fd) {
        read.error = opened.error;
        read.result = opened.notAPlainFile ? PlainFileBytes::Result::NotAPlainFile : PlainFileBytes::Result::Unreadable;
    } else if (opened.size > limit) {
        read.result = PlainFileBytes::Result::TooLarge;
    } else {
        read.bytes.resize(static_cast<std::size_t>(opened.size));
        std::size_t got = 0;
        read.result = PlainFileBytes::Result::Read;
        while (got < read.bytes.size()) {
            const ssize_t n = ::read(opened.fd.get(), read.bytes.data() + got, read.bytes.size() - got);
            // A read interrupted by a signal is tried again rather than failing.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                read.error = errno;
                read.result = PlainFileBytes::Result::Unreadable;
                read.bytes.clear();
                break;
            }
            // End of file before the recorded size means the file shrank; the loop keeps what it
            // has.
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // Trims to the bytes read: a 100-byte file cut to 60 gives 60 bytes. A failed read has
        // already cleared them.
        if (read)
            read.bytes.resize(got);
    }
    return read;
}

} // namespace program_folder
