#include "editor/shell/picture_check.h"

#include "platform/image/image.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

enum class Picture { Readable, Unreadable, Missing };

Picture look(const std::filesystem::path& file) {
    // Without waiting on a pipe: whatever is no plain file the compiler calls missing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Picture::Missing;
    struct stat info {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!plain) return Picture::Missing;
    // Read as the player reads it: its loader looks at the first bytes and the size, and
    // refuses what is no picture before it decodes the rest.
    return platform::loadImageFile(file) ? Picture::Readable : Picture::Unreadable;
}

}  // namespace

std::vector<std::string> unreadablePictures(const std::filesystem::path& programFolder,
                                            const std::vector<std::string>& pictures) {
    std::vector<std::string> unreadable;
    std::set<std::string> seen;
    for (const std::string& picture : pictures) {
        if (!seen.insert(picture).second) continue;
        const std::filesystem::path file(picture);
        if (look(file.is_absolute() ? file : programFolder / file) == Picture::Unreadable)
            unreadable.push_back(picture);
    }
    return unreadable;
}

}  // namespace editor
