// A build on a full file system says so: the compiler runs in a program folder on a small
// tmpfs (mounted in a mount namespace of a child process, so nothing outlives the test).
#include "kelbrin_fixture.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace compiler_testing;

constexpr int kCannotMount = 77;

bool writeText(const fs::path& file, const std::string& text)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::close(fd) == 0;
}

// A private mount namespace: as root directly, else as root of a user namespace of our own.
bool enterOwnMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

struct FullDiskCase {
    const char* name;
    std::size_t coreSize;
    std::size_t mediaSize;   // 0: a show of text alone
    std::size_t freeBytes;   // left on the file system once the program folder is laid out
    const char* message;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class FullDisk : public KelbrinTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, IsReportedAsSuchAndLeavesNothing)
{
    const FullDiskCase& c = GetParam();
    TempFolder disk;      // the tmpfs goes over it, in the child's namespace alone
    TempFolder results;   // what the child saw, for the test to read
    const std::string m = (media / "sky.png").string();
    writeFile(media / "sky.png", std::string(c.mediaSize, 's'));
    const std::string script = "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&" +
                               (c.mediaSize != 0 ? "A&" + m : std::string("A&Text")) +
                               "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path at = disk.path();
        if (!enterOwnMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256m") != 0)
            _exit(kCannotMount);
        fs::copy_file(KELBRIN_PROGRAM, at / "Kelbrin");
        writeFile(at / "Ostrel.scr", std::string(c.coreSize, 'C'));
        writeFile(at / "defaultscript.scc", script);
        struct statvfs fsInfo {};
        statvfs(at.c_str(), &fsInfo);
        const std::size_t used = (fsInfo.f_blocks - fsInfo.f_bfree) * fsInfo.f_frsize;
        const std::string size = "size=" + std::to_string(used + c.freeBytes);
        if (mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) != 0)
            _exit(kCannotMount);
        const auto result = runProgram(at / "Kelbrin", at);
        std::string left;
        for (const std::string& name : filesIn(at))
            if (name != "Kelbrin" && name != "Ostrel.scr" && name != "defaultscript.scc")
                left += name + "\n";
        writeFile(results / "exit", std::to_string(result.exitCode));
        writeFile(results / "err", result.err);
        writeFile(results / "left", left);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount)
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(results / "exit"), "1");
    const std::string err = readFile(results / "err");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find(": No space left on device"), std::string::npos) << err;
    EXPECT_EQ(readFile(results / "left"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
    ::testing::Values(FullDiskCase{"PlayerCore", 1 << 20, 0, 256 << 10, "cannot copy the player core"},
                      FullDiskCase{"StagedCopy", 4096, 1 << 20, 256 << 10, "cannot write the staged copy"},
                      FullDiskCase{"MediaRecords", 4096, 400 << 10, 600 << 10, "cannot write the media records"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
