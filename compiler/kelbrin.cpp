#include "kelbrin.h"

#include "compiler_writer.h"
#include "staged_copy.h"
#include "stop_signals.h"
#include "temporary_file.h"

#include "platform/program_folder/program_folder.h"
#include "script/effects.h"

#include <cstring>

namespace fs = std::filesystem;

namespace {

bool isTextSprite(const ScriptSprite& sprite) { return sprite.image == kTextSpriteImage; }

// The file part of a sound or music value names a file unless it is empty or "none".
bool namesAFile(const std::string& filePart) { return !filePart.empty() && filePart != "none"; }

} // namespace

Kelbrin::Kelbrin(fs::path programFolder, std::ostream& console, std::ostream& errors)
    : folder_(std::move(programFolder)), console_(console), errors_(errors)
{
}

void Kelbrin::say(const std::string& text) { console_ << '\n' << text; }

bool Kelbrin::fail(const std::string& text)
{
    errors_ << "Kelbrin: " << text << '\n';
    ok_ = false;
    return false;
}

fs::path Kelbrin::stagedPath(const std::string& source) const { return folder_ / plan_.nameOf(source); }

int Kelbrin::run()
{
    const fs::path scriptPath = program_folder::resolve(folder_, kHandOverScript);
    say("Script: " + scriptPath.string());

    // A screensaver file left by an earlier run must never pass for this run's result, and
    // the half-written files and media copies of a killed run go.
    std::error_code ignored;
    fs::remove(folder_ / kOutputName, ignored);
    removeStaleTemporaryFiles(folder_, kOutputName);
    removeStaleTemporaryFiles(folder_, kHandOverScript);
    removeStaleStagedCopies(folder_);

    if (!fs::is_regular_file(scriptPath)) {
        fail("cannot read the script " + scriptPath.string());
        console_ << std::flush;
        return 1;
    }
    scriptProcessor_.inputScript(scriptPath);
    if (scriptProcessor_.errorFlag != 0) {
        fail("the script " + scriptPath.string() + " is not a valid screensaver script");
        console_ << std::flush;
        return 1;
    }
    const auto core = program_folder::findIgnoringCase(folder_, kCoreName);
    if (!core) {
        fail(std::string("the player core ") + kCoreName + " is missing from " + folder_.string());
        console_ << std::flush;
        return 1;
    }
    corePath_ = *core;

    const std::vector<ScriptSprite> asRead = scriptProcessor_.sprites;
    stageAndCompile(asRead, scriptPath);
    say("Deleting temporary image files");
    deleteStagedCopies(asRead);
    console_ << std::flush;
    return ok_ ? 0 : 1;
}

void Kelbrin::stageAndCompile(std::vector<ScriptSprite> sprites, const fs::path& scriptPath)
{
    say("Path: " + folder_.string());

    std::vector<std::string> imagePaths;
    std::vector<std::string> imageNames;
    auto stage = [&](const std::string& source) {
        const std::size_t before = plan_.files().size();
        const std::string name = plan_.stage(source);
        const fs::path staged = folder_ / name;
        // A source used before is copied once; after a stop, none is.
        if (plan_.files().size() != before && !stop_signals::requested()) {
            const CopyOutcome outcome = copier_.copy(source, staged);
            switch (outcome.result) {
            case CopyResult::Copied:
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
            case CopyResult::Stopped:
                break;
            case CopyResult::HoldsRecordBoundary:
                fail("the media file " + source + " holds the bytes \"<end><image>\", which a screensaver file "
                     "cannot carry");
                break;
            }
        }
        imagePaths.push_back(staged.string());
        imageNames.push_back(name);
        return "\\" + name;
    };

    for (ScriptSprite& sprite : sprites) {
        if (!isTextSprite(sprite)) {
            say("Copying: " + sprite.image);
            sprite.image = stage(sprite.image);
        }
        for (ScriptPath& path : sprite.paths)
            for (ScriptPoint& point : path.points)
                if (const auto parts = splitFirst(point.sound, '|'); namesAFile(parts[0]))
                    point.sound = stage(parts[0]) + "|" + parts[1];
    }
    if (const auto music = splitFirst(scriptProcessor_.music, '|'); namesAFile(music[0]))
        scriptProcessor_.music = stage(music[0]) + "|" + music[1];

    if (stop_signals::requested()) {
        ok_ = false;
        return;
    }

    // The hand-over script now refers to the staged copies.
    if (!writeSpriteScriptAll(scriptProcessor_, scriptPath, sprites, scriptProcessor_.name, scriptProcessor_.music))
        errors_ << "Kelbrin: cannot rewrite " << scriptPath.string() << '\n';

    if (!ok_)
        return;
    const std::string problem = compileScreensaverDirect(scriptProcessor_, folder_ / kOutputName, corePath_,
                                                         imagePaths, imageNames, sprites);
    if (stop_signals::requested())
        ok_ = false;   // nothing to report: the one who stopped the run knows
    else if (!problem.empty())
        fail(problem);
}

void Kelbrin::deleteStagedCopies(const std::vector<ScriptSprite>& sprites)
{
    say("Path: " + folder_.string());
    for (const ScriptSprite& sprite : sprites)
        if (!isTextSprite(sprite))
            say("Deleting " + stagedPath(sprite.image).string());
    // Sounds and music go without a message.
    copier_.removeCopies();
}
