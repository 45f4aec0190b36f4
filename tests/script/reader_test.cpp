/*
 * Checks how ScriptProcessor reads script text. The text is "&"-separated tokens: a header, then
 * either sprites with paths and points or, after "[Slideshow]", a list of slides. '+' reads as a
 * space, whitespace around tokens is dropped, and text after the last '&' is ignored. errorFlag
 * becomes 1 for text that ends too soon or does not fit together, and 0 after a good read. Several
 * tests compare formatSpriteScript output to show that two reads gave the same content. The last
 * test checks that large scripts ask the stop callback all through the read and end at once when
 * it says so.
 */
#include "script/effects.h"
#include "script/script_processor.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::TempFolder;

// The start of a real one-sprite script, with its three further points.
const char* kOneSprite =
    "[scrScript]&none&|1&255&255&255&1&<Sprite>&Sprite+1&Tutorial\\smile.jpg&5&1&128&128&(Sprite+Description)&"
    "<Path>&4&1&Path1&"
    "<Point>&(0,0)&2&100&0&-1&0&&"
    "<Point>&(5,500)(7,S:120:80:0)&0&100&0&887&1&ding.wav|0&"
    "<Point>&&0&100&True&12.7&1+2&&"
    "<Point>&(22,1)&0&100&1&-5&-6&&";

// Returns the processor by value after one inputScriptText, so each test reads from a fresh state.
ScriptProcessor read(std::string_view text)
{
    ScriptProcessor processor;
    processor.inputScriptText(text);
    return processor;
}

TEST(ScriptReader, ReadsASpriteScript)
{
    const ScriptProcessor p = read(kOneSprite);
    EXPECT_EQ(p.errorFlag, 0);
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.name, "none");
    // The header's tokens are name, music and three colour values, then a count.
    EXPECT_EQ(p.music, "|1");
    EXPECT_EQ(p.bgRed, 255);
    ASSERT_EQ(p.sprites.size(), 1u);

    const ScriptSprite& s = p.sprites[0];
    // "Sprite+1" reads as "Sprite 1". The sprite's tokens are name, image, speed, path count,
    // width, height and description, in that order.
    EXPECT_EQ(s.name, "Sprite 1");
    EXPECT_EQ(s.image, "Tutorial\\smile.jpg");
    EXPECT_EQ(s.speed, 5.0);
    EXPECT_EQ(s.pathCount, 1);
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(s.height, 128);
    EXPECT_EQ(s.description, "(Sprite Description)");
    ASSERT_EQ(s.paths.size(), 1u);
    EXPECT_EQ(s.paths[0].name, "Path1");
    EXPECT_EQ(s.paths[0].inUse, 1);
    // "<Path>&4&1&Path1&" gives four points, inUse 1 and the name "Path1".
    ASSERT_EQ(s.paths[0].points.size(), 4u);

    const auto& pts = s.paths[0].points;
    EXPECT_EQ(pts[0].auxA, 2);
    EXPECT_EQ(pts[0].auxB, 100);
    EXPECT_FALSE(pts[0].skip);
    EXPECT_EQ(pts[0].x, -1.0f);
    EXPECT_EQ(pts[0].y, 0.0f);
    EXPECT_EQ(pts[0].sound, "");
    // "(0,0)" yields one effect of code 0; only an empty effect token yields none.
    ASSERT_EQ(pts[0].effects.size(), 1u);
    EXPECT_EQ(pts[0].effects[0].code, 0);

    // "(5,500)(7,S:120:80:0)" holds two effects, one with a number and one with text, looked up by
    // code.
    EXPECT_EQ(effectValue(5, pts[1].effects), 500);
    EXPECT_EQ(effectText(7, pts[1].effects), "S:120:80:0");
    EXPECT_EQ(pts[1].x, 887.0f);
    EXPECT_EQ(pts[1].sound, "ding.wav|0");

    EXPECT_TRUE(pts[2].effects.empty());
    EXPECT_FALSE(pts[2].skip);   // "True" reads as 0
    // "12.7" reads as 12: the part after the dot is dropped.
    EXPECT_EQ(pts[2].x, 12.0f);
    EXPECT_EQ(pts[2].y, 1.0f);   // "1+2" reads "1 2", then 1
    EXPECT_TRUE(pts[3].skip);
    EXPECT_EQ(pts[3].x, -5.0f);
}

