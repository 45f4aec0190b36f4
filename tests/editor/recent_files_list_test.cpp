/*
 * Tests the recent-files list. It covers reading its file, adding entries newest first up to five,
 * refusing duplicate titles and titles or paths that hold line breaks, dropping and clearing
 * entries, and how it treats whatever stands at its file name. Each entry is written as a title
 * line then a path line, each ended by CR LF, and reading leaves the file's bytes as they were.
 * The last test runs each case in a forked child with bounded memory and time, so a read that
 * blocks or grows without end shows as a failure instead of hanging the suite.
 */
#include "editor/shell/recent_files_list.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using editor::RecentEntry;
using editor::RecentFilesList;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

// A missing file is created empty rather than reported as an error.
TEST(RecentFilesList, MissingFileIsCreatedEmpty) {
    ScratchFolder folder;
    RecentFilesList list(folder / "recentFiles.txt");
    list.read();
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "recentFiles.txt"));
    EXPECT_EQ(readBytes(folder / "recentFiles.txt"), "");
}

TEST(RecentFilesList, SixAddedFilesLeaveTheLastFiveNewestFirst) {
    ScratchFolder folder;
    RecentFilesList list(folder / "recentFiles.txt");
    list.read();
    // Six adds with a save after each. The sixth add pushes f1 out, so the file holds f6 down to
    // f2: five entries of two lines each.
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(list.add("/s/f" + std::to_string(i) + ".scc", "f" + std::to_string(i) + ".scc"));
        list.save();
    }
    EXPECT_EQ(readBytes(folder / "recentFiles.txt"),
              "f6.scc\r\n/s/f6.scc\r\nf5.scc\r\n/s/f5.scc\r\nf4.scc\r\n/s/f4.scc\r\n"
              "f3.scc\r\n/s/f3.scc\r\nf2.scc\r\n/s/f2.scc\r\n");
    // A second list reading the same file shows that the saved form reads back in the same order.
    RecentFilesList again(folder / "recentFiles.txt");
    again.read();
    ASSERT_EQ(again.entries().size(), 5u);
    EXPECT_EQ(again.entries()[0], (RecentEntry{"f6.scc", "/s/f6.scc"}));
    EXPECT_EQ(again.entries()[4], (RecentEntry{"f2.scc", "/s/f2.scc"}));
}

TEST(RecentFilesList, ATitleAlreadyListedChangesNothing) {
    ScratchFolder folder;
    RecentFilesList list(folder / "recentFiles.txt");
    list.add("/a/stars.scc", "stars.scc");
    list.add("/a/moon.scc", "moon.scc");
    // Titles are compared, not paths. stars.scc is refused even from another folder, and the old
    // entry keeps its path.
    EXPECT_FALSE(list.add("/other/stars.scc", "stars.scc"));
    ASSERT_EQ(list.entries().size(), 2u);
    // Index 1, because moon.scc was added later and stands first.
    EXPECT_EQ(list.entries()[1], (RecentEntry{"stars.scc", "/a/stars.scc"}));
    // Stars.scc differs from stars.scc only in letter case, so it counts as a new title.
    EXPECT_TRUE(list.add("/b/Stars.scc", "Stars.scc"));  // letter case counts
}

