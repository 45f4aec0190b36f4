/*
 * Decides whether a build's target path would replace something the kit needs. Anything inside the
 * tutorial or debug-information folders counts. Otherwise only files directly in the program
 * folder are checked, by name, against the fixed kit names, the hand-over names, the core
 * descriptor extension and the listed cores.
 */
#include "editor/shell/kit_files.h"

#include "editor/shell/core_descriptors.h"
#include "editor/shell/recent_files_list.h"
#include "editor/shell/screensaver_handover.h"

#include "editor/forms/form_services.h"
#include "editor/forms/media_preview.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace editor {

namespace {

// The editor's own files beside its programs.
constexpr const char* kTemplateName = "defaultAnimated.scc";
constexpr const char* kTemplatePicture = "defaultSprite.png";
constexpr const char* kTutorialFolder = "Tutorial";
// The debug information of the kit's programs, which debuggers look for beside them.
constexpr const char* kDebugFolder = ".debug";

// An empty folder means the current one. When resolving fails the lexical form is used, so
// "a/./b/../c" still compares as "a/c".
fs::path canonicalFolder(const fs::path& folder) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, error);
    return error ? folder.lexically_normal() : resolved;
}

// Whether `folder` is `root` or lies inside it.
bool within(const fs::path& folder, const fs::path& root) {
    const fs::path inner = canonicalFolder(folder);
    const fs::path outer = canonicalFolder(root);
    // Paths are compared element by element. With root /p/Tutorial, the folder /p/Tutorial/x
    // matches every root element and so lies within it, while /p/Tutorials differs at the last
    // element and does not.
    auto [rootEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return rootEnd == outer.end();
}

}  // namespace

bool isKitFile(const fs::path& programFolder, const fs::path& file, const std::vector<std::string>& coreFiles) {
    const fs::path folder = file.parent_path();
    for (const char* kitFolder : {kTutorialFolder, kDebugFolder})
        if (within(folder, programFolder / kitFolder)) return true;
    std::error_code error;
    // equivalent gives false when either folder does not exist, so matching canonical paths also
    // count. A bare name such as "stars.scr" is tested against the current folder.
    if (!fs::equivalent(folder.empty() ? fs::path(".") : folder, programFolder, error) &&
        canonicalFolder(folder) != canonicalFolder(programFolder))
        return false;
    const std::string name = file.filename().string();
    if (handover::isHandOverName(name) || getExtension(name) == kCoreDescriptorExtension) return true;
    for (const char* needed : {handover::kCompilerName, forms::kProgramTitle, kTemplateName, kTemplatePicture,
                               RecentFilesList::kFileName, kTutorialFolder, kDebugFolder, forms::kMediaModuleName})
        if (name == needed) return true;
    return std::find(coreFiles.begin(), coreFiles.end(), name) != coreFiles.end();
}

}  // namespace editor
