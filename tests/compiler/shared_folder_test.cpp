// A program folder that others can write to: names planted there (links to a user's files)
// are replaced, never written through; builds of others that run at the same time keep what
// they hold.
#include "kelbrin_fixture.h"

#include "compiler/kelbrin.h"
#include "platform/program_folder/build_hold.h"

#include <sstream>
#include <sys/file.h>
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

namespace {

using namespace compiler_testing;
using namespace std::chrono_literals;

std::string sprite(const fs::path& picture)
{
    return "<Sprite>&S&" + picture.string() + "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
}

std::string show(const std::vector<fs::path>& pictures)
{
    std::string script = "\r\n[scrScript]&S&|0&0&0&0&" + std::to_string(pictures.size()) + "&";
    for (const fs::path& picture : pictures)
        script += sprite(picture);
    return script;
}

std::string record(const std::string& name, const std::string& bytes) { return "<image>" + name + bytes + "<end>"; }

// A name in the program folder that an older build, which holds no folder, still holds: a
// build that needs the name waits there for it (up to its own minute), whatever the
// machine's pace, until the older build lets go.
class OlderBuildsFile {
public:
    static constexpr const char* kBytes = "an older build's";

    explicit OlderBuildsFile(const fs::path& name)
    {
        writeFile(name, kBytes);
        fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
    }
    ~OlderBuildsFile() { release(); }
    OlderBuildsFile(const OlderBuildsFile&) = delete;
    OlderBuildsFile& operator=(const OlderBuildsFile&) = delete;

