#pragma once
// Runs the compiler as the editor does: a copy of the program in a program folder of its
// own, with the hand-over script and the core beside it, no arguments.
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// A build running in the background, as the editor starts one: in the program folder, its
// console discarded and its error output kept in a file.
class RunningBuild {
public:
    // `passedOn`, when not -1, is a descriptor of the starter's hold on the program folder,
    // which the build inherits as the compiler started by the editor does.
    RunningBuild(const fs::path& program, fs::path errors, int passedOn = -1) : errors_(std::move(errors))
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(program.c_str()) != 0)
                _exit(126);
            if (passedOn >= 0)
                fcntl(passedOn, F_SETFD, 0);
            const int null = open("/dev/null", O_WRONLY);
            const int err = open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(null, 1);
            dup2(err, 2);
            execl((program / "Kelbrin").c_str(), "Kelbrin", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RunningBuild()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningBuild(const RunningBuild&) = delete;
    RunningBuild& operator=(const RunningBuild&) = delete;

    pid_t pid() const { return pid_; }
    // Its exit status once it has ended (128 + the signal that ended it), waiting up to
    // `limit`; nothing while it runs.
    std::optional<int> wait(std::chrono::milliseconds limit)
    {
        testing_support::waitUntil([&] { return ended(); }, limit, std::chrono::milliseconds(5));
        return status_;
    }
    // Whether it still runs once `span` has passed: a span of the machine's clock, not made
    // generous, since it is the time the build is expected to go on for.
    bool runsAfter(std::chrono::milliseconds span)
    {
        std::this_thread::sleep_for(span);
        return !ended();
    }
    std::string errors() const { return readFile(errors_); }

private:
    bool ended()
    {
        int status = 0;
        if (status_ || waitpid(pid_, &status, WNOHANG) != pid_)
            return status_.has_value();
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t pid_ = -1;
    fs::path errors_;
    std::optional<int> status_;
};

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