TEST(ScriptReader, HeaderOnlyScript)
{
    // The three numbers go to bgRed, bgBlue and bgGreen in that order, so blue gets 2 and green 3.
    const ScriptProcessor p = read("[scrScript]&A+B&none&1&2&3&0&");
    EXPECT_EQ(p.errorFlag, 0);
    EXPECT_EQ(p.name, "A B");
    EXPECT_EQ(p.music, "none");
    EXPECT_EQ(p.bgRed, 1);
    EXPECT_EQ(p.bgBlue, 2);
    EXPECT_EQ(p.bgGreen, 3);
    EXPECT_TRUE(p.sprites.empty());
}

TEST(ScriptReader, WhitespaceAndLineBreaksDoNotMatter)
{
    std::string spread;
    for (char c : std::string(kOneSprite)) {
        spread += c;
        // After each '&' one of three kinds of line break and whitespace is inserted, chosen by
        // the text's length so far modulo 3, and a "\r\n" is put in front of it all.
        if (c == '&')
            spread += (spread.size() % 3 == 0) ? "\r\n" : (spread.size() % 3 == 1 ? "\n\t " : "\r");
    }
    const ScriptProcessor a = read(kOneSprite);
    const ScriptProcessor b = read("\r\n" + spread);
    ASSERT_EQ(b.sprites.size(), 1u);
    EXPECT_EQ(a.formatSpriteScript(a.sprites, a.name, a.music), b.formatSpriteScript(b.sprites, b.name, b.music));
}

TEST(ScriptReader, TextAfterTheLastAmpersandIsIgnored)
{
    const ScriptProcessor a = read("[scrScript]&n&m&1&2&3&0&");
    const ScriptProcessor b = read("[scrScript]&n&m&1&2&3&0&trailing");
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(b.errorFlag, 0);
}

TEST(ScriptReader, ReadsASlideshowScript)
{
    // "[Slideshow]" as the second token selects slides (mode 0). Each slide takes eight tokens,
    // and two slides are read although the count says 1.
    const ScriptProcessor p = read("[scrScript]&[Slideshow]&Show&none&1&2&3&1&"
                                   "a.jpg&20&10&40&60&(5,1)&Hello+there&Bye&"
                                   "b.jpg&1&2&3&4&&&&");
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.errorFlag, 0);
    EXPECT_EQ(p.name, "Show");
    EXPECT_EQ(p.slideshow.count, 1);
    ASSERT_EQ(p.slideshow.slides.size(), 2u);
    const ScriptSlide& s = p.slideshow.slides[0];
    EXPECT_EQ(s.image, "a.jpg");
    EXPECT_EQ(s.imageCopy, "a.jpg");
    // The four numbers fill value2, value1, value4 and value6 in that order, and imageCopy repeats
    // the image.
    EXPECT_EQ(s.value2, 20);
    EXPECT_EQ(s.value1, 10);
    EXPECT_EQ(s.value4, 40);
    EXPECT_EQ(s.value6, 60);
    EXPECT_EQ(effectValue(5, s.effects), 1);
    EXPECT_EQ(s.text1, "Hello there");
    EXPECT_EQ(s.text2, "Bye");
}

TEST(ScriptReader, TokensBeforeTheFirstSpriteAreIgnored)
{
    // "junk", a stray "<Path>" and "more" come before the first "<Sprite>" and are skipped.
    const ScriptProcessor p = read("[scrScript]&n&m&1&2&3&1&junk&<Path>&more&<Sprite>&S&i.png&2&1&3&4&d&"
                                   "<Path>&1&1&P&<Point>&&0&100&0&5&6&&");
    EXPECT_EQ(p.errorFlag, 0);
    ASSERT_EQ(p.sprites.size(), 1u);
    EXPECT_EQ(p.sprites[0].name, "S");
    ASSERT_EQ(p.sprites[0].paths.size(), 1u);
    EXPECT_EQ(p.sprites[0].paths[0].points.size(), 1u);
}

TEST(ScriptReader, PathsGoToSpritesByCount)
{
    // Two paths asked by the first sprite, one standing after each sprite.
    const ScriptProcessor p = read("[scrScript]&n&m&1&2&3&2&"
                                   "<Sprite>&A&a.png&1&2&1&1&d&<Path>&1&1&P1&<Point>&&0&100&0&1&1&&"
                                   "<Sprite>&B&b.png&1&0&1&1&d&<Path>&1&1&P2&<Point>&&0&100&0&2&2&&");
    EXPECT_EQ(p.errorFlag, 0);
    ASSERT_EQ(p.sprites.size(), 2u);
    ASSERT_EQ(p.sprites[0].paths.size(), 2u);
    EXPECT_EQ(p.sprites[0].paths[1].name, "P2");
    EXPECT_TRUE(p.sprites[1].paths.empty());
}

