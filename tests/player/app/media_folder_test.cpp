#include "player/app/media_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MediaFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = fs::temp_directory_path() / ("media-folder-test-" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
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
    for (const char* bad : {"", ".", "..", "../x.png", "a/b.png", "/etc/passwd"})
        EXPECT_TRUE(folder.fileFor(bad).empty()) << bad;
    folder.remove();
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(folder.fileFor("smile.jpg").empty());
}

} // namespace
