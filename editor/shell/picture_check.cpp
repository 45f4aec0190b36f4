#include "editor/shell/picture_check.h"

#include "platform/image/image.h"

#include <set>

namespace editor {

namespace {

enum class Picture { Readable, Unreadable, Missing };

Picture look(const std::filesystem::path& file) {
    // Whatever is no plain file (a pipe, a device, a folder) the compiler calls missing; the
    // look at it opens nothing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return Picture::Missing;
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
