/*
 * Runs a decoder on a copy of the bytes in a forked child, so that a crash, an exception or a
 * runaway allocation ends only the child. The child copies the input so that it ends right at a
 * page with no access, so any read past its end faults. The parent reads one fixed-size Report
 * from a pipe and turns the child's ending into a ChildDecode. When memory is measured, the child
 * caps its address space and restarts the resident-size peak before decoding, so peakGrowth is the
 * rise over the decode alone.
 */
#include "child_decode.h"

#include "support/sanitizers.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace image_testing {

namespace {
// A field of /proc/self/status in bytes ("VmHWM", "VmSize"); 0 when absent.
std::uint64_t statusBytes(const char* field)
{
    // Lines read like "VmHWM:   2048 kB"; rfind at 0 is a prefix test, and the kB figure times
    // 1024 gives bytes, so that example gives 2097152.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream in(line.substr(key.size()));
            std::uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

struct Report {
    bool decoded;
    int width;
    int height;
    std::uint64_t peakGrowth;
};

// Ends only through _exit, with 90 for a failed mmap, 91 for a short write and 92 for an
// exception, so the parent's copied state is never unwound or flushed here.
[[noreturn]] void runChild(const std::vector<std::uint8_t>& bytes, Decoder decoder, int out)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes take 2 data pages, and one more
    // page is mapped as the guard.
    const std::size_t dataPages = (bytes.size() + page - 1) / page;
    auto* area = static_cast<std::uint8_t*>(
        mmap(nullptr, (dataPages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (area == MAP_FAILED)
        _exit(90);
    std::uint8_t* guard = area + dataPages * page;
    mprotect(guard, page, PROT_NONE);
    // The last input byte sits just before the guard page. Empty input starts at the guard itself
    // with length 0.
    std::uint8_t* data = guard - bytes.size();
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());

    if (childMeasuresMemory()) {
        // Room for the decode of a sound image, far less than a runaway one would take.
        const rlim_t limit = statusBytes("VmSize") + (rlim_t{1} << 30);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
        std::ofstream("/proc/self/clear_refs") << "5";   // restart the peak from here
    }
    Report report{};
    // An exception must end the child here, never reach the test framework's copy in it.
    try {
        const std::uint64_t before = statusBytes("VmHWM");
        const auto image = decoder(std::span<const std::uint8_t>(data, bytes.size()));
        const std::uint64_t after = statusBytes("VmHWM");
        report = {image.has_value(), image ? image->width : 0, image ? image->height : 0,
                  after > before ? after - before : 0};
    } catch (...) {
        _exit(92);
    }
    // Anything short of the whole struct counts as a failure, since the parent needs exactly
    // sizeof(Report) bytes.
    if (write(out, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
        _exit(91);
    _exit(0);
}
} // namespace

// Under AddressSanitizer the child neither caps its address space nor resets the peak.
bool childMeasuresMemory()
{
    return !testing_support::kAddressSanitizer;
}

ChildDecode decodeInChild(const std::vector<std::uint8_t>& bytes, Decoder decoder)
{
    ChildDecode result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.ending = "no pipe";
        return result;
    }
    std::fflush(nullptr);   // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        runChild(bytes, decoder, fds[1]);
    }
    // The parent's write end is closed so that read sees end of file if the child dies before
    // writing, and got then falls short.
    close(fds[1]);
    Report report{};
    const ssize_t got = read(fds[0], &report, sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A fault on the guard page ends up here as "signal" plus its number.
    if (WIFSIGNALED(status)) {
        result.ending = "signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0 || got != static_cast<ssize_t>(sizeof report)) {
        // Exit 92 is reported as an exception. Any other nonzero code, or a short report even with
        // exit 0, is reported as "exit N".
        result.ending = WEXITSTATUS(status) == 92 ? "an exception" : "exit " + std::to_string(WEXITSTATUS(status));
    } else {
        result.finished = true;
        result.decoded = report.decoded;
        result.width = report.width;
        result.height = report.height;
        result.peakGrowth = report.peakGrowth;
    }
    return result;
}

} // namespace image_testing
