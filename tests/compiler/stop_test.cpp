// A build stopped by SIGTERM, SIGINT or SIGHUP removes what it made and ends by that signal;
// one killed outright leaves its half-written screensaver file and media copies, which the
// next build removes, while it leaves alone what a running build holds.
#include "kelbrin_fixture.h"

#include "script/file_transfer.h"
#include "support/wait_until.h"

#include <chrono>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace compiler_testing;

enum class Phase { Staging, Package };

// A show of one text sprite: it stages nothing.
const std::string kTextShow = "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&Hi&Text&2&1&0&0&Arial&"
                              "<Path>&1&1&P&<Point>&&0&100&0&1&2&&";

struct StopCase {
    const char* name;
    int signal;
    Phase phase;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppedBuild : public KelbrinTest, public ::testing::WithParamInterface<StopCase> {
protected:
    static constexpr int kMediaFiles = 8;

    void SetUp() override
    {
        KelbrinTest::SetUp();
        std::string script = "\r\n[scrScript]&Big&|0&0&0&0&" + std::to_string(kMediaFiles) + "&";
        for (int i = 0; i < kMediaFiles; ++i) {
            const fs::path file = media / ("picture" + std::to_string(i) + ".png");
            writeFile(file, std::string(std::size_t{8} << 20, static_cast<char>('a' + i)));
            script += "<Sprite>&S" + std::to_string(i) + "&" + file.string() +
                      "&5&1&64&64&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
        }
        handOver = script;
        writeFile(program / "defaultscript.scc", handOver);
    }

    pid_t start()
    {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(program.path().c_str()) != 0)
                _exit(126);
            freopen("/dev/null", "w", stdout);
            execl((program / "Kelbrin").c_str(), "Kelbrin", static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    bool holds(std::string_view part)
    {
        for (const std::string& name : filesIn(program.path()))
            if (name.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Holds the build still where `phase` shows in the folder; false when it ended first, or
    // went past the phase before it was held (the staged copies still stand while they are
    // deleted after the screensaver file was written: that is no staging).
    bool stopIn(pid_t build, Phase phase)
    {
        const std::string_view mark = phase == Phase::Staging ? "brelquarnscrtemp_" : ".newScreensaver.scr-";
        for (;;) {
            if (holds(mark)) {
                kill(build, SIGSTOP);
                int status = 0;
                return waitpid(build, &status, WUNTRACED) == build && WIFSTOPPED(status) && holds(mark) &&
                       (phase == Phase::Package || !holds("newScreensaver.scr"));
            }
            int status = 0;
            if (waitpid(build, &status, WNOHANG) == build)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::string handOver;
};

TEST_P(StoppedBuild, LeavesNothingBehind)
{
    const StopCase& c = GetParam();
    // Caught in its phase; on a loaded machine a build may slip past it before it is held still,
    // and is then killed and tried again.
    pid_t build = -1;
    for (int attempt = 0; attempt < 5 && build < 0; ++attempt) {
        const pid_t tried = start();
        ASSERT_GT(tried, 0);
        if (stopIn(tried, c.phase)) {
            build = tried;
        } else {
            kill(tried, SIGKILL);
            waitpid(tried, nullptr, 0);
            // What it left must not be taken for the next attempt's files, and the hand-over
            // script it rewrote with its staged names is handed over again.
            for (const std::string& name : filesIn(program.path()))
                if (name.starts_with("brelquarnscrtemp_") || name.starts_with(".newScreensaver.scr-") ||
                    name == "newScreensaver.scr")
                    fs::remove(program / name);
            writeFile(program / "defaultscript.scc", handOver);
        }
    }
    ASSERT_GT(build, 0) << "the build was never caught where it was to be stopped";
    kill(build, c.signal);
    const auto sent = std::chrono::steady_clock::now();
    kill(build, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(build, &status, 0), build);
    const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    std::cout << c.name << ": ended " << latency.count() << " ms after the signal\n";

    if (c.signal == SIGKILL) {
        EXPECT_TRUE(holds(c.phase == Phase::Staging ? "brelquarnscrtemp_" : ".newScreensaver.scr-"));
        // The next build removes what the killed one left, also when it builds another show.
        writeFile(program / "defaultscript.scc", c.phase == Phase::Staging ? kTextShow : handOver);
        const auto next = compile(program.path());
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
    } else {
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedBuild,
    ::testing::Values(StopCase{"TermWhileStaging", SIGTERM, Phase::Staging},
                      StopCase{"TermWhileWritingThePackage", SIGTERM, Phase::Package},
                      StopCase{"InterruptWhileStaging", SIGINT, Phase::Staging},
                      StopCase{"InterruptWhileWritingThePackage", SIGINT, Phase::Package},
                      StopCase{"HangUpWhileStaging", SIGHUP, Phase::Staging},
                      StopCase{"HangUpWhileWritingThePackage", SIGHUP, Phase::Package},
                      StopCase{"KillWhileStaging", SIGKILL, Phase::Staging},
                      StopCase{"KillWhileWritingThePackage", SIGKILL, Phase::Package}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the files of builds that are gone are removed: one that a running build holds, and
// names of other shapes, stay.
TEST_F(KelbrinTest, RemovesOnlyStaleTemporaryFiles)
{
    writeFile(program / "defaultscript.scc", kTextShow);
    const std::vector<std::string> stale = {".newScreensaver.scr-a1B2c3.part", ".newscreensaver.SCR-zzzzzz.part",
                                            ".defaultScript.scc-Q9w8E7.part", "brelquarnscrtemp_sun.png",
                                            "brelquarnscrtemp_ding.wav"};
    // The first two are held by running builds.
    const std::vector<std::string> kept = {".newScreensaver.scr-held00.part", "brelquarnscrtemp_moon.png",
                                           ".newScreensaver.scr-a1B2c3.part.txt", ".newScreensaver.scr-short.part",
                                           "newScreensaver.scr-a1B2c3.part", "Brelquarnscrtemp_sun.png"};
    for (const auto& name : stale)
        writeFile(program / name, "left by a killed build");
    for (const auto& name : kept)
        writeFile(program / name, "not ours to remove");
    std::vector<int> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(open((program / kept[i]).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
    }

    const auto result = compile(program.path());
    for (const int fd : held)
        close(fd);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(program / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(program / name)) << name;
}

// A stop while a record larger than many copy steps is packed ends the build within a step:
// it writes little after the signal, far less than the rest of the record, and leaves nothing.
TEST_F(KelbrinTest, AStopWhileALargeRecordIsPackedEndsWithinACopyStep)
{
    const std::uint64_t recordSize = std::uint64_t{256} << 20;
    writeFile(media / "big.png", std::string(recordSize, 'B'));
    const std::string script = "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&S&" + (media / "big.png").string() +
                               "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
    auto partIn = [&]() -> std::optional<fs::path> {
        for (const std::string& name : filesIn(program.path()))
            if (name.starts_with(".newScreensaver.scr-"))
                return program / name;
        return std::nullopt;
    };
    // Caught within the record, a step or more before its end (a few tries: it may slip by).
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A killed attempt leaves its copies and the hand-over script rewritten with their names.
        for (const std::string& name : leftovers())
            fs::remove(program / name);
        writeFile(program / "defaultscript.scc", script);
        RunningBuild build(program.path(), elsewhere / "errors.txt");
        std::optional<fs::path> part;
        std::error_code error;
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                part = partIn();
                return build.wait(std::chrono::milliseconds(0)).has_value() ||
                       (part && fs::file_size(*part, error) > (std::uint64_t{1} << 20) && !error);
            },
            std::chrono::seconds(60), std::chrono::milliseconds(0)));
        ASSERT_FALSE(build.wait(std::chrono::milliseconds(0)).has_value()) << "it ended first: " << build.errors();
        kill(build.pid(), SIGSTOP);
        const int written = part ? open(part->c_str(), O_RDONLY | O_CLOEXEC) : -1;
        struct stat atStop {};
        if (written < 0 || fstat(written, &atStop) != 0 ||
            static_cast<std::uint64_t>(atStop.st_size) + kCopyStep >= recordSize) {
            if (written >= 0)
                close(written);
            continue;   // the record was nearly packed already: the build is killed, and tried again
        }
        kill(build.pid(), SIGTERM);
        kill(build.pid(), SIGCONT);
        EXPECT_EQ(build.wait(std::chrono::seconds(60)), 128 + SIGTERM) << build.errors();
        struct stat atEnd {};
        ASSERT_EQ(fstat(written, &atEnd), 0);
        close(written);
        EXPECT_LE(atEnd.st_size - atStop.st_size, static_cast<off_t>(2 * kCopyStep))
            << "bytes written after the signal, of " << recordSize << " in the record";
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        return;
    }
    FAIL() << "the build was never caught while it packed the record";
}

} // namespace
