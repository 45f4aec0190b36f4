// One build at a time in a program folder, the hold passed on to the compiler a build starts;
// and names another build holds, which are never removed.
#include "platform/program_folder/build_hold.h"
#include "platform/program_folder/program_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using program_folder::BuildHold;
using program_folder::NameState;
using testing_support::TempFolder;
using testing_support::writeFile;

// Runs `child` in a child process; its exit status.
int inChild(const std::function<int()>& child)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(child());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BuildHold, OneBuildAtATimePerProgramFolder)
{
    TempFolder program;
    TempFolder other;
    BuildHold first(program.path());
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(first.passedOn());
    {
        BuildHold second(program.path());
        EXPECT_FALSE(second.held());
        BuildHold elsewhere(other.path());
        EXPECT_TRUE(elsewhere.held());
    }
    first.release();
    BuildHold third(program.path());
    EXPECT_TRUE(third.held());
    EXPECT_FALSE(BuildHold(program / "missing").held());
}

// A process started with the holder's descriptor (the compiler the editor starts) takes the
// hold at once and keeps it from others; one without it waits for the hold, which its end
// leaves with the holder.
TEST(BuildHold, PassedOnToTheProgramABuildStarts)
{
    TempFolder program;
    BuildHold editor(program.path());
    ASSERT_TRUE(editor.held());
    const int descriptor = editor.descriptor();
    ASSERT_GE(descriptor, 0);

    EXPECT_EQ(inChild([&] {
                  BuildHold compiler(program.path(), std::chrono::milliseconds(0), {});
                  return compiler.held() && compiler.passedOn() ? 0 : 1;
              }),
              0);
    // One started by itself: the holder's descriptor is not among its own.
    EXPECT_EQ(inChild([&] {
                  ::close(descriptor);
                  BuildHold compiler(program.path(), std::chrono::milliseconds(200), {});
                  return compiler.held() ? 1 : 0;
              }),
              0);
    // A stop ends the wait.
    EXPECT_EQ(inChild([&] {
                  ::close(descriptor);
                  BuildHold compiler(program.path(), std::chrono::hours(1), [] { return true; });
                  return compiler.held() ? 1 : 0;
              }),
              0);
    EXPECT_FALSE(BuildHold(program.path()).held()) << "the compiler's end took the editor's hold";
    editor.release();
    EXPECT_EQ(inChild([&] {
                  BuildHold compiler(program.path(), std::chrono::milliseconds(0), {});
                  return compiler.held() && !compiler.passedOn() ? 0 : 1;
              }),
              0);
}

// What stands at a name goes unless a running program holds it: a held file stays, whatever
// else stands there (an unheld file, a link, a pipe) goes, the link's target untouched, and a
// folder is in the way.
TEST(FreeName, RemovesWhatNoRunningProgramHolds)
{
    TempFolder folder;
    writeFile(folder / "target", "another's file");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        NameState state;
    };
    int held = -1;
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, NameState::Free},
        {"unheld file", [](const fs::path& at) { writeFile(at, "left by a killed build"); }, NameState::Free},
        {"held file",
         [&](const fs::path& at) {
             writeFile(at, "a running build's");
             held = ::open(at.c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(held, LOCK_EX);
         },
         NameState::Held},
        {"unreadable file",
         [](const fs::path& at) {
             writeFile(at, "cannot be opened to look");
             fs::permissions(at, fs::perms::none);
         },
         geteuid() == 0 ? NameState::Free : NameState::Held},
        {"link", [&](const fs::path& at) { fs::create_symlink(folder / "target", at); }, NameState::Free},
        {"pipe", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }, NameState::Free},
        {"folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, NameState::InTheWay},
    };
    for (const Case& c : cases) {
        const fs::path at = folder / c.name;
        c.plant(at);
        EXPECT_EQ(program_folder::freeName(at), c.state) << c.name;
        EXPECT_EQ(fs::exists(fs::symlink_status(at)), c.state != NameState::Free) << c.name;
    }
    EXPECT_EQ(testing_support::readFile(folder / "held file"), "a running build's");
    EXPECT_EQ(testing_support::readFile(folder / "target"), "another's file");
    ::close(held);
    EXPECT_EQ(program_folder::freeName(folder / "held file"), NameState::Free) << "once its holder lets go";
}

} // namespace
