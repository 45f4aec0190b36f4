#pragma once
// One build at a time in a program folder. A build holds an exclusive lock (flock) on the
// folder itself from before it hands files over until it has taken its result: the editor for
// the whole of Make Screensaver, passing its hold on to the compiler it starts (the compiler
// inherits a descriptor of the folder that holds the lock); a compiler started by itself takes
// the hold on its own. The lock goes with the last process that holds it, also on a crash.

#include <chrono>
#include <filesystem>
#include <functional>

namespace program_folder {

class BuildHold {
public:
    // Tries once, without waiting.
    explicit BuildHold(const std::filesystem::path& folder);
    // Takes the hold that the program which started this one passed on; else waits for the
    // folder up to `wait`, asking `stop` between tries (a stop ends the wait unheld).
    BuildHold(const std::filesystem::path& folder, std::chrono::milliseconds wait,
              const std::function<bool()>& stop);
    ~BuildHold() { release(); }
    BuildHold(const BuildHold&) = delete;
    BuildHold& operator=(const BuildHold&) = delete;

    bool held() const { return held_; }
    // Whether the hold was passed on by the program that started this one.
    bool passedOn() const { return passedOn_; }
    // The descriptor that a program started for this build inherits to share the hold; -1
    // when it is not held. It is closed on exec unless the start clears that.
    int descriptor() const { return held_ ? fd_ : -1; }
    // Lets go of this process's part: the lock goes once no process has the descriptor open,
    // so a compiler still running, or a compiler's parent, keeps it.
    void release();

private:
    bool takeInherited(const std::filesystem::path& folder);

    int fd_ = -1;
    bool held_ = false;
    bool passedOn_ = false;
};

} // namespace program_folder
