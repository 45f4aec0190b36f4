#pragma once
// Removes the show's private folder on every way out of the process, not only the orderly
// one: a normal exit from anywhere (the display's library may end the process), an
// exception nobody catches, a crash or abort (a fatal signal), and a kill no handler sees
// (SIGKILL, the out-of-memory killer), for which a small guard process waits on us.
//
// The folder holds only the show's files, flat: it is emptied and removed, links are
// removed and never followed.

#include <filesystem>

// Arms the removal of `folder` (an absolute path). Call once, before other threads start.
void guardShowFolder(const std::filesystem::path& folder);

// The folder is gone (removed in order): nothing is left to do on the way out, and the
// guard process ends.
void releaseShowFolderGuard();

// Empties and removes the guarded folder now. Safe inside a signal handler.
void removeGuardedShowFolder();
