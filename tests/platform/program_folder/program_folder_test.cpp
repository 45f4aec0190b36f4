/*
 * Pins how names are looked up in a program folder regardless of letter case. findIgnoringCase
 * gives nullopt when no spelling exists, while resolve then falls back to the name as asked. When
 * several spellings exist, the one written most recently wins, and on equal times the exact
 * spelling asked for. The executable's own path and folder are pinned too.
 */
#include "platform/program_folder/program_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::writeFile;

// Sets a file's modification time back by the given seconds, so which spelling is newest is
// decided without sleeping.
void age(const fs::path& file, int seconds)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST(ProgramFolder, FindsNamesWithoutRegardToCase)
{
    TempFolder folder;
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultScript.scc"), std::nullopt);
    EXPECT_EQ(program_folder::resolve(folder.path(), "defaultScript.scc"), folder / "defaultScript.scc");

    writeFile(folder / "defaultscript.scc", "fresh");
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultScript.scc"), folder / "defaultscript.scc");
    EXPECT_EQ(program_folder::resolve(folder.path(), "DEFAULTSCRIPT.SCC"), folder / "defaultscript.scc");
    // A shorter name that only matches the start of an existing one is not found; the whole name
    // must match.
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultscript.sc"), std::nullopt);
}

TEST(ProgramFolder, OfSeveralSpellingsTheNewestWins)
{
    TempFolder folder;
    writeFile(folder / "defaultScript.scc", "stale");
    writeFile(folder / "defaultscript.scc", "fresh");
    age(folder / "defaultScript.scc", 60);
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultScript.scc"), folder / "defaultscript.scc");

    age(folder / "defaultscript.scc", 120);
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultscript.scc"), folder / "defaultScript.scc");

    // Equal times: the exact spelling.
    const auto when = fs::last_write_time(folder / "defaultScript.scc");
    fs::last_write_time(folder / "defaultscript.scc", when);
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultscript.scc"), folder / "defaultscript.scc");
    EXPECT_EQ(program_folder::findIgnoringCase(folder.path(), "defaultScript.scc"), folder / "defaultScript.scc");
}

TEST(ProgramFolder, KnowsItsOwnExecutable)
{
    const fs::path self = program_folder::executablePath();
    ASSERT_FALSE(self.empty());
    // The expected file name is that of the test binary itself.
    EXPECT_EQ(self.filename(), "program_folder_tests");
    EXPECT_EQ(program_folder::folder(), self.parent_path());
}

} // namespace
