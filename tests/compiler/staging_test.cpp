/*
 * Tests how staged media copies are named, planned and made. `stagedNameFor` turns a media file's
 * name into a prefixed staged name, and an optional number tells apart sources that share a name.
 * `StagingPlan::stage` gives each distinct source path one staged name and keeps the list in
 * `files()`. `StagedCopier::copy` makes the copies, locks them while they live, and `removeCopies`
 * deletes them.
 */
#include "compiler/staged_copy.h"
#include "compiler/staging.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(StagedName, KeepsGoodNamesAndMendsOthers)
{
    // As the pairs show, ".jpeg" becomes ".jpg", inner dots and marks such as "<", "+" or a tab
    // become "_", a name with no extension gets ".dat", ".gz" gets a trailing "_", and an empty
    // stem becomes "media".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ball.png", "brelquarnscrtemp_ball.png"},
        {"ding.wav", "brelquarnscrtemp_ding.wav"},
        {"Big Ball.JPG", "brelquarnscrtemp_Big Ball.JPG"},
        {"photo.jpeg", "brelquarnscrtemp_photo.jpg"},
        {"my.holiday.png", "brelquarnscrtemp_my_holiday.png"},
        {"README", "brelquarnscrtemp_README.dat"},
        {"a.gz", "brelquarnscrtemp_a.gz_"},
        {"x<end>.png", "brelquarnscrtemp_x_end_.png"},
        {"a+b&c[d|e.png", "brelquarnscrtemp_a_b_c_d_e.png"},
        {".png", "brelquarnscrtemp_media.png"},
        {"tab\there.wav", "brelquarnscrtemp_tab_here.wav"},
    };
    for (const auto& [file, staged] : cases)
        EXPECT_EQ(stagedNameFor(file), staged) << file;
    EXPECT_EQ(stagedNameFor("ball.png", 2), "brelquarnscrtemp_ball_2.png");
}

TEST(StagingPlan, OneNamePerDistinctSource)
{
    StagingPlan plan;
    const std::string a = plan.stage("/pics/a/ball.png");
    const std::string b = plan.stage("/pics/b/ball.png");
    // This spells the first source with "..", yet it must map to the same name, so only two files
    // are planned.
    const std::string again = plan.stage("/pics/a/../a/ball.png");
    EXPECT_EQ(a, "brelquarnscrtemp_ball.png");
    EXPECT_EQ(b, "brelquarnscrtemp_ball_2.png");
    EXPECT_EQ(again, a);
    EXPECT_EQ(plan.files().size(), 2u);
}

// A staged copy in a shared program folder is open to others no more than its source, and is
// locked while the build that made it keeps it, so that another build leaves it alone.
TEST(StagedCopier, CopiesAreNoMoreOpenThanTheirSourceAndLockedWhileTheyLive)
{
    struct Case {
        mode_t source;
        mode_t copy;   // under the umask 022
    };
    // Each copy keeps its source's mode, gains owner read and write, and is cut by the umask: 0400
    // gives 0600 and 0666 gives 0644.
    const Case cases[] = {{0600, 0600}, {0400, 0600}, {0640, 0640}, {0604, 0604}, {0644, 0644}, {0666, 0644}};
    const mode_t oldMask = ::umask(022);
    testing_support::TempFolder folder;
    StagedCopier copier;
    std::vector<std::filesystem::path> copies;
    for (const Case& c : cases) {
        const std::string name = "pic" + std::to_string(c.source);
        testing_support::writeFile(folder / (name + ".png"), "PNG bytes");
        ::chmod((folder / (name + ".png")).c_str(), c.source);
        const auto staged = folder / ("brelquarnscrtemp_" + name + ".png");
        ASSERT_EQ(copier.copy(folder / (name + ".png"), staged, std::chrono::seconds(1)).result, CopyResult::Copied) << name;
        struct stat info {};
        ASSERT_EQ(::stat(staged.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.copy) << std::oct << c.source;
        EXPECT_EQ(testing_support::readFile(staged), "PNG bytes");
        copies.push_back(staged);
    }
    ::umask(oldMask);
    for (const auto& staged : copies) {
        const int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The copier still holds each copy's lock, so a non-blocking exclusive lock from a second
        // descriptor must fail.
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << staged;
        ::close(fd);
    }
    copier.removeCopies();
    for (const auto& staged : copies)
        EXPECT_FALSE(std::filesystem::exists(staged)) << staged;
}

} // namespace
