#include "compiler/staging.h"

#include <gtest/gtest.h>

namespace {

TEST(StagedName, KeepsGoodNamesAndMendsOthers)
{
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
    const std::string again = plan.stage("/pics/a/../a/ball.png");
    EXPECT_EQ(a, "brelquarnscrtemp_ball.png");
    EXPECT_EQ(b, "brelquarnscrtemp_ball_2.png");
    EXPECT_EQ(again, a);
    EXPECT_EQ(plan.files().size(), 2u);
}

} // namespace
