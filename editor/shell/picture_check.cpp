#include "editor/shell/picture_check.h"

#include "platform/image/image.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

enum class Picture { Readable, Unreadable, Missing };

// Enough to tell every format the player reads (it looks at no more before decoding).
constexpr std::size_t kHeaderBytes = 4096;

Picture look(const std::filesystem::path& file) {
    // Without waiting on a pipe: whatever is no plain file the compiler calls missing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Picture::Missing;
    Picture result = Picture::Missing;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::array<std::uint8_t, kHeaderBytes> head{};
        std::size_t length = 0;
        while (length < head.size()) {
            const ssize_t got = ::read(fd, head.data() + length, head.size() - length);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            length += static_cast<std::size_t>(got);
        }
        const platform::ImageFormat format = platform::sniffImageFormat(std::span(head.data(), length));
        const bool tooLarge = static_cast<std::uint64_t>(info.st_size) > platform::kMaxImageFileBytes;
        result = tooLarge || format == platform::ImageFormat::Unknown || format == platform::ImageFormat::Gif
                     ? Picture::Unreadable
                     : Picture::Readable;
    }
    ::close(fd);
    return result;
}

}  // namespace

std::vector<std::string> unreadablePictures(const std::filesystem::path& programFolder,
                                            const std::vector<std::string>& pictures) {
    std::vector<std::string> unreadable;
    for (const std::string& picture : pictures) {
        if (std::find(unreadable.begin(), unreadable.end(), picture) != unreadable.end()) continue;
        const std::filesystem::path file(picture);
        if (look(file.is_absolute() ? file : programFolder / file) == Picture::Unreadable)
            unreadable.push_back(picture);
    }
    return unreadable;
}

}  // namespace editor
