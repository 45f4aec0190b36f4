#include "editor/shell/file_replacement.h"

#include "editor/forms/vb_errors.h"

#include "platform/program_folder/program_folder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& file, const std::string& why) {
    forms::raise(forms::ErrorKind::FileAccess, "The file " + file.string() + " " + why);
}

mode_t modeOfNewFiles() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& content) {
    const char* at = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Whether `name` is a temporary file of a save of `target`: "." + its name + ".saving-" and the
// six letters or digits that mkstemp fills in.
bool isSavingName(const std::string& name, const fs::path& target) {
    const std::string head = "." + target.filename().string() + ".saving-";
    constexpr std::size_t kUniquePart = 6;
    if (name.size() != head.size() + kUniquePart || !name.starts_with(head)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Removes the temporary files that earlier saves of `target` left beside it when they were
// killed. A save still writing holds a lock on its temporary file, which keeps it.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    program_folder::removeUnheldFiles(folder,
                                      [&](std::string_view name) { return isSavingName(std::string(name), target); });
}

// The renamed entry is only durable once its folder is on disk too.
void syncFolder(const fs::path& folder) { syncToDisk(folder.empty() ? fs::path(".") : folder); }

}  // namespace

std::error_code syncToDisk(const fs::path& fileOrFolder) {
    const int fd = ::open(fileOrFolder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code error;
    if (::fsync(fd) != 0) error.assign(errno, std::generic_category());
    ::close(fd);
    return error;
}

void replaceFileContents(const fs::path& file, const std::string& content, LinkAtName link) {
    fs::path target = file;
    std::error_code ec;
    if (link == LinkAtName::Follow && fs::exists(file, ec)) {
        const fs::path resolved = fs::canonical(file, ec);
        if (!ec) target = resolved;
    }

    struct stat old {};
    const bool standing =
        (link == LinkAtName::Follow ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0;
    if (standing && (link == LinkAtName::Follow || S_ISDIR(old.st_mode)) && !S_ISREG(old.st_mode))
        fail(file, "is no plain file and was not replaced.");
    // Only a plain file hands on its mode; whatever else stands at the name just gives way.
    const bool replacing = standing && S_ISREG(old.st_mode);
    if (replacing) {
        // Read-only counts by its mode too: the super-user could write it anyway.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            fail(file, "is read-only and was not replaced.");
    }

    // A fresh name of our own, created exclusively: nothing planted beside the target is followed.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    removeStaleTemporaries(target);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(file, "could not be written: " + std::string(std::strerror(errno)) + ".");
    // Held until the file is renamed or removed: a later save sees that it is no leftover.
    ::flock(fd, LOCK_EX);
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(file, why);
    };

    if (replacing) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only the super-user may give a file away; anyone else keeps his own.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) abandon("could not be written: " + std::string(std::strerror(errno)) + ".");
    } else if (::fchmod(fd, modeOfNewFiles()) != 0) {
        abandon("could not be written: " + std::string(std::strerror(errno)) + ".");
    }
    if (!writeAll(fd, content) || ::fsync(fd) != 0)
        abandon("could not be written: " + std::string(std::strerror(errno)) + ".");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(file, "could not be written: " + std::string(std::strerror(error)) + ".");
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(file, "could not be replaced: " + std::string(std::strerror(error)) + ".");
    }
    syncFolder(target.parent_path());
}

}  // namespace editor
