// What a user waits for: the whole Kelbrin process building a show with 100 MB of media in
// 50 files, against `cat` of the same files into one file, each a fresh process every run
// (nothing warm in the heap), interleaved so that all meet the same load. Prints the
// medians, their spread, the ratio and the load average. A third line shows what the copies
// that staging needs cost by themselves: the files copied to staged names with `cp`, those
// concatenated with `cat` and removed again (no look at the bytes, no script, no core).
//
//   build/tests/compiler_benchmark [runs]   (9 when not given, at least 7)
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Runs a program with stdout sent to `out` (nothing when empty); its time in seconds, or a
// negative time when it failed.
double timedRun(std::vector<std::string> arguments, const std::string& out)
{
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ran ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = std::max(7, argc > 1 ? std::atoi(argv[1]) : 9);

    TempFolder program;
    TempFolder media;
    TempFolder target;
    fs::copy_file(KELBRIN_PROGRAM, program / "Kelbrin");
    writeFile(program / "Ostrel.scr", std::string(1 << 20, 'C'));
    std::mt19937 random(11);
    std::string handOver = "\r\n[scrScript]&Big&|0&0&0&0&50&";
    std::vector<std::string> cat = {"cat"};
    for (int i = 0; i < 50; ++i) {
        std::string data(2 << 20, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        const fs::path file = media / ("picture" + std::to_string(i) + ".png");
        writeFile(file, data);
        cat.push_back(file.string());
        handOver += "<Sprite>&S" + std::to_string(i) + "&" + file.string() +
                    "&5&1&64&64&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
    }
    const fs::path output = program / "newScreensaver.scr";
    const std::string catOutput = (target / "all.cat").string();
    TempFolder staged;
    const std::string stagedCopies = "cp " + (media / "*.png").string() + " " + staged.path().string() + "/ && cat " +
                                     (staged / "*.png").string() + " && rm " + (staged / "*.png").string();

    const std::string loadBefore = testing_support::loadAverage();
    std::vector<double> kelbrin, concatenation, staging;
    for (int run = 0; run < runs; ++run) {
        // Each starts from what a user's build meets: a fresh hand-over script, no output yet.
        auto timeKelbrin = [&] {
            writeFile(program / "defaultscript.scc", handOver);
            fs::remove(output);
            kelbrin.push_back(timedRun({(program / "Kelbrin").string()}, ""));
        };
        auto timeCat = [&] {
            fs::remove(catOutput);
            concatenation.push_back(timedRun(cat, catOutput));
        };
        auto timeStaging = [&] {
            fs::remove(catOutput);
            staging.push_back(timedRun({"sh", "-c", stagedCopies}, catOutput));
        };
        // Taking turns at going first.
        if (run % 2 == 0) {
            timeKelbrin();
            timeCat();
            timeStaging();
        } else {
            timeStaging();
            timeCat();
            timeKelbrin();
        }
        if (kelbrin.back() < 0 || concatenation.back() < 0 || staging.back() < 0 || !fs::exists(output)) {
            std::fprintf(stderr, "run %d failed\n", run);
            return 1;
        }
    }

    using testing_support::spreadOf;
    const testing_support::Spread k = spreadOf(kelbrin), c = spreadOf(concatenation), s = spreadOf(staging);
    std::printf("100 MB of media in 50 files, %d interleaved runs, each a fresh process\n", runs);
    std::printf("%-8s median %7.1f ms  (min %7.1f, max %7.1f)\n", "Kelbrin", k.median * 1e3, k.least * 1e3, k.most * 1e3);
    std::printf("%-8s median %7.1f ms  (min %7.1f, max %7.1f)\n", "cat", c.median * 1e3, c.least * 1e3, c.most * 1e3);
    std::printf("%-8s median %7.1f ms  (min %7.1f, max %7.1f)  cp to staged names, cat, rm\n", "staging", s.median * 1e3,
                s.least * 1e3, s.most * 1e3);
    std::printf("ratio Kelbrin / cat: %.2f   (staging / cat: %.2f)\n", k.median / c.median, s.median / c.median);
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