TEST(RecentFilesList, AddingAsATable) {
    // A line break in a title or path would split its entry over more lines of the file, and
    // items would then open paths that do not match their titles: such entries are refused.
    struct Case {
        const char* name;
        std::string path;
        std::string title;
        bool added;
    };
    const std::vector<Case> cases = {
        {"plain", "/x/new.scc", "new.scc", true},
        {"spaces and ampersands", "/x/a b&c.scc", "a b&c.scc", true},
        {"LF in the title", "/x/a\nb.scc", "a\nb.scc", false},
        {"CR in the title only", "/x/ab.scc", "a\rb.scc", false},
        {"LF in the folder of the path", "/x\n/evil/ab.scc", "ab.scc", false},
        {"CR LF in the path", "/x/ab.scc\r\n/etc/passwd", "ab.scc", false},
        {"title already listed", "/other/one.scc", "one.scc", false},
    };
    // Each case starts from a fresh folder holding one saved entry, so a refusal can be checked
    // against an unchanged file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        RecentFilesList list(folder / "recentFiles.txt");
        ASSERT_TRUE(list.add("/x/one.scc", "one.scc"));
        list.save();
        EXPECT_EQ(list.add(c.path, c.title), c.added);
        list.save();
        RecentFilesList again(folder / "recentFiles.txt");
        again.read();
        // Whether the add succeeded or was refused, reading the saved file must give exactly the
        // entries held in memory.
        EXPECT_EQ(again.entries(), list.entries());
        if (c.added) {
            EXPECT_EQ(list.entries(), (std::vector<RecentEntry>{{c.title, c.path}, {"one.scc", "/x/one.scc"}}));
        } else {
            EXPECT_EQ(list.entries(), (std::vector<RecentEntry>{{"one.scc", "/x/one.scc"}}));
            // A refused add leaves no trace in the saved bytes.
            EXPECT_EQ(readBytes(folder / "recentFiles.txt"), "one.scc\r\n/x/one.scc\r\n");
        }
    }
}

TEST(RecentFilesList, ReadingAsATable) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<RecentEntry> entries;
        std::string fileAfter;
    };
    // Line ends may be CR LF, LF or CR. At most five entries are read, an entry with an empty
    // title is skipped, and a trailing title with no path after it is dropped.
    const std::vector<Case> cases = {
        {"three entries, CR LF", "a\r\n/x/a\r\nb\r\n/x/b\r\nc\r\n/x/c\r\n",
         {{"a", "/x/a"}, {"b", "/x/b"}, {"c", "/x/c"}}, "a\r\n/x/a\r\nb\r\n/x/b\r\nc\r\n/x/c\r\n"},
        {"LF and CR line ends", "a\n/x/a\rb\n/x/b", {{"a", "/x/a"}, {"b", "/x/b"}}, "a\n/x/a\rb\n/x/b"},
        {"only five are read", "1\n/1\n2\n/2\n3\n/3\n4\n/4\n5\n/5\n6\n/6\n",
         {{"1", "/1"}, {"2", "/2"}, {"3", "/3"}, {"4", "/4"}, {"5", "/5"}}, "1\n/1\n2\n/2\n3\n/3\n4\n/4\n5\n/5\n6\n/6\n"},
        {"an empty title leaves its entry out", "\r\n/x/gone\r\nb\r\n/x/b\r\n", {{"b", "/x/b"}},
         "\r\n/x/gone\r\nb\r\n/x/b\r\n"},
        {"a title without its path is left out alone", "a\r\n/x/a\r\nc\r\n/x/c\r\nb\r\n",
         {{"a", "/x/a"}, {"c", "/x/c"}}, "a\r\n/x/a\r\nc\r\n/x/c\r\nb\r\n"},
        {"a lone title gives the empty list", "b", {}, "b"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        writeBytes(folder / "recentFiles.txt", c.file);
        RecentFilesList list(folder / "recentFiles.txt");
        list.read();
        EXPECT_EQ(list.entries(), c.entries) << c.name;
        // Reading never rewrites the file, even when entries were skipped.
        EXPECT_EQ(readBytes(folder / "recentFiles.txt"), c.fileAfter) << c.name;
    }
}

TEST(RecentFilesList, DropAndClear) {
    ScratchFolder folder;
    RecentFilesList list(folder / "recentFiles.txt");
    list.add("/a", "a");
    list.add("/b", "b");
    list.add("/c", "c");
    // The list is c, b, a. drop(1) removes b, and drop(7) lies past the end and changes nothing.
    list.drop(1);
    list.drop(7);
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.entries()[0].title, "c");
    EXPECT_EQ(list.entries()[1].title, "a");
    list.save();
    list.clear();
    EXPECT_TRUE(list.entries().empty());
    // clear also empties the file, although the save before it had written c and a.
    EXPECT_EQ(readBytes(folder / "recentFiles.txt"), "");
}

