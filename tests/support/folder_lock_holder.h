#pragma once
// A process that holds a lock (flock) on a folder until it is ended, as a running player holds
// its show folder.

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class FolderLockHolder {
public:
    // Returns once the folder is locked (or the process could not lock it: holding() is false).
    explicit FolderLockHolder(const std::filesystem::path& folder)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd >= 0 && flock(fd, LOCK_EX) == 0)
                (void)!write(ready[1], "r", 1);
            else
                _exit(1);
            pause();
            _exit(0);
        }
        char byte;
        holding_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~FolderLockHolder() { end(); }
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;

    bool holding() const { return holding_; }
    // Ends the process outright (its lock goes with it).
    void end()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

} // namespace testing_support
