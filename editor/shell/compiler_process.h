#pragma once
// One run of the screensaver compiler: started without arguments in the program folder, and
// waited for while the editor goes on handling its events, up to a time limit.

#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>

namespace editor {

struct CompilerOutcome {
    enum class Kind {
        Finished,       // ended by itself; see exitCode
        Crashed,        // ended by a signal
        FailedToStart,  // the program could not be started
        TimedOut,       // still running when the time limit ran out; it was stopped
        Interrupted,    // called off (the editor or its window is closing); it was stopped
    };
    Kind kind = Kind::FailedToStart;
    int exitCode = -1;
    QString errors;  // what it wrote to its error stream
    QString output;  // what it wrote to its console

    bool succeeded() const { return kind == Kind::Finished && exitCode == 0; }
};

// Calls off a run from an event handler during the wait. Shared, so that whoever asks may go
// away while the run still looks at it.
class CompilerStop {
public:
    void request() {
        requested_ = true;
        if (wake_) wake_();
    }
    bool requested() const { return requested_; }

private:
    friend class CompilerWait;
    bool requested_ = false;
    std::function<void()> wake_;
};

// Runs `program` from `workingFolder` and waits for it, at most `timeLimit`. The run keeps
// nothing of its caller but `stop` (which may be null): the caller may be gone when it returns.
// The program inherits the descriptor `passedOn` (when it is not -1): the caller's hold on the
// program folder, which the compiler shares instead of waiting for it.
CompilerOutcome runCompiler(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                            std::chrono::milliseconds timeLimit, CompilerStop* stop = nullptr, int passedOn = -1);

}  // namespace editor
