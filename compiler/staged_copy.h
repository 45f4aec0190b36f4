#pragma once
// Copies of media files under their staged names in the program folder. The folder may be
// shared, so every copy is a new file of its own: whatever stands under a staged name (a link
// to someone else's file, say) is removed, never written through, unless another running build
// holds it. A copy is locked while it lives, so that another build can tell it from a copy a
// killed build left; and it stays open, so that the screensaver is written from the very bytes
// copied.

#include "script/file_transfer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

enum class CopyResult { Copied, Unreadable, NotAFile, Unwritable, Held, HoldsRecordBoundary, Stopped };

struct CopyOutcome {
    CopyResult result = CopyResult::Copied;
    int error = 0;            // errno when the source could not be read or the copy not be written
    int fd = -1;              // the copy, open for reading while it lives (Copied)
    std::uint64_t size = 0;   // its bytes (Copied)
};

class StagedCopier {
public:
    StagedCopier() = default;
    ~StagedCopier() { removeCopies(); }
    StagedCopier(const StagedCopier&) = delete;
    StagedCopier& operator=(const StagedCopier&) = delete;

    // Copies `source` to `staged` after looking for the bytes a record cannot carry: a record
    // ends at the first "<end>" followed by the next record's "<image>", so a file holding
    // them would come back cut when the screensaver extracts it. Only a plain file is copied:
    // a pipe, a device or a folder never ends or never begins, and is NotAFile. Nothing is
    // left under the staged name unless the copy is whole (an unreadable source gives no file
    // there). The copy is no more open to others than its source. A staged name that another
    // running build holds is waited for up to `wait` (Held when it stays held). Stops between
    // blocks when a stop was asked for.
    CopyOutcome copy(const std::filesystem::path& source, const std::filesystem::path& staged,
                     std::chrono::milliseconds wait);

    // Removes every copy made, each before its lock goes.
    void removeCopies();

private:
    CopyOutcome copyInto(int out);

    struct Copy {
        std::filesystem::path path;
        int fd;   // holds the lock
    };

    BlockReader reader_;   // one set of buffers for every file of a run
    std::vector<Copy> copies_;
};

// Removes the staged copies in `folder` that no running build holds: those a killed build left.
void removeStaleStagedCopies(const std::filesystem::path& folder);
