#pragma once
// The peak resident memory of some work, run in a child process of its own, so that nothing the
// work leaves behind stays in the test. The child starts as a copy of the test's process, whose
// resident memory counts in the peak: a test keeps little before it measures.

#include <cstdint>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Bytes at the peak of `work` in a child process; nothing when the child did not end normally.
inline std::optional<std::uint64_t> peakResidentOf(const std::function<void()>& work)
{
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
