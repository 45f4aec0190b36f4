#pragma once
// Waiting for something a test started to come about: a program to end, a folder to go, a
// server to come up.

#include "support/sanitizers.h"

#include <chrono>
#include <thread>

namespace testing_support {

// Asks `done` every `step` until it holds or the limit passes (made generous: a loaded
// machine is slow); whether it held. It is asked once more at the limit.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step = std::chrono::milliseconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + generous(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace testing_support
