/*
 * Reads a whole plain file with POSIX calls, checking its type and size on the open descriptor
 * itself, so the file that is checked is the file that is read.
 */
#include "editor/shell/plain_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

std::optional<std::string> readPlainFile(const std::filesystem::path& file, std::size_t limit, bool followLink) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) <= limit) {
        bytes.emplace();
        bytes->resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            // An interrupted read is retried; any other error discards everything read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                bytes.reset();
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (bytes) bytes->resize(got);
    }
    ::close(fd);
    // The descriptor is closed in every case, also when the type or size check refused the file.
    return bytes;
}

}  // namespace editor
