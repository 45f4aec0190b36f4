// A program folder that others can write to: names planted there (links to a user's files)
// are replaced, never written through.
#include "kelbrin_fixture.h"

#include <unistd.h>

namespace {

using namespace compiler_testing;

enum class Plant { SymbolicLink, HardLink, DanglingLink };

struct PlantedCase {
    const char* name;
    Plant plant;
    bool sourceExists;
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

class PlantedStagedName : public KelbrinTest, public ::testing::WithParamInterface<PlantedCase> {};

// With a link under the staged name of "sun.png", the build leaves the link's target as it
// was, and the screensaver carries the picture's own bytes (none when it is missing).
TEST_P(PlantedStagedName, LeavesTheLinkedFileAlone)
{
    const PlantedCase& c = GetParam();
    const std::string sun = "\x89PNG sun\0bytes"s;
    if (c.sourceExists)
        writeFile(media / "sun.png", sun);
    const fs::path victim = elsewhere / "thesis.txt";
    const fs::path planted = program / "brelquarnscrtemp_sun.png";
    if (c.plant == Plant::DanglingLink) {
        fs::create_symlink(victim, planted);
    } else {
        writeFile(victim, "another user's work");
        if (c.plant == Plant::SymbolicLink)
            fs::create_symlink(victim, planted);
        else
            fs::create_hard_link(victim, planted);
    }
    writeFile(program / "defaultscript.scc", "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&" + (media / "sun.png").string() +
                                                 "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&");

    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    if (c.plant == Plant::DanglingLink)
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "a file was made through the link";
    else
        EXPECT_EQ(readFile(victim), "another user's work");
    const std::string record = "<image>brelquarnscrtemp_sun.png" + (c.sourceExists ? sun : "") + "<end>";
    EXPECT_NE(readFile(program / "newScreensaver.scr").find(record), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedStagedName,
    ::testing::Values(PlantedCase{"SymbolicLink", Plant::SymbolicLink, true},
                      PlantedCase{"HardLink", Plant::HardLink, true},
                      PlantedCase{"DanglingLink", Plant::DanglingLink, true},
                      PlantedCase{"SymbolicLinkMissingSource", Plant::SymbolicLink, false},
                      PlantedCase{"HardLinkMissingSource", Plant::HardLink, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand-over script a hard link to the user's own script (a symbolic link is refused): the
// compiler reads it, and puts its rewritten script (naming the staged copies) in place of the
// link.
TEST_F(KelbrinTest, AHardLinkedHandOverScriptKeepsTheUsersScript)
{
    writeFile(media / "ball.png", "BALL");
    const std::string script = "\r\n[scrScript]&Mine&|0&0&0&0&1&<Sprite>&A&" + (media / "ball.png").string() +
                               "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
    const fs::path users = elsewhere / "show.scc";
    writeFile(users, script);
    fs::create_hard_link(users, program / "defaultscript.scc");

    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(users), script);
    EXPECT_EQ(fs::hard_link_count(users), 1u);
    EXPECT_NE(readFile(program / "defaultscript.scc").find("&A&\\brelquarnscrtemp_ball.png&"), std::string::npos);
    EXPECT_NE(readFile(program / "newScreensaver.scr").find("<image>brelquarnscrtemp_ball.pngBALL<end>"),
              std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

} // namespace