TEST(ScriptReader, EmptySpritesAndPathsReadBackAsWritten)
{
    ScriptProcessor writer;
    std::vector<ScriptSprite> sprites(3);
    sprites[0].name = "Empty";          // no paths at all
    sprites[1].name = "Hollow";         // one path without points
    sprites[1].paths.resize(1);
    sprites[1].paths[0].name = "None";
    sprites[2].name = "Full";
    sprites[2].paths.resize(1);
    sprites[2].paths[0].name = "P";
    sprites[2].paths[0].points.resize(2);
    sprites[2].paths[0].points[1].x = 10;

    // The writer's own text for a sprite without paths and a path without points must read back to
    // the same shape.
    const std::string text = writer.formatSpriteScript(sprites, "n", "m");
    const ScriptProcessor p = read(text);
    EXPECT_EQ(p.errorFlag, 0);
    ASSERT_EQ(p.sprites.size(), 3u);
    EXPECT_TRUE(p.sprites[0].paths.empty());
    ASSERT_EQ(p.sprites[1].paths.size(), 1u);
    EXPECT_TRUE(p.sprites[1].paths[0].points.empty());
    ASSERT_EQ(p.sprites[2].paths.size(), 1u);
    EXPECT_EQ(p.sprites[2].paths[0].points.size(), 2u);
    EXPECT_EQ(p.sprites[2].paths[0].points[1].x, 10.0f);
}

TEST(ScriptReader, CutKeepsTheTextFromTheLastBracket)
{
    // A script whose only "[" is its first character keeps all but that character.
    const ScriptProcessor a = read("[scrScript]&n&m&1&2&3&0&");
    EXPECT_EQ(a.mode, 1);
    EXPECT_EQ(a.name, "n");
    // No bracket at all: everything but the first character, token 0 is "crScript]".
    const ScriptProcessor b = read("xscrScript]&n&m&1&2&3&0&");
    EXPECT_EQ(b.name, "n");
}

struct DefectCase {
    const char* name;
    const char* text;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const DefectCase& c, std::ostream* out) { *out << c.name; }

class DefectiveScripts : public ::testing::TestWithParam<DefectCase> {};

