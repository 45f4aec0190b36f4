/*
 * Polls program_folder::freeName every 20 ms until the name is not held, a stop is asked for or
 * the deadline passes, and returns the last state seen; secondsOf turns a wait into words for
 * messages.
 */
#include "held_names.h"

#include "stop_signals.h"

#include <thread>

program_folder::NameState waitForName(const std::filesystem::path& file, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const program_folder::NameState state = program_folder::freeName(file);
        if (state != program_folder::NameState::Held || stop_signals::requested() ||
            std::chrono::steady_clock::now() >= deadline)
            return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string secondsOf(std::chrono::milliseconds wait)
{
    // Rounds up, with at least one: 1500 ms gives 2, and 0 ms gives 1.
    const long long whole = std::max<long long>(1, (wait.count() + 999) / 1000);
    return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
}
