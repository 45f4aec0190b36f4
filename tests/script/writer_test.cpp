/*
 * Tests the sprite and slideshow writing of ScriptProcessor. It checks the exact text for a sample
 * show, and a write, read, write round trip that must give the same bytes. It also checks which
 * records are left out and which counts are recounted, how numbers are written, and that the
 * caller's records stay unchanged. It checks a slideshow appended to a core file, and failure on a
 * path that cannot be written. sampleSprites and withColour build the inputs, formatSpriteScript
 * returns text, writeSpriteScript writes a file, and inputScript or inputScriptText reads it back.
 */
#include "script/effects.h"
#include "script/script_processor.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using testing_support::readFile;
using testing_support::TempFolder;

// Builds a point at (x, y) with an optional sound; every other field keeps its default, which the
// exact texts below show as auxA 0 and auxB 100.
ScriptPoint point(float x, float y, std::string sound = "")
{
    ScriptPoint p;
    p.x = x;
    p.y = y;
    p.sound = std::move(sound);
    return p;
}

// A show with every kind of value the format carries.
std::vector<ScriptSprite> sampleSprites()
{
    ScriptSprite ball;
    ball.name = "Ball One";
    ball.image = "C:\\My Pictures\\ball.png";
    ball.description = "Red ball";
    ball.speed = 5;
    ball.width = 64;
    ball.height = 32;
    ScriptPath first;
    first.name = "Path One";
    // The sound keeps its "|2" suffix, and its space is written as '+', as in the other text
    // fields.
    first.points = {point(887, 1, "C:\\sounds\\ding ding.wav|2"), point(-5, 700)};
    addEffect(5, 500, first.points[0].effects, "");
    addEffect(7, 0, first.points[0].effects, "S:120:80:0");
    // Effect parameters holding '<', '>', '.' and '-' are written unchanged inside the
    // parentheses.
    addEffect(18, 0, first.points[1].effects, "S:<1.5>-<2.6><3>");
    first.points[1].auxA = 3;
    first.points[1].auxB = 7;
    ScriptPath second;
    second.name = "Back";
    second.points = {point(0, 0)};
    ball.paths = {first, second};

    ScriptSprite text;
    text.name = "Hello World";
    text.image = "Text";
    text.description = "Times New Roman";
    text.speed = 2;
    ScriptPath only;
    only.name = "P";
    only.points = {point(100, 200)};
    addEffect(99, 0, only.points[0].effects, "S:12:255:False:False:False:False");
    text.paths = {only};
    return {ball, text};
}

// The arguments run red, blue, green, the order in which the header writes them: withColour(10,
// 20, 30) gives "&10&20&30&".
ScriptProcessor withColour(int r, int b, int g)
{
    ScriptProcessor p;
    p.bgRed = r;
    p.bgBlue = b;
    p.bgGreen = g;
    return p;
}

TEST(ScriptWriter, WritesTheExactText)
{
    const ScriptProcessor p = withColour(10, 20, 30);
    const std::string text = p.formatSpriteScript(sampleSprites(), "My Show", "C:\\m s.mp3|1");
    // The header holds the name, the music, the three colours and a sprite count of 2. Each sprite
    // holds its name, image, speed, path count, width, height and description. Each path holds its
    // point count, a 1 and its name. Each point holds its effects, auxA, auxB, a 0, x, y and
    // sound. Spaces become '+', while backslashes and '|' stay.
    EXPECT_EQ(text,
              "\r\n[scrScript]&My+Show&C:\\m+s.mp3|1&10&20&30&2&"
              "<Sprite>&Ball+One&C:\\My+Pictures\\ball.png&5&2&64&32&Red+ball&"
              "<Path>&2&1&Path+One&"
              "<Point>&(5,500)(7,S:120:80:0)&0&100&0&887&1&C:\\sounds\\ding+ding.wav|2&"
              "<Point>&(18,S:<1.5>-<2.6><3>)&3&7&0&-5&700&&"
              "<Path>&1&1&Back&"
              "<Point>&&0&100&0&0&0&&"
              "<Sprite>&Hello+World&Text&2&1&0&0&Times+New+Roman&"
              "<Path>&1&1&P&"
              "<Point>&(99,S:12:255:False:False:False:False)&0&100&0&100&200&&");
}

TEST(ScriptWriter, RoundTripGivesTheSameRecordsAndBytes)
{
    TempFolder folder;
    const ScriptProcessor writer = withColour(1, 2, 3);
    ASSERT_TRUE(writer.writeSpriteScript(folder / "a.scc", sampleSprites(), "My Show", "none"));
    const std::string first = readFile(folder / "a.scc");
    // A written file starts with CR LF and ends with the '&' that closes its last field.
    EXPECT_EQ(first.substr(0, 2), "\r\n");
    EXPECT_EQ(first.back(), '&');

    ScriptProcessor reader;
    reader.inputScript(folder / "a.scc");
    ASSERT_EQ(reader.errorFlag, 0);
    EXPECT_EQ(reader.name, "My Show");
    EXPECT_EQ(reader.bgRed, 1);
    EXPECT_EQ(reader.bgBlue, 2);
    EXPECT_EQ(reader.bgGreen, 3);

    const std::vector<ScriptSprite> original = sampleSprites();
    ASSERT_EQ(reader.sprites.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(reader.sprites[i].name, original[i].name);
        EXPECT_EQ(reader.sprites[i].image, original[i].image);
        EXPECT_EQ(reader.sprites[i].description, original[i].description);
        ASSERT_EQ(reader.sprites[i].paths.size(), original[i].paths.size());
        for (std::size_t j = 0; j < original[i].paths.size(); ++j) {
            const auto& a = original[i].paths[j];
            const auto& b = reader.sprites[i].paths[j];
            EXPECT_EQ(b.name, a.name);
            ASSERT_EQ(b.points.size(), a.points.size());
            for (std::size_t k = 0; k < a.points.size(); ++k) {
                EXPECT_EQ(b.points[k].x, a.points[k].x);
                EXPECT_EQ(b.points[k].y, a.points[k].y);
                EXPECT_EQ(b.points[k].sound, a.points[k].sound);
                EXPECT_EQ(formatEffects(b.points[k].effects), formatEffects(a.points[k].effects));
            }
        }
    }

    // Writing the records that were read back must reproduce the first file byte for byte, so
    // reading neither loses nor alters anything.
    ASSERT_TRUE(reader.writeSpriteScript(folder / "b.scc", reader.sprites, reader.name, reader.music));
    EXPECT_EQ(readFile(folder / "b.scc"), first);
}

