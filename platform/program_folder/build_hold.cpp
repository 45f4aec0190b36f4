/*
 * Takes an exclusive flock on a descriptor of the program folder itself, so the lock lasts while
 * any process has that descriptor open. The one-try constructor opens the folder and tries once.
 * The waiting constructor first looks among inherited descriptors for one already on the same
 * folder, then opens its own and retries every 20 ms until the deadline or a stop. release only
 * closes the descriptor.
 */
#include "build_hold.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace program_folder {

namespace {

// O_DIRECTORY makes the open fail unless the path is a folder.
int openFolder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

} // namespace

BuildHold::BuildHold(const fs::path& folder)
{
    fd_ = openFolder(folder);
    // A failed open leaves fd_ negative and held_ false. A lock through another open of the folder
    // makes this try fail at once.
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

BuildHold::BuildHold(const fs::path& folder, std::chrono::milliseconds wait, const std::function<bool()>& stop)
{
    if (takeInherited(folder))
        return;
    fd_ = openFolder(folder);
    if (fd_ < 0)
        return;
    // The steady clock keeps a change of wall-clock time from stretching or cutting the wait; a
    // wait of 0 gives exactly one try.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if ((stop && stop()) || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool BuildHold::takeInherited(const fs::path& folder)
{
    // Device and inode identify the folder, so a descriptor opened through another path to it
    // still matches.
    struct stat wanted {};
    if (::stat(folder.c_str(), &wanted) != 0)
        return false;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr)
        return false;
    const int own = ::dirfd(descriptors);
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not wholly numeric ("." and ".."), the directory stream's own
        // descriptor, and the standard streams 0 to 2.
        if (end == entry->d_name || *end != '\0' || fd == own || fd < 3)
            continue;
        struct stat seen {};
        // The lock of a descriptor shared with the parent is the parent's: taking it again
        // through that descriptor succeeds at once, while another build's makes it fail.
        if (::fstat(static_cast<int>(fd), &seen) == 0 && S_ISDIR(seen.st_mode) && seen.st_dev == wanted.st_dev &&
            seen.st_ino == wanted.st_ino && ::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) {
            fd_ = static_cast<int>(fd);
            ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
            held_ = true;
            passedOn_ = true;
            break;
        }
    }
    ::closedir(descriptors);
    return held_;
}

void BuildHold::release()
{
    // Never unlocked outright: that would take the hold from every process sharing it.
    if (fd_ >= 0)
        ::close(fd_);
    // Resetting makes a second release, or the destructor after one, close nothing twice.
    fd_ = -1;
    held_ = false;
}

} // namespace program_folder