// Each case ends too soon or holds counts its tokens cannot fill, including counts of 2147483647.
TEST_P(DefectiveScripts, SetTheErrorFlagWithoutReadingPastTheData)
{
    const ScriptProcessor p = read(GetParam().text);
    EXPECT_EQ(p.errorFlag, 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DefectiveScripts,
    ::testing::Values(
        DefectCase{"empty", ""},
        DefectCase{"short header", "[scrScript]&n&m&1&"},
        DefectCase{"short sprite", "[scrScript]&n&m&1&2&3&1&<Sprite>&A&a.png&"},
        DefectCase{"missing paths", "[scrScript]&n&m&1&2&3&1&<Sprite>&A&a.png&1&5&1&1&d&"},
        DefectCase{"huge counts", "[scrScript]&n&m&1&2&3&1&<Sprite>&A&a.png&1&2147483647&1&1&d&"
                                  "<Path>&2147483647&1&P&<Point>&&0&100&0&1&1&&"},
        DefectCase{"short path", "[scrScript]&n&m&1&2&3&1&<Sprite>&A&a.png&1&1&1&1&d&<Path>&"},
        DefectCase{"short point", "[scrScript]&n&m&1&2&3&1&<Sprite>&A&a.png&1&1&1&1&d&<Path>&1&1&P&<Point>&(1,2)&"},
        DefectCase{"short slide", "[scrScript]&[Slideshow]&S&m&1&2&3&1&a.jpg&1&"}),
    [](const auto& info) {
        // gtest names must not hold spaces, so they become underscores.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(ScriptReader, ErrorFlagIsClearedByTheNextGoodRead)
{
    ScriptProcessor p;
    p.inputScriptText("garbage");
    EXPECT_EQ(p.errorFlag, 1);
    p.inputScriptText("[scrScript]&n&m&1&2&3&0&");
    // A good read after a failed one sets the flag back to 0.
    EXPECT_EQ(p.errorFlag, 0);
}

TEST(ScriptReader, ReadsFilesAndFlagsMissingOnes)
{
    TempFolder folder;
    // The file starts with the "\r\n" that stands before a script in a package.
    testing_support::writeFile(folder / "a.scc", std::string("\r\n") + kOneSprite);
    ScriptProcessor p;
    p.inputScript(folder / "a.scc");
    EXPECT_EQ(p.errorFlag, 0);
    EXPECT_EQ(p.sprites.size(), 1u);

    // A missing file sets the flag, just as bad text does.
    p.inputScript(folder / "missing.scc");
    EXPECT_EQ(p.errorFlag, 1);
}

TEST(ScriptReader, TheOtherListKeepsItsContent)
{
    ScriptProcessor p;
    p.inputScriptText(kOneSprite);
    // Reading a slideshow switches the mode but leaves the sprites of the earlier read in place,
    // and reading sprites likewise keeps the slides.
    p.inputScriptText("[scrScript]&[Slideshow]&S&m&1&2&3&1&a.jpg&1&2&3&4&&t&u&");
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.sprites.size(), 1u);
    EXPECT_EQ(p.slideshow.slides.size(), 1u);
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct LargeScript {
    const char* name;
    std::string text;
    std::size_t sprites;
    std::size_t points;   // of all sprites
    std::size_t slides;
};

// Scripts of the shapes a hostile package may hold, each long in another phase of the read:
// dropping whitespace, cutting tokens, grouping them, building sprites, points or slides.
std::vector<LargeScript> largeScripts()
{
    // The header's count is 0, yet the "sprites" case reads all 50000 sprites that follow.
    const std::string header = "[scrScript]&n&m&1&2&3&0&";
    return {
        {"empty tokens", "[scrScript]&" + repeated("&", 200000), 0, 0, 0},
        {"whitespace", "[scrScript]&" + std::string(1 << 20, ' ') + "n&m&1&2&3&0&", 0, 0, 0},
        {"sprites", header + repeated("<Sprite>&A&a.png&1&0&1&1&d&", 50000), 50000, 0, 0},
        {"points",
         header + "<Sprite>&A&a.png&1&1&1&1&d&<Path>&50000&1&P&" + repeated("<Point>&(1,2)&0&100&0&1&1&&", 50000), 1,
         50000, 0},
        {"slides", "[scrScript]&[Slideshow]&S&m&1&2&3&50000&" + repeated("a.jpg&1&2&3&4&&t&u&", 50000), 0, 0, 50000},
    };
}

std::size_t pointsOf(const ScriptProcessor& p)
{
    std::size_t n = 0;
    for (const ScriptSprite& sprite : p.sprites)
        for (const ScriptPath& path : sprite.paths)
            n += path.points.size();
    return n;
}

// The stop is asked all through a long read; from the ask that says so on, nothing more is
// done: the read ends at once, with nothing read and the error flag set.
TEST(ScriptReader, AStopAskedForEndsTheReadAtOnceInEveryPhase)
{
    // With a stop that never says yes, each script reads in full and the number of asks is counted
    // as a scale for the runs below.
    for (const LargeScript& script : largeScripts()) {
        ScriptProcessor control;
        std::size_t asks = 0;
        control.stop = [&] {
            ++asks;
            return false;
        };
        control.inputScriptText(script.text);
        EXPECT_EQ(control.errorFlag, 0) << script.name;
        EXPECT_EQ(control.sprites.size(), script.sprites) << script.name;
        EXPECT_EQ(pointsOf(control), script.points) << script.name;
        EXPECT_EQ(control.slideshow.slides.size(), script.slides) << script.name;
        const std::size_t allAsks = asks;
        ASSERT_GE(allAsks, 8u) << script.name << ": the stop is asked all through the read";

        // Stops at the first ask, a quarter and half of the way, and three asks before the end.
        // Even that last one must throw away everything read.
        for (const std::size_t saying : {std::size_t{0}, allAsks / 4, allAsks / 2, allAsks - 3}) {
            ScriptProcessor stopped;
            std::size_t asked = 0;
            // The ask numbered `saying` is the first that says yes. For 0, the first call already
            // returns true and leaves `asked` at 1.
            stopped.stop = [&] { return asked++ >= saying; };
            stopped.inputScriptText(script.text);
            // The ask that said so, and at most one more as the read winds up.
            EXPECT_LE(asked, saying + 2) << script.name << ", stop at ask " << saying << " of " << allAsks;
            EXPECT_EQ(stopped.errorFlag, 1) << script.name << ", stop at ask " << saying;
            EXPECT_TRUE(stopped.sprites.empty()) << script.name << ", stop at ask " << saying;
            EXPECT_TRUE(stopped.slideshow.slides.empty()) << script.name << ", stop at ask " << saying;
        }
    }
}

} // namespace
