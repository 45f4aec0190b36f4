// The stop deadline: a stop signal that the main thread does not come to look at (it is held
// in a call that cannot be interrupted) still ends the show, its folder removed; a main thread
// that has seen the stop ends the show in order, at its own pace. Each case runs in a child
// that guards a show folder of its own.

#include "player/app/show_folder_guard.h"
#include "player/app/stop_signals.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Sleeps the time given whatever signals come meanwhile (as a driver call that does not
// return to us would).
void holdUp(std::chrono::milliseconds time)
{
    timespec left = {time.count() / 1000, (time.count() % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0) {
    }
}

struct DeadlineCase {
    const char* name;
    void (*afterTheStop)();
    int exitStatus;
    bool folderRemoved;
};

const DeadlineCase kCases[] = {
    // The main thread never looks again: the deadline ends the process as an orderly stop.
    {"HeldUpMainThread", [] { holdUp(60s); }, 0, true},
    // Another thread (the writer of the show's files) asking for the stop does not stand
    // the deadline down: only the main thread ends the show.
    {"OnlyAnotherThreadLooks",
     [] {
         std::thread([] { (void)stopSignalReceived(); }).join();
         holdUp(60s);
     },
     0, true},
    // The main thread has seen the stop: a slow orderly end is not cut short.
    {"MainThreadSawTheStop",
     [] {
         if (!stopSignalReceived())
             _exit(91);
         holdUp(std::chrono::milliseconds(3 * kStopDeadlineMs));
         // An orderly end that keeps the folder (the guard stands down), told apart from
         // the deadline's by its status and by the folder.
         releaseShowFolderGuard();
         _exit(7);
     },
     7, false},
};

void PrintTo(const DeadlineCase& c, std::ostream* out) { *out << c.name; }

class StopDeadline : public ::testing::TestWithParam<DeadlineCase> {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("stop-deadline-test-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "show");
        std::ofstream(root_ / "show" / "tempScript.scc") << "script";
        std::ofstream(root_ / "outside.txt") << "keep";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_P(StopDeadline, EndsTheShowOnlyWhenTheMainThreadDoesNotLook)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        installStopSignalHandlers();
        guardShowFolder(root_ / "show");
        raise(SIGTERM);
        GetParam().afterTheStop();
        _exit(92);
    }
    int status = 0;
    // Far beyond the deadline: a child still there then is one the deadline never ended.
    const bool ended =
        testing_support::waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 30s, 10ms);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the stop never ended the process";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exitStatus);
    if (GetParam().folderRemoved) {
        // The guard process may still be on its way out; the folder went before the exit.
        EXPECT_FALSE(fs::exists(root_ / "show"));
    } else {
        EXPECT_TRUE(fs::exists(root_ / "show" / "tempScript.scc"));
    }
    EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StopDeadline, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
