#include "player/app/show_folder_guard.h"

#include "player/app/folder_emptying.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {
// Plain buffers: they must still be there while exit handlers and signal handlers run.
char guardedFolder[4096] = {};
// The folder itself, so that a new folder made later under the same name is never touched.
dev_t guardedDevice = 0;
ino_t guardedInode = 0;
// Our end of the connection to the guard process: it stands down on a byte, and removes the
// folder when the connection closes without one (we are gone).
int guardConnection = -1;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
                                 SIGQUIT, SIGXCPU, SIGXFSZ, SIGPIPE, SIGUSR1, SIGUSR2};
// (SIGALRM is the stop deadline's: see stop_signals.h.)

// Removes the folder when the path still names the folder that was guarded.
void removeFolderAt(const char* path, dev_t device, ino_t inode)
{
    const int dir = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    struct stat seen;
    if (fstat(dir, &seen) == 0 && seen.st_dev == device && seen.st_ino == inode) {
        emptyFolder(dir);
        rmdir(path);
    }
    close(dir);
}

void onFatalSignal(int signal)
{
    const int savedErrno = errno;
    removeGuardedShowFolder();
    errno = savedErrno;
    // The handler was one-shot: the signal now does what it would have done.
    raise(signal);
}

void onTerminate()
{
    removeGuardedShowFolder();
    std::abort();
}

void installFatalSignalHandlers()
{
    // A stack of its own, so that a stack overflow can still be cleaned up after.
    static char alternateStack[64 * 1024];
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
    for (const int signal : kFatalSignals) {
        struct sigaction old = {};
        // A signal ignored by whoever started us stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

// A process that waits until we are gone (the other end closes with our last
// descriptor, however we end) and then removes the folder if we could not.
void startGuardProcess()
{
    // A socket pair rather than a pipe: telling a guard that is already gone to stand
    // down must not raise SIGPIPE (send with MSG_NOSIGNAL).
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid > 0) {
        close(fds[0]);
        guardConnection = fds[1];   // open until the guard is released or we end
        return;
    }
    // The guard: its own session (a terminal's Ctrl-C or hang-up is for the player), no
    // descriptor of the player's but its end of the connection, the default signal handling.
    setsid();
    prctl(PR_SET_NAME, "vantel-guard");
    for (const int signal : kFatalSignals)
        std::signal(signal, SIG_DFL);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    if (dup2(fds[0], 3) < 0)
        _exit(1);
    close_range(4, ~0U, 0);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        dup2(null, fd);
    if (null > 2)
        close(null);
    char byte;
    for (;;) {
        const ssize_t n = read(3, &byte, 1);
        if (n == 0)
            break;     // we are gone without a word
        if (n > 0)
            _exit(0);  // released: the folder was removed in order
        if (errno != EINTR)
            _exit(1);
    }
    removeFolderAt(guardedFolder, guardedDevice, guardedInode);
    _exit(0);
}
} // namespace

void removeGuardedShowFolder()
{
    if (guardedFolder[0] == '\0')
        return;
    removeFolderAt(guardedFolder, guardedDevice, guardedInode);
    guardedFolder[0] = '\0';
}

void guardShowFolder(const std::filesystem::path& folder)
{
    releaseShowFolderGuard();
    const std::string path = folder.string();
    struct stat seen;
    if (path.empty() || path.size() >= sizeof guardedFolder || lstat(path.c_str(), &seen) != 0 ||
        !S_ISDIR(seen.st_mode))
        return;
    std::memcpy(guardedFolder, path.c_str(), path.size() + 1);
    guardedDevice = seen.st_dev;
    guardedInode = seen.st_ino;
    startGuardProcess();
    std::atexit(removeGuardedShowFolder);
    std::set_terminate(onTerminate);
    installFatalSignalHandlers();
}

void releaseShowFolderGuard()
{
    guardedFolder[0] = '\0';
    if (guardConnection >= 0) {
        const char released = 'r';
        while (send(guardConnection, &released, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
        close(guardConnection);
        guardConnection = -1;
    }
}
