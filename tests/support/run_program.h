#pragma once
// Runs a program as a child process in a given folder and collects its output and status.

#include "support/child_peak_memory.h"
#include "support/sanitizers.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;      // -1 when it did not exit normally (or was killed on time-out)
    bool timedOut = false;
    std::string out;
    std::string err;
    std::uint64_t peakResident = 0;   // bytes
};

// Waits for a child process started by the test; its exit status when it exited normally in
// time. A child still running at the limit (made generous for a loaded machine) is killed, and
// nothing is returned.
inline std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + generous(limit);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs `program` in `workingFolder` and collects what it wrote; its address space is limited to
// `addressSpace` bytes when that is not 0 (a program that would take all memory fails instead).
inline ProgramResult runProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                                const std::vector<std::string>& arguments = {},
                                std::chrono::milliseconds timeout = std::chrono::seconds(60), rlim_t addressSpace = 0)
{
    const std::filesystem::path outFile = std::filesystem::temp_directory_path() /
                                          ("brel-run-" + std::to_string(getpid()) + ".out");
    const std::filesystem::path errFile = outFile.string() + ".err";

    resetPeakResident();   // the child's peak starts from what this process holds now
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<std::string> args = {program.string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    ProgramResult result;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + generous(timeout);
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.peakResident = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;

    auto slurp = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

} // namespace testing_support
