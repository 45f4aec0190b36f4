// The show folder goes on every way out: removal that follows no link and never touches a
// folder made later under the same name, and removal after a crash, an abort, an exception
// nobody catches and a kill, each in a child process that guards a folder of its own.

#include "player/app/show_folder_guard.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ShowFolderGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("show-folder-guard-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "show");
        std::ofstream(root_ / "outside.txt") << "keep";
        std::ofstream(root_ / "show" / "tempScript.scc") << "script";
        std::ofstream(root_ / "show" / "ball.png") << "image";
        fs::create_symlink(root_ / "outside.txt", root_ / "show" / "link.png");
        fs::create_directory(root_ / "show" / "empty");
    }
    void TearDown() override
    {
        releaseShowFolderGuard();
        fs::remove_all(root_);
    }

    // Whether the folder is gone within the time given.
    bool goneWithin(std::chrono::milliseconds limit) const
    {
        return testing_support::waitUntil([&] { return !fs::exists(root_ / "show"); }, limit, 10ms);
    }

    // Runs `ending` in a child that guards `folder` (the show folder unless given); the signal
    // that ended it. `prepare` runs in the child before it tells that it is ready (and may be
    // killed).
    template <typename Ending>
    int childEndsBy(Ending ending, bool killIt = false, void (*prepare)() = nullptr, fs::path folder = {})
    {
        if (folder.empty())
            folder = root_ / "show";
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            guardShowFolder(folder);
            if (prepare != nullptr)
                prepare();
            if (write(ready[1], "r", 1) != 1)
                _exit(90);
            ending();
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started && killIt)
            kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    }

    fs::path root_;
};

TEST_F(ShowFolderGuardTest, RemovalEmptiesTheFolderWithoutFollowingLinks)
{
    guardShowFolder(root_ / "show");
    removeGuardedShowFolder();
    EXPECT_FALSE(fs::exists(root_ / "show"));
    EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
    std::ifstream in(root_ / "outside.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
}

TEST_F(ShowFolderGuardTest, AFolderMadeLaterUnderTheSameNameIsNotTouched)
{
    guardShowFolder(root_ / "show");
    fs::rename(root_ / "show", root_ / "moved");
    fs::create_directory(root_ / "show");
    std::ofstream(root_ / "show" / "someone-else.txt") << "theirs";
    removeGuardedShowFolder();
    EXPECT_TRUE(fs::exists(root_ / "show" / "someone-else.txt"));
    EXPECT_TRUE(fs::exists(root_ / "moved" / "ball.png"));
}

TEST_F(ShowFolderGuardTest, AReleasedGuardLeavesTheFolderToItsOwner)
{
    guardShowFolder(root_ / "show");
    releaseShowFolderGuard();
    removeGuardedShowFolder();
    EXPECT_TRUE(fs::exists(root_ / "show" / "ball.png"));
    // Neither does the guard process of a child that released its guard and was killed.
    EXPECT_EQ(childEndsBy([] { pause(); }, true, [] { releaseShowFolderGuard(); }), SIGKILL);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(fs::exists(root_ / "show" / "ball.png"));
}

TEST_F(ShowFolderGuardTest, ACrashAnAbortAndAnUncaughtExceptionStillRemoveTheFolder)
{
    struct Case {
        const char* what;
        int signal;
        void (*ending)();
    };
    const Case cases[] = {
        {"segmentation fault", SIGSEGV, [] { raise(SIGSEGV); }},
        {"abort", SIGABRT, [] { std::abort(); }},
        {"uncaught exception", SIGABRT, [] { std::thread([] { throw std::runtime_error("lost"); }).join(); }},
        {"bus error", SIGBUS, [] { raise(SIGBUS); }},
        {"broken pipe", SIGPIPE, [] { raise(SIGPIPE); }},
    };
    // Each case guards a folder of its own: the guard process of an earlier case may still
    // be ending, and a folder made again under the same name often gets the same inode
    // number, which that guard would take for its own.
    int number = 0;
    for (const Case& c : cases) {
        const fs::path folder = root_ / ("show-" + std::to_string(++number));
        fs::create_directories(folder);
        std::ofstream(folder / "ball.png") << "image";
        EXPECT_EQ(childEndsBy(c.ending, false, nullptr, folder), c.signal) << c.what;
        EXPECT_FALSE(fs::exists(folder)) << c.what;
    }
    EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
}

TEST_F(ShowFolderGuardTest, ANormalExitFromAnywhereRemovesTheFolder)
{
    EXPECT_EQ(childEndsBy([] { std::exit(3); }), -3);
    EXPECT_FALSE(fs::exists(root_ / "show"));
}

TEST_F(ShowFolderGuardTest, AKillNoHandlerSeesIsCleanedUpAfterByTheGuardProcess)
{
    EXPECT_EQ(childEndsBy([] { pause(); }, true), SIGKILL);
    EXPECT_TRUE(goneWithin(5s));
    EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
}

} // namespace
