// The player-core list and the Make Screensaver command: the script is saved, the compiler gets
// it and the chosen core under the hand-over names in the program folder, and its result is
// moved to the file the user chose.

#include "editor/shell/form1.h"

#include "editor/shell/compiler_process.h"
#include "editor/shell/core_descriptors.h"
#include "editor/shell/kit_files.h"
#include "editor/shell/picture_check.h"
#include "editor/shell/screensaver_handover.h"

#include "editor/forms/vb_errors.h"
#include "platform/program_folder/build_hold.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace editor {

namespace {

const std::string kCompiled = "Screensaver Compiled!";
const std::string kNotCompiled = "The screensaver could not be compiled.";

// Longest part of the compiler's error output that a message shows.
constexpr int kLongestCompilerReport = 2000;

struct BuildFailure {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw BuildFailure{std::move(reason)}; }

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

// The file a failed copy names besides the one it copies: the copy, when that is what failed
// (a name in the way of the copy, say); "" when the source itself failed.
std::string atFault(const fs::filesystem_error& error, const fs::path& source) {
    return error.path1() == source ? std::string() : inQuotes(error.path1()) + ": ";
}

// stars.scc saved in some folder proposes stars.scr in the same folder. Only a script's own
// extension gives way: a title typed without one ("stars") keeps every character, and the
// screensaver named by the last build is proposed again as it was.
QString proposedTarget(const QString& fileName, const QString& fileTitle) {
    const qsizetype slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const QString folder = fileName.left(slash + 1);
    if (fileTitle.endsWith(".scr", Qt::CaseInsensitive)) return folder + fileTitle;
    QString base = fileTitle;
    if (base.endsWith(".scc", Qt::CaseInsensitive)) base.chop(4);
    return folder + base + ".scr";
}

std::string compilerReport(const CompilerOutcome& outcome) {
    QString errors = outcome.errors.trimmed();
    if (errors.size() > kLongestCompilerReport) errors = "..." + errors.right(kLongestCompilerReport);
    return errors.isEmpty() ? std::string() : "\n" + errors.toStdString();
}

// The media files the compiler reported missing (it writes them empty into the screensaver):
// the file of each "missing media file FILE: reason" line it wrote.
std::vector<std::string> missingMedia(const CompilerOutcome& outcome) {
    static const QString kMissing = "missing media file ";
    std::vector<std::string> files;
    for (const QString& line : (outcome.errors + "\n" + outcome.output).split('\n')) {
        const qsizetype at = line.indexOf(kMissing);
        if (at < 0) continue;
        QString file = line.mid(at + kMissing.size()).trimmed();
        if (const qsizetype reason = file.lastIndexOf(": "); reason > 0) file.truncate(reason);
        files.push_back(file.toStdString());
    }
    return files;
}

std::string seconds(std::chrono::milliseconds limit) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(limit + std::chrono::milliseconds(999));
    return std::to_string(whole.count()) + (whole.count() == 1 ? " second" : " seconds");
}

}  // namespace

std::string Form1::getExtension(const std::string& theString) const { return editor::getExtension(theString); }

std::string Form1::loadCores(const std::string& theCoreName) {
    std::string coreFile;
    // A descriptor that cannot be read is passed over.
    forms::resumeNext([&] {
        if (theCoreName.empty()) {
            coreList->clearList();
            for (const CoreDescriptor& core : listCores(coreLoader)) coreList->addItem(core.displayName);
        } else if (auto found = findCoreFile(coreLoader, theCoreName)) {
            coreFile = *found;
        }
    });
    return coreFile;
}

void Form1::makeScreensaver_Click() {
    // One build at a time: the command stays refused until the compiler has finished.
    if (building_) return;
    building_ = true;
    closeAfterBuild_ = false;
    buildStop_ = std::make_shared<CompilerStop>();
    makeScreensaverItem->setEnabled(false);
    QPointer<Form1> self(this);

    std::vector<std::string> report;
    try {
        report = makeScreensaver();
    } catch (const BuildFailure& failure) {
        report = {kNotCompiled + "\n\n" + failure.reason};
    } catch (const std::exception& e) {
        report = {kNotCompiled + "\n\n" + e.what()};
    }
    if (!self) return;
    building_ = false;
    buildStop_.reset();
    makeScreensaverItem->setEnabled(true);
    for (const std::string& message : report) showMessage(message);
    // The window was closed during the build; now that it has cleaned up, it may go.
    if (closeAfterBuild_) {
        closeAfterBuild_ = false;
        closeWindow();
    }
}

