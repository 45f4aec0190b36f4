#include "editor/shell/recent_files_list.h"

#include "test_files.h"

#include <gtest/gtest.h>

namespace {

using editor::RecentEntry;
using editor::RecentFilesList;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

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
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(list.add("/s/f" + std::to_string(i) + ".scc", "f" + std::to_string(i) + ".scc"));
        list.save();
    }
    EXPECT_EQ(readBytes(folder / "recentFiles.txt"),
              "f6.scc\r\n/s/f6.scc\r\nf5.scc\r\n/s/f5.scc\r\nf4.scc\r\n/s/f4.scc\r\n"
              "f3.scc\r\n/s/f3.scc\r\nf2.scc\r\n/s/f2.scc\r\n");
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
    EXPECT_FALSE(list.add("/other/stars.scc", "stars.scc"));
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.entries()[1], (RecentEntry{"stars.scc", "/a/stars.scc"}));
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
        EXPECT_EQ(again.entries(), list.entries());
        if (c.added) {
            EXPECT_EQ(list.entries(), (std::vector<RecentEntry>{{c.title, c.path}, {"one.scc", "/x/one.scc"}}));
        } else {
            EXPECT_EQ(list.entries(), (std::vector<RecentEntry>{{"one.scc", "/x/one.scc"}}));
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
        EXPECT_EQ(readBytes(folder / "recentFiles.txt"), c.fileAfter) << c.name;
    }
}

TEST(RecentFilesList, DropAndClear) {
    ScratchFolder folder;
    RecentFilesList list(folder / "recentFiles.txt");
    list.add("/a", "a");
    list.add("/b", "b");
    list.add("/c", "c");
    list.drop(1);
    list.drop(7);
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.entries()[0].title, "c");
    EXPECT_EQ(list.entries()[1].title, "a");
    list.save();
    list.clear();
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(readBytes(folder / "recentFiles.txt"), "");
}

}  // namespace
