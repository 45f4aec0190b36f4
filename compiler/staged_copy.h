#pragma once
// Copies of media files under their staged names in the program folder. The folder may be
// shared, so every copy is a new file of its own: whatever stands under a staged name (a link
// to someone else's file, say) is removed, never written through.

#include "script/file_transfer.h"

#include <filesystem>

enum class CopyResult { Copied, Unreadable, Unwritable, HoldsRecordBoundary, Stopped };

struct CopyOutcome {
    CopyResult result = CopyResult::Copied;
    int error = 0;   // errno when the source could not be read or the copy not be written
};

class StagedCopier {
public:
    // Copies `source` to `staged` after looking for the bytes a record cannot carry: a record
    // ends at the first "<end>" followed by the next record's "<image>", so a file holding
    // them would come back cut when the screensaver extracts it. Nothing is left under the
    // staged name unless the copy is whole (an unreadable source gives no file there). Stops
    // between blocks when a stop was asked for.
    CopyOutcome copy(const std::filesystem::path& source, const std::filesystem::path& staged);

private:
    CopyOutcome copyInto(int out);

    BlockReader reader_;   // one set of buffers for every file of a run
};
