#include "temporary_file.h"

#include "held_names.h"
#include "removed_files.h"

#include "platform/program_folder/program_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".part";
constexpr std::size_t kUniquePart = 6;   // the XXXXXX that mkstemps fills in

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether `name` is ".TARGET-XXXXXX.part" for `targetName`.
bool isTemporaryNameOf(std::string_view name, std::string_view targetName)
{
    const std::size_t fixed = 1 + targetName.size() + 1 + kUniquePart + kSuffix.size();
    if (name.size() != fixed || name.front() != '.' || !name.ends_with(kSuffix))
        return false;
    const std::string_view unique = name.substr(targetName.size() + 2, kUniquePart);
    return equalIgnoringCase(name.substr(1, targetName.size()), targetName) && name[targetName.size() + 1] == '-' &&
           std::all_of(unique.begin(), unique.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

TemporaryFile::TemporaryFile(const fs::path& target) : target_(target)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + "-XXXXXX")).string();
    pattern += kSuffix;
    fd_ = mkostemps(pattern.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd_ < 0)
        return;
    path_ = pattern;
    flock(fd_, LOCK_EX);
}

TemporaryFile::~TemporaryFile()
{
    if (fd_ < 0)
        return;
    // Removed before the lock goes with the descriptor: no later run finds it unheld.
    if (replaced_) {
        ::close(fd_);
        return;
    }
    ::unlink(path_.c_str());
    removed_files::close(fd_);
}

std::error_code TemporaryFile::replaceTarget(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        switch (waitForName(target_, std::max(left, std::chrono::milliseconds(0)))) {
        case program_folder::NameState::Free:
            break;
        case program_folder::NameState::Held:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case program_folder::NameState::InTheWay:
            return {errno, std::generic_category()};
        }
        // Only where the name is free: a build that put its file there meanwhile keeps it.
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
            replaced_ = true;
            return {};
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {errno, std::generic_category()};
        // A file system that cannot rename without replacing.
        std::error_code error;
        fs::rename(path_, target_, error);
        replaced_ = !error;
        return error;
    }
}

TemporaryFile::Replacement TemporaryFile::replaceTargetIfUnchanged(const program_folder::FileVersion& expected,
                                                                   std::error_code& error)
{
    // The two names swap their files in one step, and then the file taken out is looked at: a
    // file put under the name between a look and a rename would otherwise be lost.
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT)
            return Replacement::TargetChanged;   // nothing stands under the name any more
        if (errno != EINVAL && errno != ENOSYS) {
            error = {errno, std::generic_category()};
            return Replacement::Failed;
        }
        // A file system that cannot swap: a look, then a rename.
        if (program_folder::versionAt(target_) != expected)
            return Replacement::TargetChanged;
        fs::rename(path_, target_, error);
        replaced_ = !error;
        return replaced_ ? Replacement::Replaced : Replacement::Failed;
    }
    if (program_folder::versionAt(path_) == expected) {
        replaced_ = true;
        ::unlink(path_.c_str());   // the file replaced, now under the temporary name
        return Replacement::Replaced;
    }
    // Another file: it goes back under its name.
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        error = {errno, std::generic_category()};
        replaced_ = true;   // the temporary name now holds that file: it is not to be removed
        return Replacement::Failed;
    }
    // Only this file is removed with the temporary name (not one put under the target
    // between the two swaps).
    if (program_folder::versionAt(path_) != program_folder::versionOf(fd_))
        replaced_ = true;
    return Replacement::TargetChanged;
}

void removeStaleTemporaryFiles(const fs::path& folder, std::string_view targetName)
{
    program_folder::removeUnheldFiles(folder,
                                      [&](std::string_view name) { return isTemporaryNameOf(name, targetName); });
}
