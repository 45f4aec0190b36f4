/*
 * Checks editor::replaceFileContents, which puts new bytes in place of a file's contents by way of
 * a temporary file beside it. The tests cover the mode the result gets and how hard and symbolic
 * links behave. They also cover which temporary names the call removes or leaves alone, and how it
 * refuses read-only files, folders and missing folders with a forms::RuntimeError of kind
 * FileAccess. Each case compares the folder's full listing afterwards, so any leftover temporary
 * shows.
 */
#include "editor/shell/file_replacement.h"

#include "editor/forms/vb_errors.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

// lstat reads a symbolic link's own mode, not its target's. The mask 07777 drops the file-type
// bits, so a plain file with mode 0640 yields 0640.
mode_t modeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// A sorted set, so comparing it with an expected set catches any extra entry, whatever order the
// directory lists them in.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The umask can only be read by setting it, so it is set to 0 and restored at once. With a mask of
// 022, a new file is expected to get 0666 & ~022 = 0644.
mode_t umaskNow() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A save still writing its temporary file (another editor's) keeps it while it holds its lock.
TEST(FileReplacement, ATemporaryFileStillBeingWrittenIsKept) {
    ScratchFolder f;
    writeBytes(f / "a.scc", "old");
    const fs::path writing = f / ".a.scc.saving-Wr1t3s";
    writeBytes(writing, "half");
    const int fd = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An exclusive flock marks a save that is still writing. flock needs no write access, so a
    // read-only descriptor is enough.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    editor::replaceFileContents(f / "a.scc", "new");
    EXPECT_EQ(readBytes(writing), "half");
    ::close(fd);
    // Closing the descriptor released the lock, so this call treats the temporary as a killed
    // save's leftover and removes it.
    editor::replaceFileContents(f / "a.scc", "newer");
    EXPECT_EQ(namesIn(f.path()), (std::set<std::string>{"a.scc"}));
    EXPECT_EQ(readBytes(f / "a.scc"), "newer");
}

TEST(FileReplacement, TargetsAsATable) {
    // prepare returns the path handed to replaceFileContents. written says whether the call must
    // succeed, and namesAfter is the folder's complete listing at the end.
    struct Case {
        const char* name;
        // Lays out the folder; returns the path to write to.
        std::function<fs::path(const ScratchFolder&)> prepare;
        bool written;
        std::string failureMentions;  // for a refusal
        std::function<void(const ScratchFolder&)> check;
        std::set<std::string> namesAfter;  // nothing else, no temporary file, is left
    };
    const std::vector<Case> cases = {
        {"a new file gets the mode of new files", [](const ScratchFolder& f) { return f / "new.scc"; }, true, "",
         [](const ScratchFolder& f) {
             EXPECT_EQ(readBytes(f / "new.scc"), "new");
             EXPECT_EQ(modeOf(f / "new.scc"), 0666 & ~umaskNow());
         },
         {"new.scc"}},
        {"an existing file keeps its mode; another name of the old file keeps the old bytes",
         [](const ScratchFolder& f) {
             writeBytes(f / "a.scc", "old");
             fs::permissions(f / "a.scc", fs::perms(0640));
             // second-name.scc still reads old afterwards, so the new bytes went into another file
             // that took the name a.scc, and it got the old mode 0640.
             fs::create_hard_link(f / "a.scc", f / "second-name.scc");
             return f / "a.scc";
         },
         true, "",
         [](const ScratchFolder& f) {
             EXPECT_EQ(readBytes(f / "a.scc"), "new");
             EXPECT_EQ(modeOf(f / "a.scc"), 0640u);
             EXPECT_EQ(readBytes(f / "second-name.scc"), "old");
         },
         {"a.scc", "second-name.scc"}},
        {"a link stays a link and the file it points at gets the bytes",
         [](const ScratchFolder& f) {
             fs::create_directory(f / "real");
             writeBytes(f / "real" / "a.scc", "old");
             // The link is followed: the file in real is replaced, the link stays, and no
             // temporary remains in real.
             fs::create_symlink("real/a.scc", f / "link.scc");
             return f / "link.scc";
         },
         true, "",
         [](const ScratchFolder& f) {
             EXPECT_TRUE(fs::is_symlink(f / "link.scc"));
             EXPECT_EQ(readBytes(f / "real" / "a.scc"), "new");
             EXPECT_EQ(namesIn(f / "real"), std::set<std::string>{"a.scc"});
         },
         {"link.scc", "real"}},
        {"a file planted under a guessable temporary name is left alone",
         [](const ScratchFolder& f) {
             writeBytes(f / "victim.txt", "precious");
             writeBytes(f / "a.scc", "old");
             // This name, built from the process id, is neither written through nor removed, so
             // victim.txt keeps its bytes.
             fs::create_symlink(f / "victim.txt", f / ("a.scc.saving-" + std::to_string(::getpid())));
             return f / "a.scc";
         },
         true, "",
         [](const ScratchFolder& f) {
             EXPECT_EQ(readBytes(f / "a.scc"), "new");
             EXPECT_EQ(readBytes(f / "victim.txt"), "precious");
         },
         {"a.scc", "victim.txt", "a.scc.saving-" + std::to_string(::getpid())}},
        {"temporary files that killed saves of the file left are removed; others are kept",
         [](const ScratchFolder& f) {
             writeBytes(f / "a.scc", "old");
             writeBytes(f / "victim.txt", "precious");
             // Only a dot, the target's name, '.saving-' and exactly six letters or digits count
             // as a leftover. Three characters, another target, no leading dot or an extra suffix
             // stay.
             for (const char* name : {".a.scc.saving-Ab12Cd", ".a.scc.saving-XXXXXX", ".a.scc.saving-abc",
                                      ".b.scc.saving-Ab12Cd", "a.scc.saving-Ab12Cd", ".a.scc.saving-Ab12Cd.x"})
                 writeBytes(f / name, "left over");
             // A link and a folder under leftover names stay too, so only plain files are removed.
             fs::create_symlink(f / "victim.txt", f / ".a.scc.saving-Lnk123");
             fs::create_directory(f / ".a.scc.saving-Dir123");
             return f / "a.scc";
         },
         true, "",
         [](const ScratchFolder& f) {
             EXPECT_EQ(readBytes(f / "a.scc"), "new");
             EXPECT_EQ(readBytes(f / "victim.txt"), "precious");
         },
         {"a.scc", "victim.txt", ".a.scc.saving-abc", ".b.scc.saving-Ab12Cd", "a.scc.saving-Ab12Cd",
          ".a.scc.saving-Ab12Cd.x", ".a.scc.saving-Lnk123", ".a.scc.saving-Dir123"}},
        {"a read-only file is refused, also for the super-user",
         [](const ScratchFolder& f) {
             writeBytes(f / "ro.scc", "old");
             // This holds for any user running the test, so the refusal cannot rest on the system
             // denying the write, which the super-user bypasses.
             fs::permissions(f / "ro.scc", fs::perms(0444));
             return f / "ro.scc";
         },
         false, "is read-only",
         [](const ScratchFolder& f) {
             EXPECT_EQ(readBytes(f / "ro.scc"), "old");
             EXPECT_EQ(modeOf(f / "ro.scc"), 0444u);
         },
         {"ro.scc"}},
        {"a folder is no file to replace",
         [](const ScratchFolder& f) {
             fs::create_directory(f / "dir.scc");
             return f / "dir.scc";
         },
         false, "is no plain file", [](const ScratchFolder& f) { EXPECT_TRUE(fs::is_empty(f / "dir.scc")); },
         {"dir.scc"}},
        {"a missing folder", [](const ScratchFolder& f) { return f / "missing" / "a.scc"; }, false,
         "could not be written", [](const ScratchFolder&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const fs::path target = c.prepare(folder);
        try {
            // A success where written is false, or a refusal where it is true, fails the case. Any
            // exception other than forms::RuntimeError ends the test.
            editor::replaceFileContents(target, "new");
            EXPECT_TRUE(c.written);
        } catch (const forms::RuntimeError& e) {
            EXPECT_FALSE(c.written) << e.description();
            EXPECT_EQ(e.kind(), forms::ErrorKind::FileAccess);
            EXPECT_NE(e.description().find(c.failureMentions), std::string::npos) << e.description();
            EXPECT_NE(e.description().find(target.string()), std::string::npos) << e.description();
        }
        // These checks run after refusals too, so a failed call must leave the folder as it was.
        // For the missing folder, that means an empty listing.
        c.check(folder);
        EXPECT_EQ(namesIn(folder.path()), c.namesAfter);
    }
}

}  // namespace
