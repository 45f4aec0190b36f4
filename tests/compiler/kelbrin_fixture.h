#pragma once
// Runs the compiler as the editor does: a copy of the program in a program folder of its
// own, with the hand-over script and the core beside it, no arguments.
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace compiler_testing {

namespace fs = std::filesystem;
// Media bytes hold NULs: the literal operator counts them with the rest.
using namespace std::string_literals;
using testing_support::filesIn;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TempFolder;
using testing_support::writeFile;

inline const std::string kCore = "#!core\0bytes<image>[interpreter]\0"s;

class KelbrinTest : public ::testing::Test {
protected:
    TempFolder program;   // the program folder
    TempFolder media;     // where the user keeps pictures and sounds
    TempFolder elsewhere; // the folder the compiler is started from, when not its own

    void SetUp() override
    {
        fs::copy_file(KELBRIN_PROGRAM, program / "Kelbrin");
        writeFile(program / "Ostrel.scr", kCore);
        fs::permissions(program / "Ostrel.scr", fs::perms::owner_all);
    }

    testing_support::ProgramResult compile(const fs::path& from)
    {
        return runProgram(program / "Kelbrin", from);
    }

    // Files of the program folder beyond the program, the core and the hand-over script.
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> names;
        for (const std::string& name : filesIn(program.path()))
            if (name != "Kelbrin" && name != "Ostrel.scr" && name != "defaultscript.scc")
                names.push_back(name);
        return names;
    }
};

} // namespace compiler_testing
