/*
 * Empties an open folder in place by reading its raw entries and unlinking each by name relative
 * to the folder's descriptor, so no path is resolved and no link is followed.
 */
#include "player/app/folder_emptying.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

void emptyFolder(int dir)
{
    // Up to four passes, each rewinding the folder first; a pass that removes nothing ends the
    // loop early.
    for (int pass = 0; pass < 4; ++pass) {
        if (lseek(dir, 0, SEEK_SET) != 0)
            return;
        bool removedAny = false;
        alignas(dirent64) char buffer[8192];
        for (;;) {
            const ssize_t n = getdents64(dir, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                // Each entry is tried as a file first, then as an empty folder.
                if (unlinkat(dir, name, 0) == 0 || unlinkat(dir, name, AT_REMOVEDIR) == 0)
                    removedAny = true;
            }
        }
        if (!removedAny)
            return;
    }
}