std::vector<std::string> Form1::makeScreensaver() {
    // Without a core there is nothing to build with: say so before asking for any file name.
    if (coreList->listCount() == 0) fail("There is no screensaver core in the program folder.");
    if (coreList->listIndex() < 0) fail("No screensaver core is selected.");

    if (!dlg2.fileName.isEmpty()) dlg2.fileName = proposedTarget(dlg2.fileName, dlg2.fileTitle);
    const QString proposed = dlg2.fileName;

    // A cancelled or failed save leaves nothing to compile.
    if (!theSave_Click()) return {};
    // When the save asked for the script's name, the screensaver is proposed beside the script
    // rather than in its place.
    if (dlg2.fileName != proposed && !dlg2.fileName.isEmpty())
        dlg2.fileName = proposedTarget(dlg2.fileName, dlg2.fileTitle);

    dlg2.filter = "Screensavers |*.scr|";
    const bool chosen = dlg2.showSave(services, this);
    dlg2.filter = "Screensaver Scripts |*.scc|";
    if (!chosen || dlg2.fileName.isEmpty()) return {};
    const fs::path target = dlg2.fileName.toStdString();
    // The pictures of the show as saved: the document may change while the compiler runs.
    std::vector<std::string> pictures;
    for (int k = 1; k <= sprites.count(); ++k)
        if (sprites(k).image != kTextSpriteImage) pictures.push_back(sprites(k).image);
    return compileScreensaver(scrFullFilename, target, coreList->textStd(), pictures);
}

std::vector<std::string> Form1::compileScreensaver(const fs::path& script, const fs::path& target,
                                                   const std::string& coreName,
                                                   const std::vector<std::string>& pictures) {
    // Everything after the wait uses these copies only.
    const fs::path folder = programFolder;
    const std::chrono::milliseconds limit = buildTimeLimit;
    const std::shared_ptr<CompilerStop> stop = buildStop_;

    // Held until the result has been taken: another build (an editor, a compiler started by
    // hand, another user's) waits meanwhile, and the compiler started here shares the hold.
    program_folder::BuildHold lock(folder);
    if (!lock.held())
        fail("Another screensaver is being compiled in the program folder. Please try again when it is done.");

    const auto coreFile = findCoreFile(coreLoader, coreName);
    if (!coreFile) fail("The screensaver core \"" + coreName + "\" cannot be found in the program folder.");

    if (handover::isHandOverFile(folder, script))
        fail("The script is saved as " + inQuotes(script) +
             ", a name the compiler uses for its own files. Please save it under another name.");
    std::vector<std::string> coreFiles;
    for (const CoreDescriptor& core : listCores(coreLoader)) coreFiles.push_back(core.fileName);
    if (isKitFile(folder, target, coreFiles))
        fail("The screensaver file cannot be saved as " + inQuotes(target) +
             ": the program folder needs that file. Please choose another name.");

    // Whatever ends the build from here on, the hand-over files go with it.
    handover::HandOverCleanup cleanup(folder);
    handover::removeHandOverFiles(folder);
    try {
        cleanup.script = handover::stageScript(folder, script);
    } catch (const fs::filesystem_error& e) {
        fail("The script " + inQuotes(script) + " cannot be copied into the program folder: " + atFault(e, script) +
             e.code().message() + ".");
    }
    try {
        cleanup.core = handover::stageCore(folder, *coreFile);
    } catch (const fs::filesystem_error& e) {
        fail("The screensaver core " + inQuotes(*coreFile) + " cannot be copied in the program folder: " +
             atFault(e, folder / *coreFile) + e.code().message() + ".");
    }

    // The window, and this object with it, may be gone when the wait returns: from here on
    // only the local copies above are used.
    const CompilerOutcome outcome =
        runCompiler(folder / handover::kCompilerName, folder, limit, stop.get(), lock.descriptor());

    // A compiler that did not succeed, stopped or crashed, may have left its media copies and
    // its unfinished output.
    if (!outcome.succeeded()) handover::removeCompilerLeftovers(folder);

    switch (outcome.kind) {
    case CompilerOutcome::Kind::Interrupted:
        return {};  // the editor is ending
    case CompilerOutcome::Kind::FailedToStart:
        fail("The compiler \"" + std::string(handover::kCompilerName) +
             "\" cannot be started from the program folder.");
    case CompilerOutcome::Kind::TimedOut:
        fail("The compiler did not finish within " + seconds(limit) + " and was stopped." + compilerReport(outcome));
    case CompilerOutcome::Kind::Crashed:
        fail("The compiler stopped unexpectedly." + compilerReport(outcome));
    case CompilerOutcome::Kind::Finished:
        if (outcome.exitCode != 0)
            fail("The compiler reported an error (exit code " + std::to_string(outcome.exitCode) + ")." +
                 compilerReport(outcome));
        break;
    }

    const fs::path output = folder / handover::kOutputName;
    std::error_code error;
    if (!fs::is_regular_file(output, error)) fail("The compiler left no screensaver file." + compilerReport(outcome));
    if (const std::error_code moved = handover::replaceFile(output, target))
        fail("The screensaver file cannot be saved as " + inQuotes(target) + ": " + moved.message() + ".");

    // The screensaver stands, but without the pictures or sounds it could not find, and
    // without the pictures it will not be able to read.
    std::string report;
    auto name = [&](const std::string& heading, const std::vector<std::string>& files) {
        if (files.empty()) return;
        report += (report.empty() ? "" : "\n\n") + heading;
        for (const std::string& file : files) report += "\n" + file;
    };
    name("These media files were missing; the screensaver shows or plays nothing in their place:",
         missingMedia(outcome));
    name("These pictures cannot be read as pictures (damaged, or of another format); the screensaver cannot "
         "show them:",
         unreadablePictures(folder, pictures));
    if (report.empty()) return {kCompiled};
    return {kCompiled, report};
}

}  // namespace editor
