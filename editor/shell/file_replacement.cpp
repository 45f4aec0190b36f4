#include "editor/shell/file_replacement.h"

#include "editor/forms/vb_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

void replaceFileContents(const fs::path& file, const std::string& content) {
    fs::path target = file;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const fs::path resolved = fs::canonical(file, ec);
        if (!ec) target = resolved;
    }

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing) {
        if (!S_ISREG(old.st_mode)) fail(file, "is no plain file and was not replaced.");
        // Read-only counts by its mode too: the super-user could write it anyway.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            fail(file, "is read-only and was not replaced.");
    }

    // A fresh name of our own, created exclusively: nothing planted beside the target is followed.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(file, "could not be written: " + std::string(std::strerror(errno)) + ".");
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
