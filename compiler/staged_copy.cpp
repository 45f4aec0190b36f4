#include "staged_copy.h"

#include "stop_signals.h"

#include "script/script_processor.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

CopyOutcome StagedCopier::copy(const fs::path& source, const fs::path& staged)
{
    // A stale file or a planted link under the staged name goes first; the copy is then
    // created only where no name stands, and never through a link.
    ::unlink(staged.c_str());
    if (!reader_.open(source))
        return {CopyResult::Unreadable, errno};
    const int out = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0)
        return {CopyResult::Unwritable, errno};
    CopyOutcome outcome = copyInto(out);
    if (::close(out) != 0 && outcome.result == CopyResult::Copied)
        outcome = {CopyResult::Unwritable, errno};
    if (outcome.result != CopyResult::Copied)
        ::unlink(staged.c_str());
    return outcome;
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
        if (window.size() < boundary.size() || reader_.endsAt(at, window.size()))
            return {};
        at = written - (boundary.size() - 1);
    }
}
