// Compiling a show with 100 MB of media, against a plain copy of the same files and against
// concatenating them into one file with `cat`.
#include "compiler/kelbrin.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

struct LargeShow {
    TempFolder program;
    TempFolder media;
    std::vector<fs::path> files;
    std::size_t bytes = 0;
    std::string handOver;   // the compiler rewrites the hand-over script: each run gets it anew

    LargeShow()
    {
        std::mt19937 random(11);
        std::string script = "\r\n[scrScript]&Big&|0&0&0&0&50&";
        for (int i = 0; i < 50; ++i) {
            std::string data(2 << 20, '\0');
            for (char& c : data)
                c = static_cast<char>(random());
            const fs::path file = media / ("picture" + std::to_string(i) + ".png");
            testing_support::writeFile(file, data);
            files.push_back(file);
            bytes += data.size();
            script += "<Sprite>&S" + std::to_string(i) + "&" + file.string() +
                      "&5&1&64&64&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
        }
        handOver = script;
        testing_support::writeFile(program / "Ostrel.scr", std::string(1 << 20, 'C'));
    }
};

LargeShow& show()
{
    static LargeShow instance;
    return instance;
}

void BM_Compile100MB(benchmark::State& state)
{
    LargeShow& s = show();
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::writeFile(s.program / "defaultscript.scc", s.handOver);
        state.ResumeTiming();
        std::ostringstream console, errors;
        if (Kelbrin(s.program.path(), console, errors).run() != 0 || !errors.str().empty()) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_Compile100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy100MB(benchmark::State& state)
{
    LargeShow& s = show();
    TempFolder target;
    for (auto _ : state)
        for (const fs::path& file : s.files)
            fs::copy_file(file, target / file.filename().string(), fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_PlainCopy100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cat100MB(benchmark::State& state)
{
    LargeShow& s = show();
    TempFolder target;
    const std::string out = (target / "all.cat").string();
    std::vector<std::string> arguments = {"cat"};
    for (const fs::path& file : s.files)
        arguments.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int status = 0;
        const bool ran = posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) == 0 &&
                         waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!ran) {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_Cat100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
