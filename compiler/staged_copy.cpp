#include "staged_copy.h"

#include "held_names.h"
#include "removed_files.h"
#include "staging.h"
#include "stop_signals.h"

#include "platform/program_folder/plain_file.h"
#include "platform/program_folder/program_folder.h"

#include "script/script_processor.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The copy's mode: read and write for the build, and for others no more than the source
// gives them (a private picture stays private in a shared folder).
mode_t modeOfCopy(mode_t source)
{
    return S_IRUSR | S_IWUSR | (source & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
}

// A new file under `staged`, locked. Another build that removes the copies no build holds may
// come between the creation and the lock: a file that lost its name then is made anew.
int createLocked(const fs::path& staged, mode_t mode)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Read again when the screensaver is written.
        const int out = ::open(staged.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (out < 0)
            return -1;
        struct stat made {};
        struct stat named {};
        if (flock(out, LOCK_EX) == 0 && fstat(out, &made) == 0 && lstat(staged.c_str(), &named) == 0 &&
            made.st_dev == named.st_dev && made.st_ino == named.st_ino)
            return out;
        ::close(out);
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

CopyOutcome StagedCopier::copy(const fs::path& source, const fs::path& staged, std::chrono::milliseconds wait)
{
    // A stale file or a planted link under the staged name goes first (a copy another build
    // holds stays); the copy is then created only where no name stands, never through a link.
    switch (waitForName(staged, wait)) {
    case program_folder::NameState::Free:
        break;
    case program_folder::NameState::Held:
        return {stop_signals::requested() ? CopyResult::Stopped : CopyResult::Held};
    case program_folder::NameState::InTheWay:
        return {CopyResult::Unwritable, errno};
    }
    // Opened without waiting for a pipe's writer, and looked at before anything is read.
    program_folder::PlainFile in = program_folder::openPlainFile(source);
    if (!in.fd)
        return {in.notAPlainFile ? CopyResult::NotAFile : CopyResult::Unreadable, in.error};
    reader_.open(in.fd.release());
    const int out = createLocked(staged, modeOfCopy(in.mode));
    if (out < 0)
        return {CopyResult::Unwritable, errno};
    CopyOutcome outcome = copyInto(out);
    if (outcome.result != CopyResult::Copied) {
        ::unlink(staged.c_str());
        removed_files::close(out);
        return outcome;
    }
    copies_.push_back({staged, out});
    outcome.fd = out;
    return outcome;
}

void StagedCopier::removeCopies()
{
    for (const Copy& copy : copies_) {
        ::unlink(copy.path.c_str());
        removed_files::close(copy.fd);
    }
    copies_.clear();
}

void removeStaleStagedCopies(const fs::path& folder)
{
    program_folder::removeUnheldFiles(folder, [](std::string_view name) { return name.starts_with(kStagingPrefix); });
}

CopyOutcome StagedCopier::copyInto(int out)
{
    // Where the file system shares blocks between files the copy is made at once, and the
    // source is only read for the look. Elsewhere each block read for the look is written out
    // while it is at hand: cheaper than a second pass over the source in the kernel.
    const bool cloned = ioctl(out, FICLONE, reader_.descriptor()) == 0;
    const std::string boundary = std::string(kRecordEnd) + std::string(kRecordMarker);
    std::uint64_t at = 0;
    std::uint64_t written = 0;
    for (;;) {
        if (stop_signals::requested())
            return {CopyResult::Stopped};
        const std::string_view window = reader_.at(at, boundary.size());
        if (reader_.failed())
            return {CopyResult::Unreadable, errno};
        if (findInBytes(window, boundary) != std::string_view::npos)
            return {CopyResult::HoldsRecordBoundary};
        // The windows overlap by a boundary less one byte, which is written once.
        if (!cloned && !writeAll(out, window.substr(static_cast<std::size_t>(written - at))))
            return {CopyResult::Unwritable, errno};
        written = at + window.size();
        if (window.size() < boundary.size() || reader_.endsAt(at, window.size())) {
            // A clone holds the source as it was when it was made.
            struct stat made {};
            if (cloned && fstat(out, &made) == 0)
                written = static_cast<std::uint64_t>(made.st_size);
            return {CopyResult::Copied, 0, -1, written};
        }
        at = written - (boundary.size() - 1);
    }
}
