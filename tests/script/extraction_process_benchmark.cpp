// Extraction as a screensaver's start meets it: a whole process (a program of ours with a
// package of 100 MB of media in 50 records appended) extracting its own package, side by side
// with `cp` copying the same 50 media files, each run a fresh process, the two taking turns.
// Prints the medians, their spread, the ratio and the load average. A measurement, not a
// test:   build/tests/extraction_process_benchmark [RUNS]

#include "script/script_processor.h"
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50;
constexpr std::size_t kFileBytes = std::size_t{2} << 20;

// Milliseconds the command took to its end, run in `folder`.
double timeOf(const std::vector<std::string>& command, const fs::path& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        testing_support::execIn(folder, command);
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

void report(const char* what, const testing_support::Spread& times)
{
    std::printf("  %-28s median %7.1f ms  (%.1f to %.1f)\n", what, times.median, times.least, times.most);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    testing_support::TempFolder folder;
    fs::create_directories(folder / "media");
    std::mt19937 random(3);
    std::vector<std::string> sources;
    std::vector<std::string> names;
    std::vector<std::string> copy = {"cp"};
    for (int i = 0; i < kFiles; ++i) {
        std::string bytes(kFileBytes, '\0');
        for (char& c : bytes)
            c = static_cast<char>('a' + random() % 26);   // no marker in them
        const std::string name = "brelquarnscrtemp_m" + std::to_string(i) + ".png";
        std::ofstream(folder / "media" / name, std::ios::binary) << bytes;
        sources.push_back((folder / "media" / name).string());
        names.push_back(name);
        copy.push_back(sources.back());
    }
    const fs::path program = folder / "show.scr";
    fs::copy_file(PACKAGE_PROBE, program);
    std::ofstream(program, std::ios::binary | std::ios::app) << "\r\n[scrScript]&none&none&1&2&3&0&";
    ScriptProcessor::appendImages(program, sources, names, kRecordMarker, kUnusedEndMarker);

    const std::string before = testing_support::loadAverage();
    std::vector<double> extraction;
    std::vector<double> plain;
    for (int i = 0; i < runs; ++i)
        for (int turn = 0; turn < 2; ++turn) {
            const fs::path target = folder / ("run" + std::to_string(i) + "-" + std::to_string(turn));
            fs::create_directories(target);
            if ((turn + i) % 2 == 0) {
                extraction.push_back(timeOf({program.string(), target.string()}, target));
            } else {
                std::vector<std::string> command = copy;
                command.push_back(target.string());
                plain.push_back(timeOf(command, target));
            }
            fs::remove_all(target);
        }
    if (std::count(extraction.begin(), extraction.end(), -1.0) + std::count(plain.begin(), plain.end(), -1.0) > 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("%d media files of %zu bytes, whole processes, %d runs each, taking turns:\n", kFiles, kFileBytes, runs);
    const testing_support::Spread e = testing_support::spreadOf(extraction);
    const testing_support::Spread c = testing_support::spreadOf(plain);
    report("extraction of the package", e);
    report("cp of the media files", c);
    std::printf("  ratio %.2f\n", e.median / c.median);
    std::printf("load average before %s, after %s\n", before.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
