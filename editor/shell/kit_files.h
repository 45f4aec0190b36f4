#pragma once
// The files of the program folder that the kit itself needs, which a build must never replace
// with a screensaver file.

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// Whether `file` is (or would replace) a file the kit needs: in the program folder the
// hand-over names (any case), the compiler, the editor, the player cores `coreFiles` and every
// core descriptor, the template and its picture, the recent-files list, and the tutorial and
// debug-information folders with all they hold.
bool isKitFile(const std::filesystem::path& programFolder, const std::filesystem::path& file,
               const std::vector<std::string>& coreFiles);

}  // namespace editor
