#include "player/app/stop_signals.h"

#include "platform/window/message_box.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int)
{
    stopRequested = 1;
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
    return stopRequested != 0;
}
