#include "player/app/stop_signals.h"

#include "platform/window/message_box.h"

#include <atomic>
#include <csignal>

namespace {
// Read by the thread that writes the show's files as well: an atomic that needs no lock, so
// the handler may set it.
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);

void onStopSignal(int)
{
    stopRequested.store(true);
    // A start-up message box waiting for its OK must not hold the show open.
    platform::dismissMessageBoxes();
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
}

bool stopSignalReceived()
{
    return stopRequested.load();
}
