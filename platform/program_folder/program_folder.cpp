#include "program_folder.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace program_folder {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

fs::path executablePath()
{
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

fs::path folder() { return executablePath().parent_path(); }

std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name)
{
    // Several spellings may stand side by side on Linux; the newest was written last and is
    // the one meant (a stale "defaultScript.scc" must not win over a fresh "defaultscript.scc").
    struct Match {
        fs::path path;
        fs::file_time_type written;
        bool exact;
    };
    std::optional<Match> best;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!equalIgnoringCase(entry, name))
            continue;
        std::error_code timeError;
        const Match match{it->path(), fs::last_write_time(it->path(), timeError), entry == name};
        const bool better = !best || match.written > best->written ||
                            (match.written == best->written &&
                             (match.exact > best->exact ||
                              (match.exact == best->exact && match.path < best->path)));
        if (better)
            best = match;
    }
    if (!best)
        return std::nullopt;
    return best->path;
}

fs::path resolve(const fs::path& folder, std::string_view name)
{
    return findIgnoringCase(folder, name).value_or(folder / name);
}

void removeUnheldFiles(const fs::path& folder, const std::function<bool(std::string_view)>& matches)
{
    std::vector<fs::path> candidates;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (matches(it->path().filename().string()))
            candidates.push_back(it->path());
    for (const fs::path& file : candidates) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        struct stat named {};
        // Removed by name only while the name still stands for the file found unheld: a
        // build may have made a new one under it meanwhile.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(file.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    }
}

NameState freeName(const fs::path& file)
{
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0)
        return errno == ENOENT ? NameState::Free : NameState::InTheWay;
    if (S_ISREG(named.st_mode)) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? NameState::Free : NameState::Held;
        struct stat info {};
        const bool unheld = ::fstat(fd, &info) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Removed while the lock is ours, so that no one finds it unheld under the name meanwhile.
        if (unheld && ::lstat(file.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
        if (!unheld)
            return NameState::Held;
    } else {
        ::unlink(file.c_str());
    }
    const int error = errno;
    if (::lstat(file.c_str(), &named) != 0 && errno == ENOENT)
        return NameState::Free;
    // A plain file made there meanwhile is looked at again.
    if (S_ISREG(named.st_mode))
        return NameState::Held;
    errno = error;
    return NameState::InTheWay;
}

} // namespace program_folder
