#include "editor/shell/compiler_process.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <limits>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace editor {

// Lets a stop request end the wait, for as long as the wait lasts.
class CompilerWait {
public:
    CompilerWait(CompilerStop* stop, QEventLoop& loop) : stop_(stop) {
        if (stop_) stop_->wake_ = [&loop] { loop.quit(); };
    }
    ~CompilerWait() {
        if (stop_) stop_->wake_ = nullptr;
    }
    CompilerWait(const CompilerWait&) = delete;
    CompilerWait& operator=(const CompilerWait&) = delete;

    bool stopRequested() const { return stop_ && stop_->requested(); }

private:
    CompilerStop* stop_;
};

namespace {

QString nativeName(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

CompilerOutcome runCompiler(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                            std::chrono::milliseconds timeLimit, CompilerStop* stop, int passedOn) {
    CompilerOutcome outcome;
    if (stop && stop->requested()) {
        outcome.kind = CompilerOutcome::Kind::Interrupted;
        return outcome;
    }

    QProcess process;
    process.setProgram(nativeName(program));
    process.setArguments({});
    process.setWorkingDirectory(nativeName(workingFolder));
    process.setStandardInputFile(QProcess::nullDevice());
    // The compiler dies with the editor, however the editor ends: otherwise a killed editor
    // leaves it writing into the program folder. SIGTERM lets it clean up after itself.
    const pid_t editor = ::getpid();
    process.setChildProcessModifier([editor, passedOn] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The editor died before the request was in place.
        if (::getppid() != editor) ::_exit(127);
        // Kept open across the start in this child alone: no other program the editor starts
        // shares the hold.
        if (passedOn >= 0) ::fcntl(passedOn, F_SETFD, 0);
    });

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    // The limit is the run's own: whatever happens to the caller's objects during the wait,
    // nothing here depends on them.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setInterval(static_cast<int>(std::clamp<long long>(timeLimit.count(), 0, std::numeric_limits<int>::max())));
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    CompilerWait wait(stop, loop);

    limit.start();
    process.start(QIODevice::ReadOnly);
    // Events go on meanwhile: the editor stays usable while the compiler works.
    if (process.state() != QProcess::NotRunning && !wait.stopRequested()) loop.exec();
    const bool limitRanOut = !limit.isActive();
    limit.stop();

    if (process.state() != QProcess::NotRunning) {
        outcome.kind = limitRanOut && !wait.stopRequested() ? CompilerOutcome::Kind::TimedOut
                                                            : CompilerOutcome::Kind::Interrupted;
        process.kill();
        process.waitForFinished(5000);
        outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
        outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        return outcome;
    }
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.error() == QProcess::FailedToStart) {
        outcome.kind = CompilerOutcome::Kind::FailedToStart;
        return outcome;
    }
    outcome.kind = process.exitStatus() == QProcess::NormalExit ? CompilerOutcome::Kind::Finished
                                                                 : CompilerOutcome::Kind::Crashed;
    outcome.exitCode = process.exitCode();
    return outcome;
}

}  // namespace editor
