/*
 * Tests MediaFolder and removeStaleShowFolders with TMPDIR pointed at a per-process folder, so
 * every folder made or swept lies under base_. A MediaFolder is a new private folder that is
 * deleted with its contents when it leaves scope or on remove(), and fileFor maps only bare names
 * inside it. removeStaleShowFolders deletes leftover show folders chosen by name, owner and
 * whether a running player holds them, and returns how many went. In every case, link targets stay
 * in place.
 */
#include "player/app/media_folder.h"
#include "support/folder_lock_holder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MediaFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent runs of this test binary apart; anything left behind by
        // an earlier run with the same id is cleared first.
        base_ = fs::temp_directory_path() / ("media-folder-test-" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        // The old TMPDIR, and whether it was set at all, are kept so that TearDown restores it
        // exactly, unsetting it rather than leaving an empty value.
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old != nullptr ? old : "";
        hadTmp_ = old != nullptr;
        setenv("TMPDIR", base_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(base_);
    }
    fs::path base_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

TEST_F(MediaFolderTest, IsAFreshPrivateFolderUnderTheTemporaryFolder)
{
    MediaFolder a = MediaFolder::create();
    MediaFolder b = MediaFolder::create();
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_NE(a.path(), b.path());
    // The parent is base_ only because SetUp pointed TMPDIR there.
    EXPECT_EQ(a.path().parent_path(), base_);
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    const fs::perms perms = fs::status(a.path()).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(MediaFolderTest, RemovesEverythingInsideButNothingALinkPointsTo)
{
    const fs::path outside = base_ / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::path folderPath;
    {
        MediaFolder folder = MediaFolder::create();
        folderPath = folder.path();
        std::ofstream(folder.path() / "a.png") << "x";
        fs::create_directories(folder.path() / "sub");
        std::ofstream(folder.path() / "sub" / "b.wav") << "y";
        // Links to an outside file and to base_ itself: removal must delete the links without
        // following them, or outside.txt and base_ would go too.
        fs::create_symlink(outside, folder.path() / "link.txt");
        fs::create_directory_symlink(base_, folder.path() / "dirlink");
    }
    EXPECT_FALSE(fs::exists(folderPath));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(base_));
}

TEST_F(MediaFolderTest, GivesPathsOnlyForBareFileNames)
{
    MediaFolder folder = MediaFolder::create();
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(folder.fileFor("smile.jpg"), folder.path() / "smile.jpg");
    // Empty names, dot names, anything with a separator and absolute paths all give an empty path.
    for (const char* bad : {"", ".", "..", "../x.png", "a/b.png", "/etc/passwd"})
        EXPECT_TRUE(folder.fileFor(bad).empty()) << bad;
    // After remove() the folder is no longer usable, and fileFor refuses even good names.
    folder.remove();
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(folder.fileFor("smile.jpg").empty());
}

// A show folder of a player killed outright, left with its files.
fs::path staleFolder(const fs::path& base, const char* name)
{
    // Holds a script and a picture, the files a show folder gets.
    const fs::path folder = base / name;
    fs::create_directories(folder);
    std::ofstream(folder / "tempScript.scc") << "script";
    std::ofstream(folder / "a.png") << "picture";
    return folder;
}

TEST_F(MediaFolderTest, ALaterStartRemovesStaleShowFoldersAndOnlyThose)
{
    const fs::path victim = base_ / "victim";
    fs::create_directories(victim);
    std::ofstream(victim / "keep.txt") << "keep";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;   // makes what stands at `base_ / name`
        bool removed;
    };
    // Only a real directory named vantel-show- followed by six characters counts as stale here. A
    // link to victim, a plain file, a longer suffix and another prefix are all left.
    const Case cases[] = {
        {"vantel-show-Ab12Cd", [](const fs::path& at) { staleFolder(at.parent_path(), at.filename().c_str()); }, true},
        {"vantel-show-empty0", [](const fs::path& at) { fs::create_directories(at); }, true},
        {"vantel-show-linked", [&](const fs::path& at) { fs::create_directory_symlink(victim, at); }, false},
        {"vantel-show-file00", [](const fs::path& at) { std::ofstream(at) << "a file"; }, false},
        {"vantel-show-longer-name", [](const fs::path& at) { staleFolder(at.parent_path(), at.filename().c_str()); },
         false},
        {"other-show-Ab12Cd", [](const fs::path& at) { staleFolder(at.parent_path(), at.filename().c_str()); }, false},
    };
    for (const Case& c : cases)
        c.make(base_ / c.name);
    // A stale folder holding a link to a file outside: the link goes, its target stays.
    const fs::path withLink = staleFolder(base_, "vantel-show-Link00");
    // Links inside a stale folder point to victim's file and to victim itself; victim must come
    // out still holding its one file.
    fs::create_symlink(victim / "keep.txt", withLink / "b.png");
    fs::create_directory_symlink(victim, withLink / "c");

    // Three folders go: vantel-show-Ab12Cd, vantel-show-empty0 and vantel-show-Link00.
    EXPECT_EQ(removeStaleShowFolders(base_), 3);
    // symlink_status looks at the entry itself, so a kept link counts as existing whatever its
    // target.
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(base_ / c.name)), c.removed) << c.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(withLink)));
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(victim / "keep.txt"));
}

TEST_F(MediaFolderTest, AFolderOfARunningPlayerIsNeverRemoved)
{
    // The running player: this process, and another that holds a folder of its own.
    MediaFolder own = MediaFolder::create();
    ASSERT_TRUE(own.ok());
    std::ofstream(own.path() / "a.png") << "x";
    const fs::path otherFolder = staleFolder(base_, "vantel-show-Other0");
    // Another process's folder, which must stay for as long as the holder keeps holding it.
    testing_support::FolderLockHolder other(otherFolder);
    ASSERT_TRUE(other.holding());
    const fs::path stale = staleFolder(base_, "vantel-show-Stale0");

    // Only vantel-show-Stale0 goes; this process's own folder and the held one stay.
    EXPECT_EQ(removeStaleShowFolders(base_), 1);
    EXPECT_TRUE(fs::exists(own.path() / "a.png"));
    EXPECT_TRUE(fs::exists(otherFolder / "a.png"));
    EXPECT_FALSE(fs::exists(stale));

    // Once that player is gone outright, its folder is stale too.
    other.end();
    // After end(), the same sweep removes the folder that was held and still spares this process's
    // own.
    EXPECT_EQ(removeStaleShowFolders(base_), 1);
    EXPECT_FALSE(fs::exists(otherFolder));
    EXPECT_TRUE(fs::exists(own.path() / "a.png"));
}

TEST_F(MediaFolderTest, FoldersOfOtherUsersAreLeftAlone)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can make a folder another user owns";
    const fs::path foreign = staleFolder(base_, "vantel-show-Nobody");
    // Hands the folder to another uid; the sweep must skip it even though its name matches.
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_EQ(removeStaleShowFolders(base_), 0);
    EXPECT_TRUE(fs::exists(foreign / "a.png"));
}

} // namespace
