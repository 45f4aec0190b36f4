// How soon a build ends after SIGTERM while it writes a record of 1.5 GiB into the screensaver
// file: whole Kelbrin processes, each signalled at a random point of the record (the file being
// written holds between 5 % and 95 % of it), at least ten of them. Prints each time from the
// signal to the end, the median and the worst, whether anything was left, and the load
// average. The folders lie in the temporary folder (TMPDIR): the disk that is measured.
//
//   build/tests/compiler_stop_benchmark [runs] [Kelbrin]   (12 runs when not given, at least 10)
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::writeFile;

constexpr std::uint64_t kRecord = std::uint64_t{1536} << 20;

// The size of the screensaver file being written, or 0 when there is none (yet, or any more).
std::uint64_t partSize(const fs::path& program)
{
    std::error_code error;
    for (fs::directory_iterator it(program, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(".newScreensaver.scr-")) {
            struct stat info {};
            if (::stat(it->path().c_str(), &info) == 0)
                return static_cast<std::uint64_t>(info.st_size);
        }
    return 0;
}

bool anythingLeft(const fs::path& program)
{
    for (const auto& entry : fs::directory_iterator(program)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".newScreensaver.scr-") || name.starts_with("brelquarnscrtemp_") ||
            name == "newScreensaver.scr")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = std::max(10, argc > 1 ? std::atoi(argv[1]) : 12);
    const fs::path kelbrin = argc > 2 ? fs::path(argv[2]) : fs::path(KELBRIN_PROGRAM);

    TempFolder program;
    TempFolder media;
    fs::copy_file(kelbrin, program / "Kelbrin");
    writeFile(program / "Ostrel.scr", std::string(1 << 20, 'C'));
    {
        const std::string block(8 << 20, 'M');
        const int out = ::open((media / "film.png").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::uint64_t written = 0; written < kRecord; written += block.size())
            if (::write(out, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                return 1;
        ::close(out);
    }
    const std::string handOver = "\r\n[scrScript]&Film&|0&0&0&0&1&<Sprite>&S&" + (media / "film.png").string() +
                                 "&5&1&64&64&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
    const std::uint64_t recordStart = (1 << 20) + handOver.size() + 64;

    std::mt19937 random(5);
    std::uniform_real_distribution<double> share(0.05, 0.95);
    const std::string loadBefore = testing_support::loadAverage();
    std::vector<double> latencies;
    bool left = false;
    std::printf("SIGTERM while a record of %.1f GiB is written, %d runs (ms from the signal to the end):\n",
                static_cast<double>(kRecord) / (1 << 30), runs);
    for (int run = 0; run < runs; ++run) {
        writeFile(program / "defaultscript.scc", handOver);
        const std::uint64_t at = recordStart + static_cast<std::uint64_t>(share(random) * static_cast<double>(kRecord));
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            testing_support::execIn(program.path(), {(program / "Kelbrin").string()});
        }
        int status = 0;
        pid_t ended = 0;
        while (partSize(program.path()) < at && (ended = waitpid(pid, &status, WNOHANG)) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (ended == pid) {
            std::fprintf(stderr, "run %d: the build ended before the signal\n", run);
            return 1;
        }
        const auto signalled = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - signalled).count();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
            std::fprintf(stderr, "run %d: the build was not stopped by the signal\n", run);
            return 1;
        }
        latencies.push_back(ms);
        const bool leftHere = anythingLeft(program.path());
        left = left || leftHere;
        std::printf("  run %2d: signal at %5.1f %% of the record, ended after %7.1f ms%s\n", run,
                    100.0 * static_cast<double>(at - recordStart) / static_cast<double>(kRecord), ms,
                    leftHere ? "  (left files behind)" : "");
        std::fflush(stdout);
    }
    const testing_support::Spread spread = testing_support::spreadOf(latencies);
    std::printf("median %.1f ms, worst %.1f ms, best %.1f ms; %s\n", spread.median, spread.most, spread.least,
                left ? "files were left behind" : "nothing left behind");
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
