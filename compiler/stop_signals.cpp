#include "stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace stop_signals {

namespace {

volatile std::sig_atomic_t requestedBy = 0;

void remember(int signal)
{
    if (requestedBy == 0)
        requestedBy = signal;
}

} // namespace

void install()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        // No SA_RESTART: a read that waits (on a pipe, say) comes back, and the loop looks.
        struct sigaction action {};
        action.sa_handler = remember;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool requested() { return requestedBy != 0; }

void endByRequestedSignal()
{
    const int signal = requestedBy;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace stop_signals
