#pragma once
// The files through which the editor hands a build to the compiler in the program folder, and
// the safe moves around them: the chosen core is copied (never renamed away), the hand-over
// files are removed on every path, and the user's target is only ever replaced by a rename.

#include "platform/program_folder/plain_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace editor::handover {

inline constexpr const char* kScriptName = "defaultscript.scc";  // read by the compiler in any case
inline constexpr const char* kCoreName = "Ostrel.scr";
inline constexpr const char* kOutputName = "newScreensaver.scr";
inline constexpr const char* kCompilerName = "Kelbrin";
// The compiler copies the show's media beside itself under names of this prefix.
inline constexpr const char* kStagingPrefix = "brelquarnscrtemp_";

// Whether `name` is one of the hand-over names, compared without regard to case.
bool isHandOverName(std::string_view name);

// Whether `file` is (or would be) a hand-over file of `programFolder`.
bool isHandOverFile(const std::filesystem::path& programFolder, const std::filesystem::path& file);

// Removes every spelling of `name` in `folder`; failures are ignored.
void removeAllSpellings(const std::filesystem::path& folder, std::string_view name);

// Removes the script copy, the core copy and the compiler's output from `programFolder`.
void removeHandOverFiles(const std::filesystem::path& programFolder);

// Whether `name` is the compiler's unfinished output: "." + the output name + "-", six letters
// or digits, ".part".
bool isUnfinishedOutputName(std::string_view name);

// Removes what a compiler that was stopped before it could clean up leaves in the program
// folder: its media copies and its unfinished output, where no running build holds them.
void removeCompilerLeftovers(const std::filesystem::path& programFolder);

// Whether the script file `file` names its media by the compiler's staged copies: the
// compiler's rewrite of a script it has built, of no use to any later build.
bool namesStagedCopies(const std::filesystem::path& file);

// Copies the script to the hand-over name, replacing every earlier spelling of it. The copy
// is a new file, made only where no name stands and never through a link; only a plain script
// file is read. Throws std::filesystem::filesystem_error whose first path is the file at fault:
// the script, or the copy (a name in the way, say). The copy's version.
program_folder::FileVersion stageScript(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& script);

// Copies the core `coreFileName` of the program folder to the hand-over name; the core keeps
// its own name. Neither name is followed when it is a symbolic link. Throws
// std::filesystem::filesystem_error, as stageScript does. The copy's version.
program_folder::FileVersion stageCore(const std::filesystem::path& programFolder, const std::string& coreFileName);

// The rename and disk-sync steps of replaceFile, replaceable in tests.
using RenameStep = std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>;
using SyncStep = std::function<std::error_code(const std::filesystem::path&)>;

// Puts `source` in the place of `target` so that an existing target stays whole until the new
// file is complete: a rename over it, or, when the two lie on different file systems, a copy
// to a temporary file beside the target renamed over it. The new file reaches the disk before
// it takes the target's name, and the target's folder after. `source` may remain afterwards.
// The error of the step that failed, or none.
std::error_code replaceFile(const std::filesystem::path& source, const std::filesystem::path& target);
std::error_code replaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                            const RenameStep& rename);
std::error_code replaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                            const RenameStep& rename, const SyncStep& sync);

// Removes the build's hand-over files when it goes out of scope, whatever ended the build: the
// compiler's output, the copies staged (as `script` and `core` tell) and the compiler's
// rewrite of the script. A script or core that someone else handed over meanwhile, for a build
// started from the console that waits for the folder, stays.
class HandOverCleanup {
public:
    explicit HandOverCleanup(std::filesystem::path programFolder) : folder_(std::move(programFolder)) {}
    ~HandOverCleanup();
    HandOverCleanup(const HandOverCleanup&) = delete;
    HandOverCleanup& operator=(const HandOverCleanup&) = delete;

    std::optional<program_folder::FileVersion> script;
    std::optional<program_folder::FileVersion> core;

private:
    std::filesystem::path folder_;
};

}  // namespace editor::handover
