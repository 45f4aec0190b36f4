#include "editor/shell/compiler_process.h"

#include <QEventLoop>
#include <QProcess>

namespace editor {

namespace {

QString nativeName(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

CompilerOutcome runCompiler(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                            QTimer& timeLimit) {
    CompilerOutcome outcome;
    QProcess process;
    process.setProgram(nativeName(program));
    process.setArguments({});
    process.setWorkingDirectory(nativeName(workingFolder));
    process.setStandardInputFile(QProcess::nullDevice());
    // Its console lines are for nobody; its error lines explain a failure.
    process.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    const auto limitConnection = QObject::connect(&timeLimit, &QTimer::timeout, &loop, &QEventLoop::quit);

    timeLimit.setSingleShot(true);
    timeLimit.start();
    process.start(QIODevice::ReadOnly);
    // Events go on meanwhile: the editor stays usable while the compiler works.
    if (process.state() != QProcess::NotRunning) loop.exec();
    const bool limitRanOut = !timeLimit.isActive();
    timeLimit.stop();
    QObject::disconnect(limitConnection);

    if (process.state() != QProcess::NotRunning) {
        outcome.kind = limitRanOut ? CompilerOutcome::Kind::TimedOut : CompilerOutcome::Kind::Interrupted;
        process.kill();
        process.waitForFinished(5000);
        outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return outcome;
    }
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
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