    bool held() const { return held_; }
    void release()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Whether `build` has staged a whole copy of `bytes` under `name` and still runs.
bool stagedWhole(RunningBuild& build, const fs::path& name, const std::string& bytes)
{
    testing_support::waitUntil(
        [&] {
            std::error_code error;
            return fs::file_size(name, error) == bytes.size() || build.wait(0ms).has_value();
        },
        10s);
    return readFile(name) == bytes && !build.wait(0ms).has_value();
}

// How a user hands over the next show's script while a build runs.
enum class HandOver { WrittenInPlace, PutInPlaceByRename };

struct BesideCase {
    const char* name;
    HandOver handOver;
};

void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

class BuildBesideARunningOne : public KelbrinTest, public ::testing::WithParamInterface<BesideCase> {};

// Two builds in one program folder: one the editor started (it holds the folder and passed
// its hold on), and one started from the console beside it, on a script handed over while the
// first was staging its media. The second waits for the folder; the first leaves the new
// script alone; neither takes the other's media copies or screensaver file, and both
// screensavers are whole.
TEST_P(BuildBesideARunningOne, WaitsForItAndBothScreensaversAreWhole)
{
    const std::string sun = "\x89PNG the sun";
    const std::string moon = "\x89PNG the moon";
    const std::string big(std::size_t{1} << 20, 'B');
    writeFile(media / "sun.png", sun);
    writeFile(media / "moon.png", moon);
    writeFile(media / "big.png", big);
    writeFile(program / "defaultscript.scc", show({media / "sun.png", media / "big.png"}));
    // The first build stages the sun, then waits for the big picture's staged name.
    OlderBuildsFile older(program / "brelquarnscrtemp_big.png");
    ASSERT_TRUE(older.held());

    program_folder::BuildHold editor(program.path());
    ASSERT_TRUE(editor.held());
    RunningBuild first(program.path(), elsewhere / "first.txt", editor.descriptor());
    ASSERT_TRUE(stagedWhole(first, program / "brelquarnscrtemp_sun.png", sun)) << first.errors();

    // Another user's show naming the sun too, built from the console.
    const std::string second = show({media / "moon.png", media / "sun.png"});
    if (GetParam().handOver == HandOver::WrittenInPlace) {
        writeFile(program / "defaultscript.scc", second);
    } else {
        writeFile(elsewhere / "next.scc", second);
        fs::rename(elsewhere / "next.scc", program / "defaultscript.scc");
    }
    RunningBuild beside(program.path(), elsewhere / "beside.txt");
    EXPECT_TRUE(beside.runsAfter(1500ms)) << "it did not wait for the folder: " << beside.errors();

    older.release();
    ASSERT_EQ(first.wait(60s), 0) << first.errors();
    EXPECT_NE(first.errors().find("was handed over anew while this build ran; it is left as it is"),
              std::string::npos)
        << first.errors();
    EXPECT_EQ(readFile(program / "defaultscript.scc"), second);
    const std::string firstSaver = readFile(program / "newScreensaver.scr");
    EXPECT_NE(firstSaver.find(record("brelquarnscrtemp_sun.png", sun) + record("brelquarnscrtemp_big.png", big)),
              std::string::npos);
    // The editor moves the screensaver away and lets go of the folder; the other build goes on.
    fs::rename(program / "newScreensaver.scr", elsewhere / "first.scr");
    editor.release();
    ASSERT_EQ(beside.wait(60s), 0) << beside.errors();
    EXPECT_EQ(beside.errors(), "");
    EXPECT_NE(readFile(program / "newScreensaver.scr")
                  .find(record("brelquarnscrtemp_moon.png", moon) + record("brelquarnscrtemp_sun.png", sun)),
              std::string::npos);
    EXPECT_EQ(readFile(elsewhere / "first.scr"), firstSaver);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildBesideARunningOne,
    ::testing::Values(BesideCase{"ScriptWrittenInPlace", HandOver::WrittenInPlace},
                      BesideCase{"ScriptPutInPlaceByRename", HandOver::PutInPlaceByRename}),
    [](const auto& info) { return std::string(info.param.name); });

// Kelbrin started twice by hand on one hand-over script: the first build rewrites it to name
// its staged copies, which go as it ends. The second refuses that script, says why, and leaves
// the folder as it was, the first screensaver included.
TEST_F(KelbrinTest, ABuildOnAScriptABuildHasUsedFailsAndTouchesNothing)
{
    const std::string sun = "\x89PNG the sun";
    writeFile(media / "sun.png", sun);
    writeFile(program / "defaultscript.scc", show({media / "sun.png"}));
    ASSERT_EQ(compile(program.path()).exitCode, 0);
    const std::string used = readFile(program / "defaultscript.scc");
    const std::string screensaver = readFile(program / "newScreensaver.scr");
    ASSERT_NE(screensaver.find(record("brelquarnscrtemp_sun.png", sun)), std::string::npos);

    const auto again = compile(program.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("Kelbrin: the script " + (program / "defaultscript.scc").string() +
                             " was already used by a build: it names its media by staged copies "
                             "(\\brelquarnscrtemp_sun.png) that lived only while that build ran. Hand the "
                             "script over again and build once more."),
              std::string::npos)
        << again.err;
    EXPECT_EQ(again.err.find("missing media file"), std::string::npos) << again.err;
    EXPECT_EQ(readFile(program / "newScreensaver.scr"), screensaver);
    EXPECT_EQ(readFile(program / "defaultscript.scc"), used);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});

    // Handed over again, it builds.
    writeFile(program / "defaultscript.scc", show({media / "sun.png"}));
    const auto handedOver = compile(program.path());
    EXPECT_EQ(handedOver.exitCode, 0) << handedOver.err;
    EXPECT_EQ(readFile(program / "newScreensaver.scr"), screensaver);
}

struct UsedCase {
    const char* name;
    const char* script;   // a hand-over script that a build rewrote
    const char* staged;   // the staged reference named in the message
    bool copyLeft;        // a killed build left the staged copy behind
};

void PrintTo(const UsedCase& c, std::ostream* out) { *out << c.name; }

class UsedScript : public KelbrinTest, public ::testing::WithParamInterface<UsedCase> {};

