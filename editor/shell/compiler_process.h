#pragma once
// One run of the screensaver compiler: started without arguments in the program folder, and
// waited for while the editor goes on handling its events, up to a time limit.

#include <QString>
#include <QTimer>

#include <filesystem>

namespace editor {

struct CompilerOutcome {
    enum class Kind {
        Finished,       // ended by itself; see exitCode
        Crashed,        // ended by a signal
        FailedToStart,  // the program could not be started
        TimedOut,       // still running when the time limit ran out; it was stopped
        Interrupted,    // the editor is ending; it was stopped
    };
    Kind kind = Kind::FailedToStart;
    int exitCode = -1;
    QString errors;  // what it wrote to its error stream

    bool succeeded() const { return kind == Kind::Finished && exitCode == 0; }
};

// Runs `program` from `workingFolder` and waits for it. `timeLimit` is started here (its
// interval is the limit); the run ends as a time-out when it stops before the program does.
CompilerOutcome runCompiler(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                            QTimer& timeLimit);

}  // namespace editor