// The program folder may come from anywhere (downloaded, shared): what stands at the list's
// name is read only when it is a plain file of a list's size, never followed, waited on or
// read without end, and a save puts a new file in its place. Each case runs in a child
// process, so that a read that waits or grows without end is ended and seen.
TEST(RecentFilesList, WhatStandsAtTheNameIsNeverFollowedOrWaitedOnAsATable) {
    namespace fs = std::filesystem;
    // Bytes that would parse as a valid entry, so any read through a link shows up as a nonempty
    // list.
    const std::string kOtherList = "mine.scc\r\n/home/me/mine.scc\r\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path& list, const fs::path& elsewhere)> plant;
        const char* elsewhereAfter;  // the file a link pointed at, afterwards; nullptr: none there
    };
    const Case cases[] = {
        {"a link to another file",
         [&](const fs::path& list, const fs::path& elsewhere) {
             writeBytes(elsewhere, kOtherList);
             fs::create_symlink(elsewhere, list);
         },
         "mine.scc\r\n/home/me/mine.scc\r\n"},
        {"a link to no file",
         [](const fs::path& list, const fs::path& elsewhere) { fs::create_symlink(elsewhere, list); }, nullptr},
        {"a pipe", [](const fs::path& list, const fs::path&) { editor_test::makeFifo(list); }, nullptr},
        {"a link to an endless device",
         [](const fs::path& list, const fs::path&) { fs::create_symlink("/dev/zero", list); }, nullptr},
        {"a plain file larger than any list",
         [&](const fs::path& list, const fs::path&) { writeBytes(list, kOtherList + std::string(1 << 20, 'x')); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const fs::path file = folder / "recentFiles.txt";
        const fs::path elsewhere = folder / "elsewhere.txt";
        // Planted before the fork, so the child finds the same thing at the name.
        c.plant(file, elsewhere);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
            // A read without end fails here instead of filling the machine's memory.
            const rlimit memory{rlim_t{512} << 20, rlim_t{512} << 20};
            // Caps the address space at 512 MiB (512 << 20 bytes). It is left out under
            // AddressSanitizer, which reserves far more address space than that.
            setrlimit(RLIMIT_AS, &memory);
#endif
            try {
                RecentFilesList list(file);
                list.read();
                // Exit code 1 means entries came out of whatever stood at the name.
                if (!list.entries().empty()) _exit(1);
                list.add("/n/new.scc", "new.scc");
                list.save();
                // _exit skips the atexit handlers and test framework teardown the child inherited
                // from the parent.
                _exit(0);
            } catch (...) {
                // Any exception, such as a failed save, gives exit code 2.
                _exit(2);
            }
        }
        // Only a read that waits on the pipe comes anywhere near this.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls every 10 ms instead of blocking in waitpid, so a child stuck on the pipe can be
        // killed after 60 seconds.
        while (waitpid(child, &status, WNOHANG) != child) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                // After SIGKILL, a blocking wait reaps the child and fills status.
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the list was still being read after a minute";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << "ended by signal " << WTERMSIG(status);
            // A child ended by a signal, such as the kill above or a failed allocation, has no
            // exit code to check.
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: entries read from it, 2: an error";
        // Read only when a plain file stands there now, or the test would wait or read on.
        if (!fs::is_regular_file(fs::symlink_status(file))) {
            ADD_FAILURE() << "no plain file at the name after a save";
            continue;
        }
        // The save put a plain file holding only the added entry at the name.
        EXPECT_EQ(readBytes(file), "new.scc\r\n/n/new.scc\r\n");
        if (c.elsewhereAfter)
            EXPECT_EQ(readBytes(elsewhere), c.elsewhereAfter);
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
    }
}

}  // namespace
