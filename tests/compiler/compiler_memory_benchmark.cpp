// Peak resident memory of whole Kelbrin processes on the hand-over scripts that cost a reader
// the most for their size, each as long as a screensaver reads (8 MiB), and on a script of
// 2 GiB (refused by its size, unread). Prints each script's peak, time and outcome. (The peak
// of a child counts what it shared of this process until it started the compiler: little.)
//
//   build/tests/compiler_memory_benchmark [Kelbrin]   (the one built beside it when not given)
#include "script/script_processor.h"
#include "support/hostile_scripts.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using testing_support::writeFile;

// The first line the compiler wrote to its error stream that is no missing file's.
std::string firstReport(const std::string& errors)
{
    std::size_t at = 0;
    while (at < errors.size()) {
        const std::size_t end = std::min(errors.find('\n', at), errors.size());
        const std::string line = errors.substr(at, end - at);
        if (line.find("missing media file") == std::string::npos)
            return line;
        at = end + 1;
    }
    return errors.empty() ? "" : "(missing media files)";
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path kelbrin = argc > 1 ? fs::path(argv[1]) : fs::path(KELBRIN_PROGRAM);
    std::printf("Kelbrin: %s\n%-14s %9s %9s %5s  %s\n", kelbrin.c_str(), "script", "peak MiB", "seconds", "exit",
                "says");
    auto measure = [&](const std::string& name, const std::function<void(const fs::path&)>& handOver) {
        TempFolder program;
        fs::copy_file(kelbrin, program / "Kelbrin");
        writeFile(program / "Ostrel.scr", "core");
        handOver(program / "defaultscript.scc");
        const auto began = std::chrono::steady_clock::now();
        const auto result = testing_support::runProgram(program / "Kelbrin", program.path(), {}, std::chrono::minutes(10));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%-14s %9.1f %9.2f %5d  %s\n", name.c_str(), static_cast<double>(result.peakResident) / (1 << 20),
                    seconds, result.exitCode, firstReport(result.err).substr(0, 90).c_str());
        std::fflush(stdout);
    };
    for (const auto& script : testing_support::hostileScripts())
        measure(script.name, [&](const fs::path& file) { writeFile(file, script.text(kMaxScriptRegion)); });
    measure("2 GiB", [](const fs::path& file) {
        writeFile(file, "\r\n[scrScript]&S&|0&0&0&0&0&");
        fs::resize_file(file, std::uintmax_t{2} << 30);
    });
    return 0;
}
