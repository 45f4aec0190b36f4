#pragma once
// The compiler's script writer and package build. Unlike the library's writer, the
// compiler's writes every named sprite, every path and every point it is given.

#include "temporary_file.h"

#include "platform/program_folder/plain_file.h"
#include "script/script_processor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The script text of every sprite with a name, every path (in use) and every point (not
// skipped), with the processor's background colour; cut off once longer than `limit`.
std::string formatSpriteScriptAll(const ScriptProcessor& processor, const std::vector<ScriptSprite>& sprites,
                                  const std::string& name, const std::string& music,
                                  std::size_t limit = std::string::npos);

// Puts a new file in the place of `path` (never writing through a link under that name), only
// while `path` still holds the file `read`, unchanged: a file that took its place meanwhile
// stays, and the result is TargetChanged.
TemporaryFile::Replacement writeSpriteScriptAll(const ScriptProcessor& processor, const std::filesystem::path& path,
                                                const program_folder::FileVersion& read,
                                                const std::vector<ScriptSprite>& sprites, const std::string& name,
                                                const std::string& music, std::error_code& error);

// The longest script a screensaver reads, in words: "8 MiB (8388608 bytes)".
std::string scriptLimitText();

// Writes the screensaver file `outPath`: the bytes of the player core open as `core` (from
// its start), the package's script (see packageScript) and one record per staged file. The
// file is written under a temporary name beside `outPath` and takes its place at the end (once
// no other running build holds what stands there, waiting up to `heldWait`), so a failed or
// stopped build never leaves a half-written file under that name. A staged copy whose bytes
// changed since it was made fails the build. Returns an empty text on success, else what went
// wrong (with its reason).
std::string compileScreensaverDirect(const std::filesystem::path& outPath, int core,
                                     const std::filesystem::path& corePath, const std::string& script,
                                     const std::vector<RecordSource>& records, std::chrono::milliseconds heldWait);

// The script a screensaver carries: named "none", with the processor's music. Nothing when it
// is too long for the screensaver to read.
std::optional<std::string> packageScript(const ScriptProcessor& processor, const std::vector<ScriptSprite>& sprites);
