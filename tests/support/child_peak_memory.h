#pragma once
// The peak resident memory of some work, run in a child process of its own, so that nothing the
// work leaves behind stays in the test. A child starts as a copy of the test's process, with its
// peak so far (the kernel keeps the larger of the two, even across the start of another
// program): the peak is set back to what this process holds now before every child, and a test
// keeps little before it measures.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Hands the memory this process no longer uses back to the system, and sets its peak resident
// memory back to what it then holds.
inline void resetPeakResident()
{
    malloc_trim(0);
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// Bytes at the peak of `work` in a child process; nothing when the child did not end normally.
inline std::optional<std::uint64_t> peakResidentOf(const std::function<void()>& work)
{
    resetPeakResident();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

} // namespace testing_support