TEST(ScriptWriter, LeavesOutWhatIsNotInUseAndRecounts)
{
    std::vector<ScriptSprite> sprites(3);
    sprites[0].name = "A";
    sprites[1].name = "";   // no name: left out, yet counted in the header
    sprites[2].name = "C";
    sprites[0].paths.resize(2);
    sprites[0].paths[0].name = "used";
    sprites[0].paths[0].points = {point(1, 1), point(2, 2), point(3, 3)};
    // The skipped point is dropped, so the used path is written with a point count of 2, not 3.
    sprites[0].paths[0].points[1].skip = true;
    sprites[0].paths[1].name = "unused";
    // A path with inUse 0 is dropped, so sprite A is written with a path count of 1.
    sprites[0].paths[1].inUse = 0;
    // Sprite C is dropped as well, yet the header still gives 3, the size of the vector, while
    // path and point counts are recounted.
    sprites[2].inUse = 0;

    const std::string text = withColour(0, 0, 0).formatSpriteScript(sprites, "n", "m");
    EXPECT_EQ(text, "\r\n[scrScript]&n&m&0&0&0&3&<Sprite>&A&&0&1&0&0&&<Path>&2&1&used&"
                    "<Point>&&0&100&0&1&1&&<Point>&&0&100&0&3&3&&");
}

TEST(ScriptWriter, WritesNumbersInTheirShortestFormWhateverTheLocale)
{
    std::vector<ScriptSprite> sprites(1);
    sprites[0].name = "S";
    sprites[0].speed = 2.5;
    sprites[0].paths.resize(1);
    sprites[0].paths[0].points = {point(887, 1)};
    const std::string text = withColour(0, 0, 0).formatSpriteScript(sprites, "n", "m");
    // Only 2.5 is checked here: it must come out as "2.5", with no trailing zeros and no decimal
    // comma.
    EXPECT_NE(text.find("&S&&2.5&1&"), std::string::npos) << text;

    ScriptProcessor reader;
    reader.inputScriptText(text);
    EXPECT_EQ(reader.sprites.at(0).speed, 2.0);   // the reader takes whole numbers
}

TEST(ScriptWriter, DoesNotChangeTheCallersRecords)
{
    std::vector<ScriptSprite> sprites = sampleSprites();
    withColour(0, 0, 0).formatSpriteScript(sprites, "a b", "c d");
    EXPECT_EQ(sprites[0].name, "Ball One");
    // The recount works on the writer's own copy, so pathCount keeps its default of 0 even though
    // Ball One has two paths.
    EXPECT_EQ(sprites[0].pathCount, 0);
}

TEST(ScriptWriter, WritesSlideshowsAndBuildsAScreensaverFile)
{
    TempFolder folder;
    Slideshow show;
    show.count = 1;
    show.slides.resize(2);
    show.slides[0].image = "a b.jpg";
    show.slides[0].text1 = "Hi there";
    show.slides[0].value1 = 10;
    show.slides[0].value2 = 20;
    show.slides[0].value6 = 6;
    addEffect(5, 1, show.slides[0].effects, "");

    ScriptProcessor p = withColour(4, 5, 6);
    // The core bytes contain a NUL, so the length 10 is passed to keep the whole string.
    testing_support::writeFile(folder / "core.bin", std::string("CORE\0BYTES", 10));
    p.setCorePath((folder / "core.bin").string());
    p.setOutputFile((folder / "out.scr").string());
    ASSERT_TRUE(p.writeSlideshowScript(folder / "s.scc", show, "Show", "none", 1));

    const std::string script = readFile(folder / "s.scc");
    // After the colours come the count 1 and one record per slide. A slide holds its image (its
    // space kept, not '+'), value2, value1, 2000, value6, its effects, text1 with '+', and an
    // empty field. The second slide holds only defaults.
    EXPECT_EQ(script, "\r\n[scrScript]&[Slideshow]&Show&none&4&5&6&1&"
                      "a b.jpg&20&10&2000&6&(5,1)&Hi+there&&"
                      "&0&0&2000&0&&&&");
    // The output file is the core file's bytes followed by the unchanged script text.
    EXPECT_EQ(readFile(folder / "out.scr"), std::string("CORE\0BYTES", 10) + script);

    ScriptProcessor reader;
    reader.inputScript(folder / "s.scc");
    EXPECT_EQ(reader.errorFlag, 0);
    ASSERT_EQ(reader.slideshow.slides.size(), 2u);
    EXPECT_EQ(reader.slideshow.slides[0].text1, "Hi there");
}

TEST(ScriptWriter, ReportsAFileThatCannotBeWritten)
{
    TempFolder folder;
    // Missing parent folders are not created; the writer returns false instead.
    EXPECT_FALSE(ScriptProcessor().writeSpriteScript(folder / "no" / "such" / "a.scc", {}, "n", "m"));
}

} // namespace
