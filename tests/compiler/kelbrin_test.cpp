// The compiler run as the editor runs it: the screensaver it writes, what it reports, what
// it leaves.
#include "kelbrin_fixture.h"

#include "script/file_transfer.h"

#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace compiler_testing;

// The show names ding.wav three times, and song.mp3 as music. The test expects one record per
// distinct file, in the order picture, sound, music. It also checks the console report, the exec
// bit on the output, and that the staged copies are gone.
TEST_F(KelbrinTest, BuildsTheScreensaverByteForByte)
{
    // "<en" and "<en[int" are marker prefixes cut short. A reader that matches markers byte by
    // byte must take them as data. The `s` suffix keeps the NUL in the string.
    const std::string ball = "PNG\0\r\n<end>\r<en[int\n"s;
    const std::string ding = "RIFF\0<end>\r\n<en<image>x"s;   // "<end>" and a marker inside a sound
    const std::string song = "ID3\0\0\n\n"s;
    writeFile(media / "ball.png", ball);
    writeFile(media / "ding.wav", ding);
    writeFile(media / "song.mp3", song);
    const std::string m = media.path().string();

    // Points end in a sound with "|0", a sound with "|-1", a sound with no "|" part, or nothing.
    // The music field carries "|1". These variants are what the rewritten script below is compared
    // against.
    writeFile(program / "defaultscript.scc",
              "\r\n[scrScript]&My+Show&" + m + "/song.mp3|1&10&20&30&2&"
              "<Sprite>&Ball&" + m + "/ball.png&5&2&64&32&Red+ball&"
              "<Path>&2&1&Path1&"
              "<Point>&(5,500)(7,S:120:80:0)&0&100&0&512&-40&" + m + "/ding.wav|0&"
              "<Point>&&0&100&1&10&20&&"
              "<Path>&1&0&Back&"
              "<Point>&(22,1)&0&100&0&0&0&" + m + "/ding.wav&"
              "<Sprite>&Hello+there&Text&2&1&0&0&Times+New+Roman&"
              "<Path>&1&1&P&"
              "<Point>&(99,S:12:255:False:False:False:False)&0&100&0&100&200&" + m + "/ding.wav|-1&");

    // Started from the program folder itself, so the start folder and the program folder coincide.
    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string p = program.path().string();
    // Each line starts with "\n" and none ends the output. Only ball.png is reported as copied and
    // deleted, though the sound and the music are staged as records too.
    EXPECT_EQ(result.out, "\nScript: " + p + "/defaultscript.scc"
                          "\nPath: " + p +
                          "\nCopying: " + m + "/ball.png"
                          "\nDeleting temporary image files"
                          "\nPath: " + p +
                          "\nDeleting " + p + "/brelquarnscrtemp_ball.png");

    // Compared with the input, the show name becomes "none" and each media path becomes
    // "\\brelquarnscrtemp_" plus its base name. The second point's fifth field goes from 1 to 0,
    // and "Back" goes from "&1&0&" to "&1&1&". The bare "ding.wav&" gains "|".
    const std::string script =
        "\r\n[scrScript]&none&\\brelquarnscrtemp_song.mp3|1&10&20&30&2&"
        "<Sprite>&Ball&\\brelquarnscrtemp_ball.png&5&2&64&32&Red+ball&"
        "<Path>&2&1&Path1&"
        "<Point>&(5,500)(7,S:120:80:0)&0&100&0&512&-40&\\brelquarnscrtemp_ding.wav|0&"
        "<Point>&&0&100&0&10&20&&"
        "<Path>&1&1&Back&"
        "<Point>&(22,1)&0&100&0&0&0&\\brelquarnscrtemp_ding.wav|&"
        "<Sprite>&Hello+there&Text&2&1&0&0&Times+New+Roman&"
        "<Path>&1&1&P&"
        "<Point>&(99,S:12:255:False:False:False:False)&0&100&0&100&200&\\brelquarnscrtemp_ding.wav|-1&";
    // Records carry no length field. Each is "<image>", the staged name, the raw bytes, then
    // "<end>", after a fixed "[interpreter]" and an empty begin.jpg record. This is why
    // marker-like bytes in the media matter.
    const std::string records = "[interpreter]<image>begin.jpg<end>"
                                "<image>brelquarnscrtemp_ball.png" + ball + "<end>"
                                "<image>brelquarnscrtemp_ding.wav" + ding + "<end>"
                                "<image>brelquarnscrtemp_song.mp3" + song + "<end>";
    // The core is copied unchanged and the script and records follow it directly, with nothing
    // between them.
    EXPECT_EQ(readFile(program / "newScreensaver.scr"), kCore + script + records);
    EXPECT_TRUE((fs::status(program / "newScreensaver.scr").permissions() & fs::perms::owner_exec) != fs::perms::none);

    // The hand-over script now names the staged copies and keeps the screensaver's name.
    const std::string handOver = readFile(program / "defaultscript.scc");
    // The first 28 characters are "\r\n" (2), "[scrScript]" (11), "&My+Show&" (9) and "\\brelq"
    // (6). So the hand-over script keeps "My+Show", unlike the screensaver's "none", while its
    // music path is already rewritten.
    EXPECT_EQ(handOver.substr(0, 28), "\r\n[scrScript]&My+Show&\\brelq");
    // Staged copies and any work files must all be removed after a successful build.
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

// Media of sizes around the compiler's reading blocks, one after another: every record
// carries its file byte for byte, and the staged copies were the same (the screensaver is
// written from them).
TEST_F(KelbrinTest, MediaOfEverySizeComeBackByteForByte)
{
    // Sizes on both sides of one block boundary and of a few multiples, plus 0, so reads ending
    // exactly at a boundary, one byte short of it or one past it are all exercised.
    const std::size_t block = BlockReader::kBlockSize;
    const std::vector<std::size_t> sizes = {0, 1, 11, 12, block - 1, block, block + 1, block + 11,
                                            3 * block + 12, 2 * block - 11, 5};
    // The field after the four zeros is set to the sprite count, which the loop below matches with
    // one sprite per size.
    std::string script = "\r\n[scrScript]&S&|0&0&0&0&" + std::to_string(sizes.size()) + "&";
    std::string expectedScript = "\r\n[scrScript]&none&|0&0&0&0&" + std::to_string(sizes.size()) + "&";
    std::string records = "[interpreter]<image>begin.jpg<end>";
    // A fixed-seed linear congruential sequence: bits 16 and up of each step give a byte. Every
    // run gets the same bytes, NULs and marker characters included.
    unsigned seed = 1;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::string bytes(sizes[i], '\0');
        for (char& c : bytes)
            c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
        const std::string name = "m" + std::to_string(i) + ".png";
        writeFile(media / name, bytes);
        const std::string tail = "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
        script += "<Sprite>&S&" + (media / name).string() + tail;
        expectedScript += "<Sprite>&S&\\brelquarnscrtemp_" + name + tail;
        // Every name is distinct, so each file yields exactly one record, in script order.
        records += "<image>brelquarnscrtemp_" + name + bytes + "<end>";
    }
    writeFile(program / "defaultscript.scc", script);
    const auto result = compile(program.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // EXPECT_TRUE on == prints no dump of the multi-block strings when they differ.
    EXPECT_TRUE(readFile(program / "newScreensaver.scr") == kCore + expectedScript + records);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

// The script is written as defaultScript.scc, in a different case from the other tests, and the
// build is started from another folder. The screensaver is still expected to hold this script with
// the name "none".
TEST_F(KelbrinTest, TextOnlyShowStagesNothingAndLeavesTheUsersFilesAlone)
{
    writeFile(program / "defaultScript.scc", "\r\n[scrScript]&Words&|1&0&0&0&1&"
                                             "<Sprite>&Hi&Text&2&1&0&0&Arial&<Path>&1&1&P&<Point>&&0&100&0&1&2&&");
    // The name matches the compiler's work files (see the failure test). This one belongs to the
    // start folder, so it must stay as it was and no other file may appear beside it.
    writeFile(elsewhere / "tempScript_make.scc", "the user's own file");
    const auto result = compile(elsewhere.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("Copying"), std::string::npos);
    EXPECT_EQ(result.out.find("brelquarnscrtemp_"), std::string::npos);
    EXPECT_EQ(readFile(program / "newScreensaver.scr"),
              kCore + "\r\n[scrScript]&none&|1&0&0&0&1&<Sprite>&Hi&Text&2&1&0&0&Arial&<Path>&1&1&P&"
                      "<Point>&&0&100&0&1&2&&[interpreter]<image>begin.jpg<end>");
    EXPECT_EQ(readFile(elsewhere / "tempScript_make.scc"), "the user's own file");
    EXPECT_EQ(filesIn(elsewhere.path()), std::vector<std::string>{"tempScript_make.scc"});
}

// Two files named ball.png in different folders: the second is staged as ball_2.png.
// "b/./ball.png" is the same file as "b/ball.png", so sprite C reuses ball_2.png instead of
// getting a third copy.
TEST_F(KelbrinTest, SameNameInTwoFoldersKeepsBothFiles)
{
    fs::create_directories(media / "a");
    fs::create_directories(media / "b");
    writeFile(media / "a" / "ball.png", "AAA");
    writeFile(media / "b" / "ball.png", "BBB");
    const std::string m = media.path().string();
    writeFile(program / "defaultscript.scc",
              "\r\n[scrScript]&S&|0&0&0&0&3&"
              "<Sprite>&A&" + m + "/a/ball.png&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&"
              "<Sprite>&B&" + m + "/b/ball.png&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&"
              "<Sprite>&C&" + m + "/b/./ball.png&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&");
    const auto result = compile(program.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string p = program.path().string();
    // The deletion of ball_2.png is expected to be reported twice, once for sprite B and once for
    // sprite C.
    EXPECT_NE(result.out.find("\nDeleting " + p + "/brelquarnscrtemp_ball.png"
                              "\nDeleting " + p + "/brelquarnscrtemp_ball_2.png"
                              "\nDeleting " + p + "/brelquarnscrtemp_ball_2.png"),
              std::string::npos)
        << result.out;
    const std::string saver = readFile(program / "newScreensaver.scr");
    EXPECT_NE(saver.find("<Sprite>&A&\\brelquarnscrtemp_ball.png&"), std::string::npos);
    EXPECT_NE(saver.find("<Sprite>&B&\\brelquarnscrtemp_ball_2.png&"), std::string::npos);
    EXPECT_NE(saver.find("<Sprite>&C&\\brelquarnscrtemp_ball_2.png&"), std::string::npos);
    EXPECT_NE(saver.find("<image>brelquarnscrtemp_ball.pngAAA<end><image>brelquarnscrtemp_ball_2.pngBBB<end>"),
              std::string::npos);
    // Guards against BBB being stored under the name already used for AAA.
    EXPECT_EQ(saver.find("<image>brelquarnscrtemp_ball.pngAAA<end><image>brelquarnscrtemp_ball.png"),
              std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

// A music value of "none", an empty sound before "|0" and "none|1" are all kept verbatim. Only the
// begin.jpg record follows the script.
TEST_F(KelbrinTest, NoMusicAndSoundsWithoutAFileStageNothing)
{
    writeFile(program / "defaultscript.scc", "\r\n[scrScript]&Quiet&none&0&0&0&1&"
                                             "<Sprite>&Hi&Text&2&1&0&0&Arial&<Path>&2&1&P&"
                                             "<Point>&(22,1)&0&100&0&1&2&|0&<Point>&&0&100&0&5&5&none|1&");
    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(program / "newScreensaver.scr"),
              kCore + "\r\n[scrScript]&none&none&0&0&0&1&<Sprite>&Hi&Text&2&1&0&0&Arial&<Path>&2&1&P&"
                      "<Point>&(22,1)&0&100&0&1&2&|0&<Point>&&0&100&0&5&5&none|1&[interpreter]<image>begin.jpg<end>");
}

#ifdef PACKAGE_PROBE
// A probe program as the core unpacks what was appended to it. This proves the records can be read
// back, not just that their bytes match.
TEST_F(KelbrinTest, WhatTheCompilerWritesComesBackWhole)
{
    // A real program of ours as the core: it extracts the package appended to it.
    fs::remove(program / "Ostrel.scr");
    fs::copy_file(PACKAGE_PROBE, program / "Ostrel.scr");
    const std::string picture = "\x89PNG\0<end>\r\n<en[int\0<image"s;
    const std::string sound = "RIFF<end>\0\0"s;
    writeFile(media / "pic.png", picture);
    writeFile(media / "beep.wav", sound);
    const std::string m = media.path().string();
    writeFile(program / "defaultscript.scc",
              "\r\n[scrScript]&S&" + m + "/beep.wav|0&0&0&0&1&<Sprite>&A&" + m + "/pic.png&1&1&8&8&d&"
              "<Path>&1&1&P&<Point>&&0&100&0&1&1&" + m + "/beep.wav|2&");
    ASSERT_EQ(compile(program.path()).exitCode, 0);

    // The screensaver runs in the other folder with that folder as its argument. It is expected to
    // write each record under its staged name and the script as tempScript.scc, without the
    // leading "\r\n".
    const auto extracted = runProgram(program / "newScreensaver.scr", elsewhere.path(), {elsewhere.path().string()});
    EXPECT_EQ(extracted.exitCode, 0);
    EXPECT_EQ(filesIn(elsewhere.path()), (std::vector<std::string>{"brelquarnscrtemp_beep.wav",
                                                                    "brelquarnscrtemp_pic.png", "tempScript.scc"}));
    EXPECT_EQ(readFile(elsewhere / "brelquarnscrtemp_pic.png"), picture);
    EXPECT_EQ(readFile(elsewhere / "brelquarnscrtemp_beep.wav"), sound);
    EXPECT_EQ(readFile(elsewhere / "tempScript.scc"),
              "[scrScript]&none&\\brelquarnscrtemp_beep.wav|0&0&0&0&1&<Sprite>&A&\\brelquarnscrtemp_pic.png&1&1&8&8&"
              "d&<Path>&1&1&P&<Point>&&0&100&0&1&1&\\brelquarnscrtemp_beep.wav|2&");
}
#endif

// Media missing, or a name that opens but cannot be read (a folder): reported, and the build
// goes on with an empty record.
TEST_F(KelbrinTest, MissingMediaIsReportedAndTheBuildGoesOn)
{
    // A folder can be opened by name but not read as a file, so it counts as a missing media file.
    fs::create_directory(media / "Folder.png");
    const std::string folderImage = (media / "Folder.png").string();
    writeFile(program / "defaultscript.scc",
              "\r\n[scrScript]&S&|0&0&0&0&2&<Sprite>&A&No+Image&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&"
              "<Sprite>&B&" + folderImage + "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&");
    const auto result = compile(program.path());
    EXPECT_EQ(result.exitCode, 0);
    // "No+Image" is reported with the "+" shown as a space.
    EXPECT_NE(result.err.find("missing media file No Image"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("missing media file " + folderImage), std::string::npos) << result.err;
    const std::string saver = readFile(program / "newScreensaver.scr");
    // A missing name without an extension is staged with ".dat", as "/dev/zero" becomes zero.dat
    // below. The record between the markers is empty.
    EXPECT_NE(saver.find("<image>brelquarnscrtemp_No Image.dat<end>"), std::string::npos);
    EXPECT_NE(saver.find("<image>brelquarnscrtemp_Folder.png<end>"), std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
}

// Media that are no plain file: a pipe keeps whoever opens it waiting for a writer, a device
// such as /dev/zero never ends. Each is a missing media file with an empty record, and the
// build ends without writing more than its core and script need (the file size limit would
// end it otherwise).
TEST_F(KelbrinTest, MediaThatAreNoPlainFileAreMissingAndCopyNothing)
{
    struct Case {
        const char* name;
        std::string music;    // the show's music value
        std::string picture;  // its one picture
        const char* record;
    };
    // Opening this pipe to read blocks until a writer appears. No writer ever does, so a build
    // that opened it plainly would hang.
    ASSERT_EQ(mkfifo((media / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", media / "zero.png");
    ASSERT_EQ(mkfifo((media / "song.mp3").c_str(), 0600), 0);
    const Case cases[] = {
        {"Pipe", "|0", (media / "pipe.png").string(), "<image>brelquarnscrtemp_pipe.png<end>"},
        {"Device", "|0", "/dev/zero", "<image>brelquarnscrtemp_zero.dat<end>"},
        {"LinkToADevice", "|0", (media / "zero.png").string(), "<image>brelquarnscrtemp_zero.png<end>"},
        {"PipeAsMusic", (media / "song.mp3").string() + "|1", "No+Image", "<image>brelquarnscrtemp_song.mp3<end>"},
    };
    // The file size limit passes to the compiler, so copying /dev/zero ends near 64 MiB and never
    // fills the disk. It is taken from the hard maximum when that is lower.
    struct rlimit oldLimit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit limit = oldLimit;
    limit.rlim_cur = std::min<rlim_t>(oldLimit.rlim_max, rlim_t{64} << 20);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(program / "defaultscript.scc", "\r\n[scrScript]&S&" + c.music + "&0&0&0&1&<Sprite>&A&" + c.picture +
                                                     "&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&");
        const auto result = compile(program.path());
        // The runner's time limit was not reached, so no pipe kept the build waiting.
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // For the music case, the "|1" suffix is cut from the music value to get the reported
        // path, e.g. ".../song.mp3|1" becomes ".../song.mp3".
        const std::string missing = c.music == "|0" ? c.picture : c.music.substr(0, c.music.size() - 2);
        EXPECT_NE(result.err.find("missing media file " + missing + ": "), std::string::npos) << result.err;
        EXPECT_NE(readFile(program / "newScreensaver.scr").find(c.record), std::string::npos);
        EXPECT_EQ(leftovers(), std::vector<std::string>{"newScreensaver.scr"});
    }
    // Restored so later tests in the process do not inherit the 64 MiB limit.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
}

// What stands in the program folder besides a script and a core.
enum class Plant {
    // Apart from the folder plant, every case still gets a stale plain newScreensaver.scr, which
    // the failed build must not leave in place.
    Nothing,
    OutputFolder,    // a folder where the output goes
    ScriptLink,      // the hand-over script a link to a script elsewhere
    CorePipe,        // the core a pipe that no one writes
    CoreLink,        // the core a link to a core elsewhere
};

struct FailureCase {
    const char* name;
    std::optional<std::string> script;   // none: no hand-over script
    // True moves the core out of the program folder, as the pipe and link plants also do.
    bool removeCore;
    Plant plant;
    // A substring expected somewhere in the error output.
    const char* message;
};

// Googletest prints the parameter by its name, not by its bytes (some scripts run to several MiB).
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class KelbrinFailure : public KelbrinTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KelbrinFailure, ReportsAndWritesNoScreensaver)
{
    const FailureCase& c = GetParam();
    writeFile(media / "pic.png", "PIC");
    if (c.script) {
        std::string script = *c.script;
        // "<end><image>" inside the bytes would be taken as the end of its record and the start of
        // another.
        writeFile(media / "bad.wav", "RIFF<end><image>more"s);
        // The same bytes across the compiler's reading blocks.
        writeFile(media / "seam.wav", std::string(BlockReader::kBlockSize - 7, '\0') + "<end><image>x");
        // Each placeholder is replaced only at its first occurrence. Every script here holds at
        // most one.
        for (const auto& [key, file] : {std::pair{"MEDIA", "pic.png"}, std::pair{"BAD", "bad.wav"},
                                         std::pair{"SEAM", "seam.wav"}})
            if (const auto at = script.find(key); at != std::string::npos)
                script.replace(at, std::string(key).size(), (media / file).string());
        // The link points to a real, valid script elsewhere, so the only fault is that the
        // hand-over script is not a plain file.
        if (c.plant == Plant::ScriptLink) {
            writeFile(elsewhere / "show.scc", script);
            fs::create_symlink(elsewhere / "show.scc", program / "defaultscript.scc");
        } else {
            writeFile(program / "defaultscript.scc", script);
        }
    }
    if (c.removeCore || c.plant == Plant::CorePipe || c.plant == Plant::CoreLink) {
        // The core is kept as elsewhere/Vantel so the link case can point to a real core and be
        // rejected only for being a link.
        fs::rename(program / "Ostrel.scr", elsewhere / "Vantel");
        if (c.plant == Plant::CorePipe) {
            // A pipe with no writer blocks anyone who opens it to read. The timedOut check below
            // shows the compiler rejects it without waiting.
            ASSERT_EQ(mkfifo((program / "Ostrel.scr").c_str(), 0600), 0);
        } else if (c.plant == Plant::CoreLink) {
            fs::create_symlink(elsewhere / "Vantel", program / "Ostrel.scr");
        }
    }
    if (c.plant == Plant::OutputFolder) {
        // A folder holding a file cannot be removed as a file would be, so it blocks the output.
        fs::create_directory(program / "newScreensaver.scr");
        writeFile(program / "newScreensaver.scr" / "keep", "x");
    } else {
        writeFile(program / "newScreensaver.scr", "stale output of an earlier run");
    }

    const auto result = compile(program.path());
    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // No plain file may remain: the stale one written above must be gone, and no partial
    // screensaver may be left in its place.
    EXPECT_FALSE(fs::is_regular_file(program / "newScreensaver.scr"));
    // Staged copies, tempScript_make work files and ".part" files must be gone even when the build
    // failed.
    for (const std::string& name : filesIn(program.path())) {
        EXPECT_EQ(name.find("brelquarnscrtemp_"), std::string::npos) << name;
        EXPECT_EQ(name.find("tempScript_make"), std::string::npos) << name;
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
    if (c.plant == Plant::ScriptLink) {
        // The build must not rewrite the linked script elsewhere with staged names.
        EXPECT_EQ(readFile(elsewhere / "show.scc").find("brelquarnscrtemp_"), std::string::npos);
    }
}

const std::string kGoodScript =
    "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&MEDIA&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";

// One sprite whose description takes the script past the 8 MiB a screensaver reads.
std::string scriptOverTheLimit()
{
    // 9 MiB of description alone is past the 8 MiB (8388608 bytes) limit before any media is
    // named.
    return "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&MEDIA&1&1&8&8&" + std::string(std::size_t{9} << 20, 'd') +
           "&<Path>&1&1&P&<Point>&&0&100&0&1&1&&";
}

// Within the limit as handed over, beyond it once every picture is named by its staged name.
std::string scriptOverTheLimitOnceStaged()
{
    // Each entry is 23 bytes, so about 228,000 entries reach 5 MiB. Each "p" is replaced by at
    // least the 18-byte "\\brelquarnscrtemp_" prefix plus "p", so each entry grows to at least 41
    // bytes, about 9.3 MB in all, past 8388608.
    std::string script = "\r\n[scrScript]&S&|0&0&0&0&1&";
    while (script.size() < (std::size_t{5} << 20))
        script += "<Sprite>&A&p&1&0&8&8&d&";
    return script;
}

// Each case name becomes its test name through the lambda. The first three cases need no core: no
// script, a script cut short after "&1&3&", and an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, KelbrinFailure,
    ::testing::Values(
        FailureCase{"NoScript", std::nullopt, false, Plant::Nothing, "cannot read the script"},
        FailureCase{"DefectiveScript", "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&MEDIA&1&3&", false, Plant::Nothing,
                    "is not a valid screensaver script"},
        FailureCase{"EmptyScript", "", false, Plant::Nothing, "is not a valid screensaver script"},
        FailureCase{"NoCore", kGoodScript, true, Plant::Nothing, "the player core Ostrel.scr is missing"},
        FailureCase{"OutputBlocked", kGoodScript, false, Plant::OutputFolder,
                    "cannot remove the screensaver file "},
        FailureCase{"MediaTheFormatCannotCarry",
                    "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&BAD&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&", false,
                    Plant::Nothing, "which a screensaver file cannot carry"},
        FailureCase{"MediaTheFormatCannotCarryAcrossBlocks",
                    "\r\n[scrScript]&S&|0&0&0&0&1&<Sprite>&A&SEAM&1&1&8&8&d&<Path>&1&1&P&<Point>&&0&100&0&1&1&&", false,
                    Plant::Nothing, "which a screensaver file cannot carry"},
        FailureCase{"ScriptIsALink", kGoodScript, false, Plant::ScriptLink, "defaultscript.scc is not a plain file"},
        FailureCase{"ScriptOverTheLimit", scriptOverTheLimit(), false, Plant::Nothing,
                    "is larger than 8 MiB (8388608 bytes), the most a screensaver reads"},
        FailureCase{"ScriptOverTheLimitOnceStaged", scriptOverTheLimitOnceStaged(), false, Plant::Nothing,
                    "with its media named by their staged names, is longer than the 8 MiB (8388608 bytes) a screensaver reads"},
        FailureCase{"CoreIsAPipe", kGoodScript, false, Plant::CorePipe, "Ostrel.scr is not a plain file"},
        FailureCase{"CoreIsALink", kGoodScript, false, Plant::CoreLink, "Ostrel.scr is not a plain file"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
