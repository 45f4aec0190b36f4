#include "player/app/media_folder.h"

#include "player/app/folder_emptying.h"
#include "player/media/media_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t kRandomPart = 6;   // mkdtemp's XXXXXX

bool isShowFolderName(const char* name)
{
    const std::size_t prefix = std::strlen(kShowFolderPrefix);
    return std::strncmp(name, kShowFolderPrefix, prefix) == 0 && std::strlen(name) == prefix + kRandomPart;
}

// Opens and locks the folder mkdtemp just made. A later start cleaning stale folders may
// have taken it for one in the moment before the lock: the lock is then had only after that
// start let go, and the path no longer names the folder opened. -1 then, or on a failure.
int lockNewFolder(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat opened, named;
    if (locked != 0 || fstat(fd, &opened) != 0 || lstat(path, &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// mkdtemp under `base`, locked; empty path on failure.
std::string makeLockedFolder(const std::string& base, int& lock)
{
    // A few tries: each loses only to a cleaning start at the very moment of its making.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string pattern = base + "/" + kShowFolderPrefix + std::string(kRandomPart, 'X');
        if (mkdtemp(pattern.data()) == nullptr)
            return {};
        lock = lockNewFolder(pattern.c_str());
        if (lock >= 0)
            return pattern;
        ::rmdir(pattern.c_str());
    }
    return {};
}

// Removes `name` in the open folder `base` when it is a stale show folder; true when it went.
bool removeIfStale(int base, const char* name)
{
    struct stat seen;
    if (fstatat(base, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != getuid())
        return false;
    const int dir = openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    struct stat opened;
    bool removed = false;
    // A running player holds its folder's lock: such a folder is never touched.
    if (fstat(dir, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino &&
        opened.st_uid == getuid() && flock(dir, LOCK_EX | LOCK_NB) == 0) {
        emptyFolder(dir);
        struct stat again;
        // Removed by name: only while the name still stands for the folder locked.
        removed = fstatat(base, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == opened.st_dev &&
                  again.st_ino == opened.st_ino && unlinkat(base, name, AT_REMOVEDIR) == 0;
    }
    ::close(dir);   // lets go of the lock
    return removed;
}

} // namespace

int removeStaleShowFolders(const std::filesystem::path& base)
{
    const int dir = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    const int listed = ::dup(dir);
    DIR* listing = listed >= 0 ? fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0)
            ::close(listed);
        ::close(dir);
        return 0;
    }
    // The names first: the folder is not changed while it is being read.
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(listing))
        if (isShowFolderName(entry->d_name))
            candidates.emplace_back(entry->d_name);
    closedir(listing);
    int removed = 0;
    for (const std::string& name : candidates)
        if (removeIfStale(dir, name.c_str()))
            ++removed;
    ::close(dir);
    return removed;
}

MediaFolder MediaFolder::create()
{
    MediaFolder folder;
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    std::string made = makeLockedFolder(base, folder.lock_);
    if (made.empty())
        made = makeLockedFolder("/tmp", folder.lock_);
    folder.path_ = made;
    return folder;
}

MediaFolder::MediaFolder(MediaFolder&& other) noexcept : path_(std::move(other.path_)), lock_(other.lock_)
{
    other.path_.clear();
    other.lock_ = -1;
}

MediaFolder& MediaFolder::operator=(MediaFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        lock_ = other.lock_;
        other.path_.clear();
        other.lock_ = -1;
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
    if (!path_.empty()) {
        std::error_code ignored;
        // remove_all deletes links, never what they point to.
        std::filesystem::remove_all(path_, ignored);
        path_.clear();
    }
    // Only once the folder is gone: a cleaning start never sees it unlocked before.
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}
