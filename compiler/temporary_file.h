#pragma once
// Files the compiler writes in the program folder are completed under a temporary name,
// ".NAME-XXXXXX.part" beside NAME, and then renamed over NAME: nothing is written through a
// link planted under NAME, and a failed or stopped build leaves no half-written file there.

#include <filesystem>
#include <string_view>
#include <system_error>

// A new file beside `target`, removed when it goes out of scope unless it took the target's
// place. It holds a lock while it lives, so that a later run can tell the file of a run that
// was killed from the file of a run still going.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Renames the file over the target.
    std::error_code replaceTarget();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool replaced_ = false;
};

// Removes the temporary files of `targetName` (in any letter case) in `folder` that no
// running build holds: those a killed build left.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view targetName);
