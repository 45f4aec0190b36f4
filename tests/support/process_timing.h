#pragma once
// What the whole-process benchmarks share: a child started in a folder, the median and spread
// of a set of times, and the machine's load average to print beside them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testing_support {

struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

inline Spread spreadOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.front(), times.back()};
}

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
inline std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// In a child process: runs `command` in `folder` (its first word the program, looked up in
// PATH when it names no folder). Never returns: 126 when the folder cannot be entered, 127
// when the program cannot be started.
[[noreturn]] inline void execIn(const std::filesystem::path& folder, const std::vector<std::string>& command)
{
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace testing_support
