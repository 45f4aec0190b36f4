#include "removed_files.h"

#include "stop_signals.h"

#include <algorithm>
#include <climits>
#include <unistd.h>
#include <vector>

namespace removed_files {

namespace {

std::vector<int>& kept()
{
    static std::vector<int> descriptors;
    return descriptors;
}

} // namespace

void close(int fd)
{
    if (fd < 0)
        return;
    if (stop_signals::requested())
        kept().push_back(fd);
    else
        ::close(fd);
}

void releaseInTheBackground()
{
    std::vector<int>& fds = kept();
    if (fds.empty())
        return;
    std::sort(fds.begin(), fds.end());
    if (::fork() == 0) {
        // Nothing else of the build is held a moment longer: not its console, not the
        // editor's hold on the program folder.
        unsigned next = 0;
        for (const int fd : fds) {
            if (static_cast<unsigned>(fd) > next)
                ::close_range(next, static_cast<unsigned>(fd) - 1, 0);
            next = static_cast<unsigned>(fd) + 1;
        }
        ::close_range(next, UINT_MAX, 0);
        for (const int fd : fds)
            ::close(fd);
        ::_exit(0);
    }
    // Without a child (fork failed) the last close is this one, and is paid here.
    for (const int fd : fds)
        ::close(fd);
    fds.clear();
}

} // namespace removed_files
