#include "player/app/media_folder.h"

#include "player/media/media_file.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

MediaFolder MediaFolder::create()
{
    MediaFolder folder;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    std::string pattern = base + "/vantel-show-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        pattern = "/tmp/vantel-show-XXXXXX";
        buffer.assign(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr)
            return folder;
    }
    folder.path_ = buffer.data();
    return folder;
}

MediaFolder::MediaFolder(MediaFolder&& other) noexcept : path_(std::move(other.path_))
{
    other.path_.clear();
}

MediaFolder& MediaFolder::operator=(MediaFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

MediaFolder::~MediaFolder()
{
    remove();
}

std::filesystem::path MediaFolder::fileFor(const std::string& name) const
{
    return mediaFileIn(path_, name);
}

void MediaFolder::remove()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    // remove_all deletes links, never what they point to.
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}
