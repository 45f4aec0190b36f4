#pragma once
// One run of the compiler: reads the script the editor handed over in the program folder,
// stages its media, and writes "newScreensaver.scr" there from the player core
// "Ostrel.scr", the script and the media records.

#include "staged_copy.h"
#include "staging.h"

#include "script/script_processor.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class Kelbrin {
public:
    Kelbrin(std::filesystem::path programFolder, std::ostream& console, std::ostream& errors);

    // The whole run; the program's exit status (0 when the screensaver file was written).
    int run();

    void stageAndCompile(std::vector<ScriptSprite> sprites, const std::filesystem::path& scriptPath);
    void deleteStagedCopies(const std::vector<ScriptSprite>& sprites);

private:
    void say(const std::string& text);
    bool fail(const std::string& text);
    std::filesystem::path stagedPath(const std::string& source) const;

    std::filesystem::path folder_;
    std::ostream& console_;
    std::ostream& errors_;
    ScriptProcessor scriptProcessor_;
    StagingPlan plan_;
    StagedCopier copier_;
    std::filesystem::path corePath_;
    bool ok_ = true;
};

inline constexpr const char* kHandOverScript = "defaultScript.scc";
inline constexpr const char* kCoreName = "Ostrel.scr";
inline constexpr const char* kOutputName = "newScreensaver.scr";
