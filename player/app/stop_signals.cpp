#include "player/app/stop_signals.h"

#include "player/app/show_folder_guard.h"

#include "platform/window/message_box.h"

#include <atomic>
#include <csignal>
#include <sys/time.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Read by the thread that writes the show's files as well: an atomic that needs no lock, so
// the handler may set it.
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
// Set once the main thread has seen the stop and ends the show in order.
std::atomic<bool> stopSeen = false;

constexpr suseconds_t kStopDeadlineUs = kStopDeadlineMs * 1000;

void armStopDeadline(suseconds_t microseconds)
{
    itimerval timer = {};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void onStopSignal(int)
{
    // The first stop arms the deadline before anyone can see the stop (and disarm it).
    if (!stopRequested.load()) {
        armStopDeadline(kStopDeadlineUs);
        stopRequested.store(true);
    }
    // A start-up message box waiting for its OK must not hold the show open.
    platform::dismissMessageBoxes();
}

// The main thread did not come to look at the stop in time: it is held inside a call that
// cannot be interrupted (a graphics driver clearing a huge texture, say). The show's files
// go now and the process ends as an orderly stop would.
void onStopDeadline(int)
{
    removeGuardedShowFolder();
    _exit(0);
}

bool onMainThread()
{
    return syscall(SYS_gettid) == getpid();
}
} // namespace

void installStopSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    struct sigaction deadline = {};
    deadline.sa_handler = onStopDeadline;
    sigemptyset(&deadline.sa_mask);
    sigaction(SIGALRM, &deadline, nullptr);
}

bool stopSignalReceived()
{
    if (!stopRequested.load())
        return false;
    // The main thread takes over from here and ends the show in order, however long that
    // takes; other threads asking do not count.
    if (onMainThread() && !stopSeen.exchange(true))
        armStopDeadline(0);
    return true;
}
