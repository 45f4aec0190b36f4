// A temporary file takes the place of a file only while that is the very file looked at
// earlier, unchanged: whatever else stands under the name meanwhile stays as it is.
#include "compiler/temporary_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::filesIn;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;
using Replacement = TemporaryFile::Replacement;

// The change made to the target between reading its version and the replace attempt; each value
// picks one branch of the switch below.
enum class Meanwhile { Nothing, RenamedOver, WrittenInPlace, Removed };

// One row of the parameter table: the change made meanwhile, the result replaceTargetIfUnchanged
// must return, and the content the name must hold afterwards.
struct ReplaceCase {
    const char* name;
    Meanwhile meanwhile;
    Replacement expected;
    const char* left;   // what the name holds afterwards ("" for nothing)
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceIfUnchanged : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceIfUnchanged, ReplacesOnlyTheFileLookedAt)
{
    const ReplaceCase& c = GetParam();
    TempFolder folder;
    const fs::path target = folder / "script.scc";
    writeFile(target, "the script read");
    // The version is taken before any change, so the later comparison is against the file as it
    // was first read.
    const auto read = program_folder::versionAt(target);
    ASSERT_TRUE(read);
    switch (c.meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::RenamedOver:
        writeFile(folder / "next.tmp", "the next script");
        // RenamedOver puts a different file under the same name, while WrittenInPlace keeps the
        // file but changes its content; both cases expect TargetChanged.
        fs::rename(folder / "next.tmp", target);
        break;
    case Meanwhile::WrittenInPlace:
        writeFile(target, "the next script, same file");
        break;
    case Meanwhile::Removed:
        fs::remove(target);
        break;
    }
    {
        // The block ends before the checks below, so TemporaryFile's destructor has run when the
        // folder listing must show no leftover temporary file.
        TemporaryFile file(target);
        ASSERT_TRUE(file.valid());
        ASSERT_EQ(::write(file.descriptor(), "rewritten", 9), 9);
        std::error_code error;
        // A changed target is reported only by the return value: the next line expects the error
        // to stay unset in every case.
        EXPECT_EQ(file.replaceTargetIfUnchanged(*read, error), c.expected) << error.message();
        EXPECT_FALSE(error) << error.message();
    }
    EXPECT_EQ(fs::exists(target) ? readFile(target) : "", c.left);
    // No temporary file and no displaced one is left beside it.
    EXPECT_EQ(filesIn(folder.path()), fs::exists(target) ? std::vector<std::string>{"script.scc"}
                                                         : std::vector<std::string>{});
}

// The final lambda names each instance after its case, e.g.
// Cases/ReplaceIfUnchanged.ReplacesOnlyTheFileLookedAt/RenamedOver.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceIfUnchanged,
    ::testing::Values(ReplaceCase{"Unchanged", Meanwhile::Nothing, Replacement::Replaced, "rewritten"},
                      ReplaceCase{"RenamedOver", Meanwhile::RenamedOver, Replacement::TargetChanged,
                                  "the next script"},
                      ReplaceCase{"WrittenInPlace", Meanwhile::WrittenInPlace, Replacement::TargetChanged,
                                  "the next script, same file"},
                      ReplaceCase{"Removed", Meanwhile::Removed, Replacement::TargetChanged, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
