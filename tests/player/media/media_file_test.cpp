// Which names stand for a file of the show: bare file names only, inside the show's folder.

#include "player/media/media_file.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaFile, OnlyBareFileNamesNameAFileInTheFolder)
{
    struct Case {
        std::string name;
        bool bare;
    };
    const Case cases[] = {
        {"ball.png", true},
        {"tempScript.scc", true},
        {"..ball.png", true},
        {"a b.wav", true},
        {"back\\slash.png", true},   // a backslash is a plain character of a file name here
        {"", false},
        {".", false},
        {"..", false},
        {"sub/ball.png", false},
        {"../ball.png", false},
        {"/etc/passwd", false},
        {"ball.png/", false},
        {std::string("ball.png\0.txt", 13), false},
    };
    const std::filesystem::path folder = "/tmp/vantel-show-abc";
    for (const Case& c : cases) {
        EXPECT_EQ(isBareFileName(c.name), c.bare) << c.name;
        const std::filesystem::path file = mediaFileIn(folder, c.name);
        if (c.bare) {
            EXPECT_EQ(file, folder / c.name);
            EXPECT_EQ(file.parent_path(), folder);
        } else {
            EXPECT_TRUE(file.empty()) << c.name;
        }
    }
}

TEST(MediaFile, NoFolderNoFile)
{
    EXPECT_TRUE(mediaFileIn({}, "ball.png").empty());
}

} // namespace
