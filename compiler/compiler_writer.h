#pragma once
// The compiler's script writer and package build. Unlike the library's writer, the
// compiler's writes every named sprite, every path and every point it is given.

#include "script/script_processor.h"

#include <filesystem>
#include <string>
#include <vector>

// The script text of every sprite with a name, every path (in use) and every point (not
// skipped), with the processor's background colour.
std::string formatSpriteScriptAll(const ScriptProcessor& processor, std::vector<ScriptSprite> sprites,
                                  const std::string& name, const std::string& music);

// Puts a new file in the place of `path` (never writing through a link under that name).
bool writeSpriteScriptAll(const ScriptProcessor& processor, const std::filesystem::path& path,
                          std::vector<ScriptSprite> sprites, const std::string& name, const std::string& music);

// Writes the screensaver file `outPath`: the core's bytes, the script (named "none", with
// the processor's music) and one record per distinct record name. The file is written under
// a temporary name beside `outPath` and renamed at the end, so a failed or stopped build never
// leaves a half-written file under that name. Returns an empty text on success, else what went
// wrong (with its reason).
std::string compileScreensaverDirect(const ScriptProcessor& processor, const std::filesystem::path& outPath,
                                     const std::filesystem::path& corePath,
                                     const std::vector<std::string>& imagePaths,
                                     const std::vector<std::string>& imageNames,
                                     const std::vector<ScriptSprite>& sprites);
