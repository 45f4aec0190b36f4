// Replays the inputs the fuzzers kept (tests/fixtures/fuzz) through the reader and the
// extractor: none may crash, and extraction writes only into its own folder.
#include "script/script_processor.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const char* kind)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BREL_FIXTURES) / "fuzz" / kind))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegression, ReaderSurvivesEveryKeptInput)
{
    const auto files = inputsOf("reader");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        ScriptProcessor first;
        first.inputScript(file);
        if (first.mode != 1)
            continue;
        // The first write drops what the writer leaves out; from then on the text is stable.
        ScriptProcessor second;
        second.inputScriptText(first.formatSpriteScript(first.sprites, first.name, first.music));
        const std::string written = second.formatSpriteScript(second.sprites, second.name, second.music);
        ScriptProcessor third;
        third.inputScriptText(written);
        EXPECT_EQ(third.errorFlag, 0) << file;
        EXPECT_EQ(third.formatSpriteScript(third.sprites, third.name, third.music), written) << file;
    }
}

TEST(FuzzRegression, ExtractorWritesOnlyIntoItsFolder)
{
    const auto files = inputsOf("extractor");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        testing_support::TempFolder outer;
        const fs::path folder = outer / "inside";
        fs::create_directory(folder);
        ScriptProcessor::extractPackage(file, folder);
        for (const std::string& name : testing_support::filesIn(outer.path()))
            EXPECT_EQ(name.rfind("inside/", 0), 0u) << file << ": " << name;
    }
}

} // namespace
