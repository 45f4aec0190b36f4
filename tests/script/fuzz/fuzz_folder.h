#pragma once
// The package fuzz targets' scratch folder: one folder under the temporary folder per run of
// a target, "brel-fuzz-<process id>-XXXXXX", made at its first input. Nothing of it stays:
// it is removed when the run ends (at exit, or on SIGINT or SIGTERM, which end a run early),
// and a run removes the folders that runs ended outright (a crash found, a time-out, a kill)
// left behind.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz_folder_detail {

constexpr const char* kPrefix = "brel-fuzz-";
// The folder's path, in a plain buffer: a signal handler removes it.
inline char path[4096] = {};

// Empties the open folder `dir` and the folders in it, a level `depth` deep at most; links
// are removed, never followed. Async-signal-safe.
inline void empty(int dir, int depth)
{
    alignas(dirent64) char buffer[4096];
    for (int pass = 0; pass < 4; ++pass) {
        if (lseek(dir, 0, SEEK_SET) != 0)
            return;
        bool removed = false;
        for (;;) {
            const ssize_t n = getdents64(dir, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                if (unlinkat(dir, entry->d_name, 0) == 0) {
                    removed = true;
                    continue;
                }
                const int inner = depth > 0 ? openat(dir, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                            : -1;
                if (inner >= 0) {
                    empty(inner, depth - 1);
                    close(inner);
                }
                if (unlinkat(dir, entry->d_name, AT_REMOVEDIR) == 0)
                    removed = true;
            }
        }
        if (!removed)
            return;
    }
}

// Removes the folder at `folder` with what is in it. Async-signal-safe.
inline void removeFolder(const char* folder)
{
    const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    empty(dir, 4);
    close(dir);
    rmdir(folder);
}

inline void removeAtExit()
{
    if (path[0] != '\0')
        removeFolder(path);
}

inline void removeOnSignal(int signal, siginfo_t*, void*)
{
    removeAtExit();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Folders of runs whose process is gone: ended outright, they could not remove their own.
inline void removeLeftovers(const std::filesystem::path& base)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
        if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;   // its run goes on
        struct stat seen;
        if (lstat(it->path().c_str(), &seen) == 0 && S_ISDIR(seen.st_mode) && seen.st_uid == getuid())
            removeFolder(it->path().c_str());
    }
}

} // namespace fuzz_folder_detail

// Called by libFuzzer before it sets its own signal handlers, which leave a handler of this
// kind (SA_SIGINFO) in place.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    struct sigaction action = {};
    action.sa_sigaction = fuzz_folder_detail::removeOnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return 0;
}

inline const std::filesystem::path& fuzzFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        fuzz_folder_detail::removeLeftovers(base);
        std::string pattern =
            (base / (fuzz_folder_detail::kPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()) || pattern.size() >= sizeof fuzz_folder_detail::path)
            std::abort();
        std::memcpy(fuzz_folder_detail::path, pattern.c_str(), pattern.size() + 1);
        std::atexit(fuzz_folder_detail::removeAtExit);
        return std::filesystem::path(pattern);
    }();
    return folder;
}
