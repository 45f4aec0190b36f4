#pragma once
// The real player program run on a show built after a copy of it: a fixture of its own folder
// (the current folder it starts in, with a user's files), its own temporary folder and its own
// X server, with what the tests read of the running and the ended program.

#include "support/private_x_server.h"
#include "support/sanitizers.h"
#include "support/wait_until.h"
#include "show_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace program_run {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path kVantel = fs::path(BREL_PROGRAM_DIR) / "Vantel";

constexpr std::uint32_t kBackground = 0x20A040;   // red 0x20, green 0xA0, blue 0x40
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of a screensaver file: its own folder (the current folder it starts in, with a
// user's files), its own temporary folder, its own X server.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parameterised names hold "/": one flat folder per test all the same.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = fs::temp_directory_path() / ("vantel-program-test-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "user");
        fs::create_directories(root_ / "tmp");
        fs::create_directories(root_ / "media");
        ASSERT_TRUE(fs::exists(kVantel)) << kVantel;
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        x_.stop();
        fs::remove_all(root_);
    }

    // A show of `media` (pictures of one colour: record name, colour, width, height) on the
    // background kBackground, with no sprites yet.
    struct Picture {
        const char* name;
        std::uint32_t rgba;
        int width;
        int height;
    };
    testshow::ShowSpec showOf(std::initializer_list<Picture> media)
    {
        testshow::ShowSpec show;
        show.red = 0x20;
        show.green = 0xA0;
        show.blue = 0x40;
        for (const Picture& p : media) {
            testshow::writeSolidPng(root_ / "media" / p.name, p.width, p.height, p.rgba);
            show.media.push_back({root_ / "media" / p.name, p.name});
        }
        return show;
    }

    // The show of the rectangle tests: two overlapping image sprites and one whose image
    // is missing from the package.
    testshow::ShowSpec rectangleShow()
    {
        testshow::ShowSpec show = showOf({{"red.png", 0xFF0000FF, 8, 8}, {"blue.png", 0x0000FFFF, 8, 8}});
        show.sprites.push_back(testshow::imageSprite("first", "C:\\art\\red.png", 100, 50, 200, 100));
        show.sprites.push_back(testshow::imageSprite("second", "D:/other/blue.png", 250, 100, 200, 100));
        show.sprites.push_back(testshow::imageSprite("lost", "C:\\art\\missing.png", 600, 400, 50, 50));
        // Red (colour number 255), bold, 16: a font 32 pixels high.
        show.sprites.push_back(testshow::textSprite("Hello", "Arial", 600, 300, "S:16:255:True:False:False:False"));
        return show;
    }

    fs::path build(const testshow::ShowSpec& show)
    {
        const fs::path file = root_ / "show.scr";
        testshow::buildScreensaver(kVantel, file, show);
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    void launch(const fs::path& program)
    {
        stderrFile_ = root_ / "stderr.txt";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir((root_ / "user").c_str()) != 0)
                _exit(126);
            if (x_.display().empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", x_.display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
            if (realMessageBoxes_)
                unsetenv("BREL_MESSAGE_BOX");
            else
                setenv("BREL_MESSAGE_BOX", "stderr", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            for (const auto& [name, value] : environment_)
                setenv(name.c_str(), value.c_str(), 1);
            if (addressSpaceLimit_ > 0) {
                const rlimit limit{addressSpaceLimit_, addressSpaceLimit_};
                setrlimit(RLIMIT_AS, &limit);
            }
            const int err = open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0)
                dup2(err, 2);
            execl(program.c_str(), program.c_str(), "/s", static_cast<char*>(nullptr));
            _exit(127);
        }
        pid_ = pid;
    }

    // Waits for the program's exit; its status, or -1 when it is still running. Every limit
    // here is made generous for a loaded machine.
    int waitForExit(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(limit);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    bool running()
    {
        return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
    }

    // Waits until the screen shows `colour` at (x, y); the screen then.
    std::vector<std::uint32_t> waitForPixel(int x, int y, std::uint32_t colour,
                                            std::chrono::milliseconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(limit);
        std::vector<std::uint32_t> screen;
        while (std::chrono::steady_clock::now() < deadline) {
            screen = x_.capture();
            if (!screen.empty() && x_.pixel(screen, x, y) == colour)
                return screen;
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    // The show is up: the background stands in a corner no sprite covers.
    void waitForShow()
    {
        if (waitForPixel(x_.width() - 2, x_.height() - 2, kBackground).empty()) {
            const auto screen = x_.capture();
            std::ostringstream seen;
            seen << std::hex;
            if (!screen.empty())
                for (const auto& [x, y] : {std::pair{0, 0}, {x_.width() / 2, x_.height() / 2},
                                          {x_.width() - 2, x_.height() - 2}})
                    seen << " (" << std::dec << x << "," << y << ")=" << std::hex << x_.pixel(screen, x, y);
            FAIL() << "the show never drew its background;" << seen.str() << "\n"
                   << readFile(stderrFile_);
        }
        // Let the start-up events drain (one is taken per frame) and the mouse arm.
        std::this_thread::sleep_for(testing_support::stretched(800ms));
        ASSERT_TRUE(running());
    }

    bool nothingLeftInTemporaryFolder() { return fs::is_empty(root_ / "tmp"); }

    // Waits until the temporary folder is empty (a removal that runs after the program's
    // own end); whether it came to that.
    bool temporaryFolderEmptiesWithin(std::chrono::milliseconds limit)
    {
        return testing_support::waitUntil([&] { return nothingLeftInTemporaryFolder(); }, limit);
    }

    // The running program's largest address space so far, in bytes.
    std::uint64_t peakAddressSpace() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmPeak:", 0) == 0)
                return std::stoull(line.substr(7)) * 1024;
        return 0;
    }

    // The processes whose parent is `parent`, with their names.
    static std::vector<std::pair<pid_t, std::string>> childrenOf(pid_t parent)
    {
        std::vector<std::pair<pid_t, std::string>> found;
        std::error_code error;
        for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
            const fs::directory_entry& entry = *it;
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string stat = readProcFile(entry.path() / "stat");
            // "pid (name) state ppid ...": the name may hold spaces and parentheses.
            const std::size_t close = stat.rfind(')');
            const std::size_t open = stat.find('(');
            if (close == std::string::npos || open == std::string::npos)
                continue;
            std::istringstream rest(stat.substr(close + 1));
            char state = 0;
            pid_t ppid = 0;
            if (rest >> state >> ppid && ppid == parent && state != 'Z')
                found.emplace_back(std::stoi(name), stat.substr(open + 1, close - open - 1));
        }
        return found;
    }

    // A file of /proc, or nothing when its process ended meanwhile.
    static std::string readProcFile(const fs::path& file)
    {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        char buffer[1024];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        close(fd);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

    static bool processLives(pid_t pid)
    {
        const std::string stat = readProcFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
    }

    // Waits until the program's message box is on the screen; the id of the process that
    // shows it (a child of the program other than its folder guard), or -1.
    pid_t waitForMessageBox(std::chrono::milliseconds limit = 30s)
    {
        pid_t box = -1;
        testing_support::waitUntil(
            [&] {
                if (x_.shownWindows() < 2)   // the show's window and the box's
                    return false;
                for (const auto& [pid, name] : childrenOf(pid_))
                    if (name != "vantel-guard")
                        box = pid;
                return box > 0;
            },
            limit, 50ms);
        return box;
    }

    // How the program ended, read from the ended process before it is reaped: its status,
    // the bytes it read (read() and its kin, all its threads) and its peak resident memory.
    // Status -1 when it still ran at the limit (it is then killed).
    struct Ending {
        int status = -1;
        std::uint64_t bytesRead = 0;
        std::uint64_t peakResident = 0;
    };
    Ending waitForEnding(std::chrono::milliseconds limit)
    {
        Ending ending;
        if (pid_ <= 0)
            return ending;
        const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(limit);
        for (;;) {
            siginfo_t info = {};
            if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return ending;
            }
            std::this_thread::sleep_for(5ms);
        }
        ending.bytesRead = procNumber("io", "rchar:");
        int status = 0;
        rusage usage = {};
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ending.peakResident = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
        return ending;
    }

    // A number of the running program's /proc files (a line "key value"); 0 when not there.
    // Sizes in kB are given in bytes.
    std::uint64_t procNumber(const char* file, const char* key) const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/" + file);
        std::string line;
        const std::size_t length = std::strlen(key);
        while (std::getline(in, line))
            if (line.compare(0, length, key) == 0) {
                const std::uint64_t value = std::strtoull(line.c_str() + length, nullptr, 10);
                return line.find(" kB") != std::string::npos ? value * 1024 : value;
            }
        return 0;
    }
    std::uint64_t residentNow() const { return procNumber("status", "VmRSS:"); }

    // What a stop must leave, whatever its moment: the show ended in order, nothing of it in
    // the temporary folder, its resident memory under 1 GiB.
    void expectOrderlyEnd(const Ending& ending, const std::string& what)
    {
        EXPECT_EQ(ending.status, 0) << what << "\n" << readFile(stderrFile_);
        EXPECT_TRUE(nothingLeftInTemporaryFolder()) << what;
        // AddressSanitizer's shadow memory and quarantine count as resident too.
        if (!testing_support::kAddressSanitizer) {
            EXPECT_LT(ending.peakResident, std::uint64_t{1} << 30) << what;
        }
    }

    // Waits until the program handles SIGTERM (it does from the start of its own code on).
    bool waitForStopHandler()
    {
        return testing_support::waitUntil(
            [&] { return (std::strtoull(procField("SigCgt:").c_str(), nullptr, 16) >> (SIGTERM - 1)) & 1; }, 10s,
            1ms);
    }
    std::string procField(const char* key) const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key, 0) == 0)
                return line.substr(std::strlen(key));
        return {};
    }

    fs::path root_;
    fs::path stderrFile_;
    testx::PrivateXServer x_;
    pid_t pid_ = -1;
    rlim_t addressSpaceLimit_ = 0;   // RLIMIT_AS of the program; 0 leaves it as it is
    bool realMessageBoxes_ = false;  // boxes on the screen instead of standard error only
    // Set in the program's environment over the fixture's own (the audio driver, say).
    std::vector<std::pair<std::string, std::string>> environment_;
};

} // namespace program_run