// Whichever media reference names a staged copy, and whether or not a killed build left that
// copy (a copy no build holds is removed by the next build, never built from), the script is
// refused and nothing in the folder is removed or written.
TEST_P(UsedScript, IsRefusedWithoutTouchingTheFolder)
{
    const UsedCase& c = GetParam();
    writeFile(program / "defaultscript.scc", c.script);
    writeFile(program / "newScreensaver.scr", "an earlier screensaver");
    if (c.copyLeft)
        writeFile(program / std::string(c.staged).substr(1), "a killed build's copy");
    const std::vector<std::string> before = leftovers();

    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("was already used by a build: it names its media by staged copies (" +
                              std::string(c.staged) + ")"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(program / "newScreensaver.scr"), "an earlier screensaver");
    EXPECT_EQ(leftovers(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsedScript,
    ::testing::Values(
        UsedCase{"Picture",
                 "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&\\brelquarnscrtemp_sun.png&1&1&8&8&d&<Path>&1&1&P&"
                 "<Point>&&0&100&0&1&1&&",
                 "\\brelquarnscrtemp_sun.png", false},
        UsedCase{"PointSound",
                 "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&Hi&Text&1&1&0&0&Serif&<Path>&1&1&P&"
                 "<Point>&&0&100&0&1&1&\\brelquarnscrtemp_ding.wav|0&",
                 "\\brelquarnscrtemp_ding.wav", false},
        UsedCase{"Music",
                 "\r\n[scrScript]&S&\\brelquarnscrtemp_song.mp3|1&0&0&0&1&<Sprite>&Hi&Text&1&1&0&0&Serif&"
                 "<Path>&1&1&P&<Point>&&0&100&0&1&1&&",
                 "\\brelquarnscrtemp_song.mp3", false},
        UsedCase{"PictureWhoseCopyAKilledBuildLeft",
                 "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&\\brelquarnscrtemp_sun.png&1&1&8&8&d&<Path>&1&1&P&"
                 "<Point>&&0&100&0&1&1&&",
                 "\\brelquarnscrtemp_sun.png", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A staged copy cut short by another program while the build runs (after it was staged,
// before it is packed) fails the build, which says so: the screensaver would miss the bytes.
TEST_F(KelbrinTest, AStagedCopyCutShortFailsTheBuild)
{
    const std::string sun = "\x89PNG the sun";
    writeFile(media / "sun.png", sun);
    writeFile(media / "big.png", std::string(std::size_t{1} << 20, 'B'));
    writeFile(program / "defaultscript.scc", show({media / "sun.png", media / "big.png"}));
    // The build stages the sun, then waits for the big picture's staged name.
    OlderBuildsFile older(program / "brelquarnscrtemp_big.png");
    ASSERT_TRUE(older.held());

    RunningBuild build(program.path(), elsewhere / "errors.txt");
    ASSERT_TRUE(stagedWhole(build, program / "brelquarnscrtemp_sun.png", sun)) << build.errors();
    fs::resize_file(program / "brelquarnscrtemp_sun.png", 3);
    older.release();
    EXPECT_EQ(build.wait(60s), 1);
    EXPECT_NE(build.errors().find("the staged copy " + (program / "brelquarnscrtemp_sun.png").string() +
                                  " changed while the screensaver was written"),
              std::string::npos)
        << build.errors();
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

struct HeldCase {
    const char* name;
    const char* held;      // the name a running build holds
    const char* message;   // what the build says, before the held file's path
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldName : public KelbrinTest, public ::testing::WithParamInterface<HeldCase> {};

// A name the build needs that another running build holds (without holding the folder, as an
// older build would): the build waits for it, then gives up and names it, and the held file
// stays as it was.
TEST_P(HeldName, IsWaitedForAndNamedNeverRemoved)
{
    const HeldCase& c = GetParam();
    writeFile(media / "sun.png", "\x89PNG the sun");
    writeFile(program / "defaultscript.scc", show({media / "sun.png"}));
    OlderBuildsFile older(program / c.held);
    ASSERT_TRUE(older.held());

    std::ostringstream console, errors;
    EXPECT_EQ(Kelbrin(program.path(), console, errors, 300ms).run(), 1);
    older.release();
    EXPECT_NE(errors.str().find(std::string(c.message) + (program / c.held).string() +
                                " is held by another build; gave up after 1 second"),
              std::string::npos)
        << errors.str();
    EXPECT_EQ(readFile(program / c.held), OlderBuildsFile::kBytes);
    EXPECT_EQ(leftovers(), std::vector<std::string>{c.held});
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldName,
    ::testing::Values(HeldCase{"StagedCopy", "brelquarnscrtemp_sun.png", "the staged copy "},
                      HeldCase{"Screensaver", "newScreensaver.scr", "the screensaver file "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
