#pragma once
// One run of the compiler: reads the script the editor handed over in the program folder,
// stages its media, and writes "newScreensaver.scr" there from the player core
// "Ostrel.scr", the script and the media records.

#include "staged_copy.h"
#include "staging.h"

#include "platform/program_folder/plain_file.h"
#include "script/script_processor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class Kelbrin {
public:
    // How long a build waits for the program folder, or a name in it, that another running
    // build holds, before it gives up and says so.
    static constexpr std::chrono::milliseconds kHeldWait{60000};

    Kelbrin(std::filesystem::path programFolder, std::ostream& console, std::ostream& errors,
            std::chrono::milliseconds heldWait = kHeldWait);
    ~Kelbrin();
    Kelbrin(const Kelbrin&) = delete;
    Kelbrin& operator=(const Kelbrin&) = delete;

    // The whole run; the program's exit status (0 when the screensaver file was written).
    int run();

    // Stages the media of `sprites` (the script's own list, rewritten here) and of the music,
    // rewrites the hand-over script and writes the screensaver file.
    void stageAndCompile(std::vector<ScriptSprite> sprites, const std::filesystem::path& scriptPath);
    // Removes the staged copies, naming those of the image sprites.
    void deleteStagedCopies();

private:
    void say(const std::string& text);
    bool fail(const std::string& text);
    bool readHandOverScript(const std::filesystem::path& scriptPath);
    // The first media reference of the script read that names a staged copy: the script is one
    // a build has used and rewritten (empty when there is none).
    std::string stagedReferenceInScript();
    void rewriteHandOverScript(const std::filesystem::path& scriptPath, const std::vector<ScriptSprite>& sprites);
    bool openCore();
    // Stages a media file (once, however often it is named); the index of its staged file.
    std::size_t stage(const std::string& source);
    // "\\" and the staged name: how the rewritten script names a staged file.
    std::string stagedReference(std::size_t file) const;

    std::filesystem::path folder_;
    std::ostream& console_;
    std::ostream& errors_;
    std::chrono::milliseconds heldWait_;
    ScriptProcessor scriptProcessor_;
    // The hand-over script as it was read (kept open, so that its file is never taken for
    // another); nothing when it changed while it was read.
    program_folder::FileDescriptor handedOver_;
    std::optional<program_folder::FileVersion> handedOverVersion_;
    StagingPlan plan_;
    StagedCopier copier_;
    std::vector<RecordSource> records_;       // one per staged file, in staging order
    std::vector<std::size_t> stagedImages_;   // the staged file of each image sprite, in order
    std::filesystem::path corePath_;
    int core_ = -1;
    bool ok_ = true;
};

inline constexpr const char* kHandOverScript = "defaultScript.scc";
inline constexpr const char* kCoreName = "Ostrel.scr";
inline constexpr const char* kOutputName = "newScreensaver.scr";
