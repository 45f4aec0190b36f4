// Start of the editor to idle, as a user meets it: whole processes, each started afresh, side by
// side with a minimal Qt program of the same shape (minimal_qt_window.cpp), interleaved.
//
//   start_benchmark [runs] [editor] [reference]
//
// A process counts as idle from the moment after which its threads use less than a tenth of a
// core for 200 ms (an idle window's timers still tick); that moment is its start-up time. Prints every run, the medians with their spread,
// the load average, the ratio, and the shared objects each had mapped when idle.

#include "support/process_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Nanoseconds that all threads of a process have run.
long long runTime(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/task", error), end; !error && it != end;
         it.increment(error)) {
        std::ifstream stat(it->path() / "schedstat");
        long long ns = 0;
        if (stat >> ns) total += ns;
    }
    return total;
}

std::set<std::string> sharedObjects(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            objects.insert(line.substr(slash));
    }
    return objects;
}

struct Run {
    double milliseconds = 0;
    std::size_t objects = 0;
    bool ok = false;
};

Run startToIdle(const std::string& program) {
    Run run;
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto began = Clock::now();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return run;
    // Samples of (time, run time); idle from the first sample after which the process used
    // less than a tenth of a core over the next kQuiet (timers of an idle window still tick).
    constexpr auto kQuiet = 200ms;
    std::vector<std::pair<Clock::time_point, long long>> samples;
    for (;;) {
        std::this_thread::sleep_for(2ms);
        const auto at = Clock::now();
        samples.emplace_back(at, runTime(pid));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return run;  // it ended: no idle window
        if (at - began > 30s) break;
        bool idle = false;
        for (std::size_t i = 0; i < samples.size() && !idle; ++i) {
            if (at - samples[i].first < kQuiet) break;
            const double used = static_cast<double>(samples.back().second - samples[i].second);
            const double wall = std::chrono::duration<double, std::nano>(at - samples[i].first).count();
            if (used < 0.1 * wall) {
                run.milliseconds = std::chrono::duration<double, std::milli>(samples[i].first - began).count();
                idle = true;
            }
        }
        if (idle) {
            run.ok = true;
            break;
        }
    }
    run.objects = sharedObjects(pid).size();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();  // build/tests
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string editor = argc > 2 ? argv[2] : (here.parent_path() / "program" / "Brel Screensaver Editor").string();
    const std::string reference = argc > 3 ? argv[3] : (here / "minimal_qt_window").string();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::printf("load average before: %s\n", testing_support::loadAverage().c_str());
    std::vector<double> editorTimes, referenceTimes;
    std::size_t editorObjects = 0, referenceObjects = 0;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, and the order changes each round, so neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool isEditor = (k == 0) == (i % 2 == 0);
            const Run run = startToIdle(isEditor ? editor : reference);
            if (!run.ok) {
                std::fprintf(stderr, "%s did not start and idle\n", isEditor ? editor.c_str() : reference.c_str());
                return 1;
            }
            std::printf("run %d %-9s %8.1f ms  %zu shared objects\n", i + 1, isEditor ? "editor" : "reference",
                        run.milliseconds, run.objects);
            (isEditor ? editorTimes : referenceTimes).push_back(run.milliseconds);
            (isEditor ? editorObjects : referenceObjects) = run.objects;
        }
    }
    auto summary = [](const char* name, const std::vector<double>& times, std::size_t objects) {
        const testing_support::Spread spread = testing_support::spreadOf(times);
        std::printf("%-9s median %7.1f ms  (min %.1f, max %.1f)  %zu shared objects\n", name, spread.median,
                    spread.least, spread.most, objects);
    };
    summary("editor", editorTimes, editorObjects);
    summary("reference", referenceTimes, referenceObjects);
    std::printf("ratio %.2f\n", testing_support::spreadOf(editorTimes).median / testing_support::spreadOf(referenceTimes).median);
    std::printf("load average after: %s\n", testing_support::loadAverage().c_str());
    return 0;
}
