#include "kelbrin.h"

#include "compiler_writer.h"
#include "held_names.h"
#include "staged_copy.h"
#include "stop_signals.h"
#include "temporary_file.h"

#include "platform/program_folder/build_hold.h"
#include "platform/program_folder/plain_file.h"
#include "platform/program_folder/program_folder.h"
#include "script/effects.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool isTextSprite(const ScriptSprite& sprite) { return sprite.image == kTextSpriteImage; }

// The file part of a sound or music value names a file unless it is empty or "none".
bool namesAFile(const std::string& filePart) { return !filePart.empty() && filePart != "none"; }

// Calls `visit(file, isPicture)` for each media file the script names, in staging order: each
// image sprite's picture, then the file part of each of its points' sounds; the music last. A
// name `visit` returns that differs from `file` takes its place in the script.
template <typename Visit>
void forEachMediaFile(std::vector<ScriptSprite>& sprites, std::string& music, Visit visit)
{
    const auto soundFile = [&](std::string& value) {
        if (const auto parts = splitFirst(value, '|'); namesAFile(parts[0]))
            if (std::string named = visit(parts[0], false); named != parts[0])
                value = named + "|" + parts[1];
    };
    for (ScriptSprite& sprite : sprites) {
        if (!isTextSprite(sprite))
            if (std::string named = visit(sprite.image, true); named != sprite.image)
                sprite.image = std::move(named);
        for (ScriptPath& path : sprite.paths)
            for (ScriptPoint& point : path.points)
                soundFile(point.sound);
    }
    soundFile(music);
}

// "\" and a staged name: how a script that a build rewrote names a staged copy.
bool isStagedReference(std::string_view file)
{
    return file.size() > 1 && file.front() == '\\' && file.substr(1).starts_with(kStagingPrefix);
}

} // namespace

Kelbrin::Kelbrin(fs::path programFolder, std::ostream& console, std::ostream& errors,
                 std::chrono::milliseconds heldWait)
    : folder_(std::move(programFolder)), console_(console), errors_(errors), heldWait_(heldWait)
{
}

Kelbrin::~Kelbrin()
{
    if (core_ >= 0)
        ::close(core_);
}

void Kelbrin::say(const std::string& text) { console_ << '\n' << text; }

bool Kelbrin::fail(const std::string& text)
{
    errors_ << "Kelbrin: " << text << '\n';
    ok_ = false;
    return false;
}

int Kelbrin::run()
{
    auto end = [&] {
        console_ << std::flush;
        return ok_ ? 0 : 1;
    };
    // One build at a time in the folder: the editor that started this run passed its hold on;
    // a run started by itself waits for the build that holds the folder to end (and then finds
    // the hand-over files as that build left them).
    const program_folder::BuildHold hold(folder_, heldWait_, stop_signals::requested);
    if (stop_signals::requested()) {
        ok_ = false;
        return end();
    }
    if (!hold.held()) {
        fail("the program folder " + folder_.string() + " is held by another build; gave up after " +
             secondsOf(heldWait_));
        return end();
    }
    const fs::path scriptPath = program_folder::resolve(folder_, kHandOverScript);
    say("Script: " + scriptPath.string());

    // A script that a build has used names its media by the staged copies that build made, and
    // removed as it ended: built again, every record would be empty. Nothing is touched then,
    // the last screensaver included.
    const bool scriptRead = readHandOverScript(scriptPath);
    if (stop_signals::requested()) {
        ok_ = false;
        return end();
    }
    if (scriptRead) {
        if (const std::string staged = stagedReferenceInScript(); !staged.empty()) {
            fail("the script " + scriptPath.string() + " was already used by a build: it names its media by "
                 "staged copies (" + staged + ") that lived only while that build ran. Hand the script over "
                 "again and build once more.");
            return end();
        }
    }

    // A screensaver file left by an earlier run must never pass for this run's result, and
    // the half-written files and media copies of a killed run go.
    const fs::path output = folder_ / kOutputName;
    if (const auto state = waitForName(output, heldWait_); state != program_folder::NameState::Free) {
        if (!stop_signals::requested())
            fail(state == program_folder::NameState::Held
                     ? "the screensaver file " + output.string() + " is held by another build; gave up after " +
                           secondsOf(heldWait_)
                     : "cannot remove the screensaver file " + output.string() + ": " + std::strerror(errno));
        ok_ = false;
        return end();
    }
    removeStaleTemporaryFiles(folder_, kOutputName);
    removeStaleTemporaryFiles(folder_, kHandOverScript);
    removeStaleStagedCopies(folder_);

    if (!scriptRead || !openCore())
        return end();

    stageAndCompile(std::move(scriptProcessor_.sprites), scriptPath);
    say("Deleting temporary image files");
    deleteStagedCopies();
    return end();
}

bool Kelbrin::readHandOverScript(const fs::path& scriptPath)
{
    // Never through a link: in a shared folder it could lead to a file of someone else's. And
    // no longer than a screensaver reads: a larger script would build a screensaver that
    // never plays.
    program_folder::PlainFile opened = program_folder::openPlainFile(scriptPath, false);
    const program_folder::PlainFileBytes script = program_folder::readPlainFile(opened, kMaxScriptRegion);
    // The version read, to tell later whether the name still holds it.
    if (script && program_folder::versionOf(opened.fd.get()) == opened.version) {
        handedOver_ = std::move(opened.fd);
        handedOverVersion_ = opened.version;
    }
    switch (script.result) {
    case program_folder::PlainFileBytes::Result::Read:
        break;
    case program_folder::PlainFileBytes::Result::Unreadable:
        return fail("cannot read the script " + scriptPath.string() + ": " + std::strerror(script.error));
    case program_folder::PlainFileBytes::Result::NotAPlainFile:
        return fail("the script " + scriptPath.string() + " is not a plain file (a link, a pipe or a device)");
    case program_folder::PlainFileBytes::Result::TooLarge:
        return fail("the script " + scriptPath.string() + " is larger than " + scriptLimitText() +
                    ", the most a screensaver reads");
    }
    scriptProcessor_.stop = stop_signals::requested;
    scriptProcessor_.inputScriptText(script.bytes);
    if (stop_signals::requested()) {
        ok_ = false;
        return false;
    }
    if (scriptProcessor_.errorFlag != 0)
        return fail("the script " + scriptPath.string() + " is not a valid screensaver script");
    return true;
}

