// How soon a screensaver ends on SIGTERM while it starts a hostile show: for each package of
// show_package.h, whole processes on an X server of the benchmark's own, each signalled at a
// random moment of its first seconds; the time from the signal to the process's end (median
// and worst), its peak resident memory, and whether anything was left in its temporary folder.
// A measurement, not a test:
//   build/tests/player_stop_benchmark [RUNS]

#include "show_package.h"
#include "support/private_x_server.h"
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Whether the process handles SIGTERM yet.
bool handlesTerm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

struct Run {
    double milliseconds = -1;   // signal to end; -1 when it had ended before the signal
    double peakMiB = 0;
    bool left = false;
};

Run stopOnce(const testx::PrivateXServer& x, const fs::path& program, const fs::path& folder,
             std::chrono::milliseconds moment)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("BREL_MESSAGE_BOX", "stderr", 1);
        if (!freopen("/dev/null", "w", stderr))
            _exit(126);
        testing_support::execIn(folder, {program.string()});
    }
    while (!handlesTerm(pid))
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(moment);
    Run run;
    siginfo_t info = {};
    const bool endedBefore = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                             info.si_pid == pid;
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    if (!endedBefore)
        run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - signalled).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    run.left = !fs::is_empty(folder);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    testing_support::TempFolder folder;
    testx::PrivateXServer x;
    if (!x.start(1024, 768)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    struct Package {
        const char* name;
        testshow::Hostile kind;
        int mostMs;   // signals come at a random moment up to this long after the handler is set
    };
    const Package packages[] = {
        {"script of 100 MB of \"&\"", testshow::Hostile::AmpersandScript, 700},
        {"1 GiB tail without \"[interpreter]\"", testshow::Hostile::TailWithoutInterpreter, 700},
        {"1,000,000 empty records", testshow::Hostile::MillionRecords, 2500},
        {"8192 x 8192 picture", testshow::Hostile::HugePicture, 2500},
    };
    std::mt19937 random(std::random_device{}());
    const std::string before = testing_support::loadAverage();
    std::printf("SIGTERM at a random moment of the start, %d runs each:\n", runs);
    for (const Package& package : packages) {
        const fs::path program = folder / "show.scr";
        testshow::writeHostilePackage(fs::path(BREL_PROGRAM_DIR) / "Vantel", program, package.kind);
        fs::create_directories(folder / "run");
        std::vector<double> times;
        double peak = 0;
        int endedBefore = 0;
        int left = 0;
        for (int i = 0; i < runs; ++i) {
            const auto moment = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, package.mostMs)(random));
            const Run run = stopOnce(x, program, folder / "run", moment);
            if (run.milliseconds < 0)
                ++endedBefore;
            else
                times.push_back(run.milliseconds);
            peak = std::max(peak, run.peakMiB);
            left += run.left ? 1 : 0;
        }
        const testing_support::Spread spread = testing_support::spreadOf(times);
        std::printf("  %-36s median %6.0f ms  worst %6.0f ms  peak resident %5.0f MiB  ended before the signal %d"
                    "  left something %d\n",
                    package.name, spread.median, spread.most, peak, endedBefore, left);
        fs::remove(program);
    }
    std::printf("load average before %s, after %s\n", before.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
