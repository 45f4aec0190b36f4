#include "platform/program_folder/plain_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace program_folder {

PlainFileBytes readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLink)
{
    PlainFileBytes read;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        read.error = errno;
        read.result = read.error == ELOOP && !followLink ? PlainFileBytes::Result::NotAPlainFile
                                                         : PlainFileBytes::Result::Unreadable;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        read.result = PlainFileBytes::Result::NotAPlainFile;
    } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        read.result = PlainFileBytes::Result::TooLarge;
    } else {
        read.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        read.result = PlainFileBytes::Result::Read;
        while (got < read.bytes.size()) {
            const ssize_t n = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                read.error = errno;
                read.result = PlainFileBytes::Result::Unreadable;
                read.bytes.clear();
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (read)
            read.bytes.resize(got);
    }
    ::close(fd);
    return read;
}

} // namespace program_folder