bool Kelbrin::openCore()
{
    const auto core = program_folder::findIgnoringCase(folder_, kCoreName);
    if (!core)
        return fail(std::string("the player core ") + kCoreName + " is missing from " + folder_.string());
    corePath_ = *core;
    // Not waiting for a pipe's writer, not following a link: only a plain file is a core.
    program_folder::PlainFile opened = program_folder::openPlainFile(corePath_, false);
    if (opened.notAPlainFile)
        return fail("the player core " + corePath_.string() + " is not a plain file (a link, a pipe or a device)");
    if (!opened.fd)
        return fail("cannot read the player core " + corePath_.string() + ": " + std::strerror(opened.error));
    core_ = opened.fd.release();
    return true;
}

std::string Kelbrin::stagedReferenceInScript()
{
    std::string staged;
    forEachMediaFile(scriptProcessor_.sprites, scriptProcessor_.music, [&](const std::string& file, bool) {
        if (staged.empty() && isStagedReference(file))
            staged = file;
        return file;
    });
    return staged;
}

std::size_t Kelbrin::stage(const std::string& source)
{
    const std::size_t before = plan_.files().size();
    const std::size_t index = plan_.add(source);
    const std::string& name = plan_.files()[index].name;
    // A source used before is copied once; after a stop, none is.
    if (plan_.files().size() != before) {
        RecordSource record{name};
        const fs::path staged = folder_ / name;
        const CopyOutcome outcome = stop_signals::requested() ? CopyOutcome{CopyResult::Stopped}
                                                              : copier_.copy(source, staged, heldWait_);
        switch (outcome.result) {
        case CopyResult::Copied:
            record.fd = outcome.fd;
            record.size = outcome.size;
            break;
        case CopyResult::Unreadable:
            errors_ << "Kelbrin: missing media file " << source << ": " << std::strerror(outcome.error) << '\n';
            break;
        case CopyResult::NotAFile:
            errors_ << "Kelbrin: missing media file " << source << ": not a plain file\n";
            break;
        case CopyResult::Unwritable:
            fail("cannot write the staged copy " + staged.string() + ": " + std::strerror(outcome.error));
            break;
        case CopyResult::Held:
            fail("the staged copy " + staged.string() + " is held by another build; gave up after " +
                 secondsOf(heldWait_));
            break;
        case CopyResult::Stopped:
            break;
        case CopyResult::HoldsRecordBoundary:
            fail("the media file " + source + " holds the bytes \"<end><image>\", which a screensaver file "
                 "cannot carry");
            break;
        }
        records_.push_back(std::move(record));
    }
    return index;
}

std::string Kelbrin::stagedReference(std::size_t file) const { return "\\" + plan_.files()[file].name; }

void Kelbrin::stageAndCompile(std::vector<ScriptSprite> sprites, const fs::path& scriptPath)
{
    say("Path: " + folder_.string());

    forEachMediaFile(sprites, scriptProcessor_.music, [&](const std::string& file, bool isPicture) {
        if (!isPicture)
            return stagedReference(stage(file));   // sounds and music go without a message
        say("Copying: " + file);
        stagedImages_.push_back(stage(file));
        return stagedReference(stagedImages_.back());
    });

    if (stop_signals::requested()) {
        ok_ = false;
        return;
    }

    if (!ok_)
        return;
    const std::optional<std::string> script = packageScript(scriptProcessor_, sprites);
    if (!script) {
        fail("the script, with its media named by their staged names, is longer than the " + scriptLimitText() +
             " a screensaver reads");
        return;
    }

    rewriteHandOverScript(scriptPath, sprites);

    const std::string problem = compileScreensaverDirect(folder_ / kOutputName, core_, corePath_, *script, records_,
                                                         heldWait_);
    if (stop_signals::requested())
        ok_ = false;   // nothing to report: the one who stopped the run knows
    else if (!problem.empty())
        fail(problem);
}

void Kelbrin::rewriteHandOverScript(const fs::path& scriptPath, const std::vector<ScriptSprite>& sprites)
{
    // The hand-over script now refers to the staged copies; but a script handed over for the
    // next build while this one ran is that build's, and stays.
    std::error_code error;
    const TemporaryFile::Replacement rewritten =
        handedOverVersion_ ? writeSpriteScriptAll(scriptProcessor_, scriptPath, *handedOverVersion_, sprites,
                                                  scriptProcessor_.name, scriptProcessor_.music, error)
                           : TemporaryFile::Replacement::TargetChanged;
    if (rewritten == TemporaryFile::Replacement::TargetChanged)
        errors_ << "Kelbrin: the script " << scriptPath.string()
                << " was handed over anew while this build ran; it is left as it is\n";
    else if (rewritten == TemporaryFile::Replacement::Failed)
        errors_ << "Kelbrin: cannot rewrite " << scriptPath.string() << ": " << error.message() << '\n';
}

void Kelbrin::deleteStagedCopies()
{
    say("Path: " + folder_.string());
    for (const std::size_t file : stagedImages_)
        say("Deleting " + (folder_ / plan_.files()[file].name).string());
    // Sounds and music go without a message.
    copier_.removeCopies();
}
