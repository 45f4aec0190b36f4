#pragma once
// Files the compiler writes in the program folder are completed under a temporary name,
// ".NAME-XXXXXX.part" beside NAME, and then take the place of NAME: nothing is written through a
// link planted under NAME, a failed or stopped build leaves no half-written file there, and a
// NAME that another running build holds is never replaced.

#include "platform/program_folder/plain_file.h"

#include <chrono>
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

    // Puts the file in the target's place once no running build holds what stands there,
    // waiting for it up to `wait`: an error of std::errc::device_or_resource_busy when it
    // stays held.
    std::error_code replaceTarget(std::chrono::milliseconds wait);

    enum class Replacement { Replaced, TargetChanged, Failed };
    // Puts the file in the target's place only while the target is still `expected`: the very
    // file, unchanged. Anything else under the name (a file put there meanwhile, or none) stays
    // as it is, and the result is TargetChanged. `error` tells why it Failed.
    Replacement replaceTargetIfUnchanged(const program_folder::FileVersion& expected, std::error_code& error);

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool replaced_ = false;
};

// Removes the temporary files of `targetName` (in any letter case) in `folder` that no
// running build holds: those a killed build left.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view targetName);
