/*
 * Exercises the editor's screensaver script format in both directions: `saveScript` and
 * `scriptText` write a sprite list, a name, a music value and red, blue and green numbers as
 * '&'-separated tokens, and `readScriptTokens` followed by `parseScript` turn a file back into the
 * same records. The helpers build one sample document whose exact bytes are `kSampleScript`.
 * Writer tests compare bytes, reader tests compare fields, and one test saves what it loaded and
 * expects identical bytes. The remaining tests pin refusals and bounds: values the format cannot
 * carry, documents past the reader's limits, failed or partial writes, corrupt, odd or oversized
 * inputs, and the time and memory a hostile file may cost.
 */
#include "editor/shell/script_file.h"

#include "test_files.h"
#include "support/sanitizers.h"

#include "support/child_peak_memory.h"
#include "support/hostile_scripts.h"
#include "support/sanitizers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <ctime>

namespace {

using editor::EffectEntry;
using editor::EffectList;
using editor::PathRecord;
using editor::PointRecord;
using editor::SpriteList;
using editor::SpriteRecord;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;
using forms::Variant;
namespace M = editor::Module1;

// Builds a point with an effect list that defaults to a created, empty one, so the writer emits an
// empty effect token rather than nothing.
PointRecord point(std::int16_t x, std::int16_t y, EffectList effects = EffectList::created()) {
    PointRecord p;
    p.x = x;
    p.y = y;
    // The "100" in every `<Point>` row of `kSampleScript` comes from here; it stands right after
    // the effect text and a 0.
    p.auxB = 100;
    p.effects = std::move(effects);
    return p;
}

// The list is created before appending, so a path given no points still has an existing, empty
// point list.
PathRecord path(const std::string& name, std::initializer_list<PointRecord> points) {
    PathRecord p;
    p.name = name;
    p.points = forms::DocList<PointRecord>::created();
    for (const auto& q : points) p.points.append(q);
    return p;
}

// Every sample sprite shares this image, description, speed and size. `pathCount` mirrors the
// number of paths given, though the writer counts the real list instead.
SpriteRecord sprite(const std::string& name, std::initializer_list<PathRecord> paths) {
    SpriteRecord s;
    s.name = name;
    s.image = "C:\\img\\star one.png";
    s.description = "A star";
    s.speed = 2.5;
    s.pathCount = static_cast<std::int16_t>(paths.size());
    s.imageWidth = 64;
    s.imageHeight = 32;
    s.paths = forms::DocList<PathRecord>::created();
    for (const auto& p : paths) s.paths.append(p);
    return s;
}

EffectList effects(std::initializer_list<EffectEntry> entries) {
    auto list = EffectList::created();
    for (const auto& e : entries) list.append(e);
    return list;
}

// Lists are indexed from 1. Sprite 1 has "Path 1" with two points and "Back" with one; the second
// sprite has one path of one point with effects, a sound and skip set.
SpriteList sampleSprites() {
    auto list = SpriteList::created();
    list.append(sprite("Sprite 1",
                       {path("Path 1", {point(0, 0, effects({{0, Variant::integer(0), {}},
                                                             {26, Variant(), "16777215"}})),
                                        point(120, 45)}),
                        path("Back", {point(-40, 512)})}));
    auto text = sprite("Hello there", {path("Path 1", {point(10, 20, effects({{0, Variant::integer(0), {}},
                                                                             {99, Variant(), "S:12:0:False:False:False:False"}}))})});
    text.image = "Text";
    text.description = "Times New Roman";
    text.speed = 5;
    // The sound carries "|-1" after the file name. The writer accepts a single '|' in a sound but
    // refuses a second one.
    text.paths.at(1).points.at(1).sound = "C:\\snd\\ding dong.wav|-1";
    text.paths.at(1).points.at(1).skip = true;
    list.append(text);
    return list;
}

// Expected bytes of the sample: a leading CR LF, every token followed by '&', spaces written as
// '+', and a closing CR LF. The header is the name, the music, 10, 30, 20 in the order red, blue,
// green are passed, and the sprite count. Sprite rows hold name, image, speed, path count, width,
// height and description. Path rows hold point count, an in-use flag and name. Point rows hold
// effect text, 0, auxB, skip, x, y and sound.
const char* kSampleScript =
    "\r\n[scrScript]&My+Saver&C:\\m\\song+one.mp3|1&10&30&20&2&"
    "<Sprite>&Sprite+1&C:\\img\\star+one.png&2.5&2&64&32&A+star&"
    "<Path>&2&0&Path+1&"
    "<Point>&(0,0)(26,16777215)&0&100&False&0&0&&"
    "<Point>&&0&100&False&120&45&&"
    "<Path>&1&0&Back&"
    "<Point>&&0&100&False&-40&512&&"
    "<Sprite>&Hello+there&Text&5&1&64&32&Times+New+Roman&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)(99,S:12:0:False:False:False:False)&0&100&True&10&20&C:\\snd\\ding+dong.wav|-1&\r\n";

// Gathers every output of `parseScript` along with each message its callback receives. The colours
// start at -1, a value no test expects after a load.
struct Loaded {
    int result = 0;
    std::string name, music;
    std::int16_t red = -1, blue = -1, green = -1;
    SpriteList sprites;
    std::vector<std::string> messages;
};

// The result of `readScriptTokens` is not checked here. On a missing or refused file the token
// list stays unfilled, and `parseScript` then returns -1, as the missing-file test shows.
Loaded load(const std::filesystem::path& file) {
    Loaded l;
    M::TokenList tokens;
    M::readScriptTokens(file, tokens);
    l.result = M::parseScript(l.name, l.music, l.red, l.blue, l.green, tokens, l.sprites,
                              [&l](const std::string& m) { l.messages.push_back(m); });
    return l;
}

// Writes the text byte for byte as a file and loads it, so reader cases can be given as plain
// strings.
Loaded loadText(const std::string& text) {
    ScratchFolder folder;
    writeBytes(folder / "s.scc", text);
    return load(folder / "s.scc");
}

TEST(EditorScriptWriter, WritesTheDocumentTokenByToken) {
    ScratchFolder folder;
    const SpriteList sprites = sampleSprites();
    // Arguments after the list are red, blue, green; 10, 30 and 20 land in the header in that same
    // order.
    M::saveScript(folder / "a.scc", "My Saver", "C:\\m\\song one.mp3|1", sprites, 10, 30, 20);
    EXPECT_EQ(readBytes(folder / "a.scc"), kSampleScript);
    // The document keeps its spaces.
    EXPECT_EQ(sprites.at(2).name, "Hello there");
    EXPECT_EQ(sprites.at(1).image, "C:\\img\\star one.png");
}

// The writer takes the path count from the paths list, not from `pathCount`.
TEST(EditorScriptWriter, RealCountsAreWrittenNotPathCount) {
    SpriteList sprites = sampleSprites();
    // Sprite 1 still has two paths, so "&2&" must follow its speed.
    sprites.at(1).pathCount = 1;  // shown count; the file carries the two paths
    const std::string text = M::scriptText("n", "|1", sprites, 0, 0, 0);
    EXPECT_NE(text.find("<Sprite>&Sprite+1&C:\\img\\star+one.png&2.5&2&"), std::string::npos);
}

TEST(EditorScriptWriter, SpeedsOfAnySizeReadBack) {
    // Plain decimals: the script library reads a number with an exponent as its leading digits.
    const std::vector<std::pair<double, std::string>> cases = {
        {2.5, "&2.5&"},
        {1e20, "&100000000000000000000&"},
        {-2.5e16, "&-25000000000000000&"},
        {1.25e-7, "&0.000000125&"},
        {0.1 + 0.2, "&0.30000000000000004&"},
        {-0.0, "&0&"},
        {0, "&0&"}};
    // Each speed must read back exactly, so the writer needs round-trip digits: 0.1+0.2 takes 17
    // significant digits. -0.0 is written as "0"; it reads back as 0, which `==` counts equal to
    // -0.0.
    for (const auto& [speed, written] : cases) {
        SCOPED_TRACE(written);
        SpriteList sprites = sampleSprites();
        sprites.at(2).speed = speed;  // past the first sprite a bad number would just be skipped
        const std::string text = M::scriptText("n", "|1", sprites, 0, 0, 0);
        // Anchoring on "Text" makes the match the speed token right after the second sprite's
        // image.
        EXPECT_NE(text.find("<Sprite>&Hello+there&Text" + written), std::string::npos) << text;
        Loaded l = loadText(text);
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.sprites.at(2).speed, speed);
    }
}

// Each effect becomes "(id,value)", and the pairs are joined with nothing between them. A value
// that is set wins over the text, as "(7,3)" shows; without one the text is used, and "(0,)"
// appears when both are empty. Whole floating values print without decimals. Empty and
// non-existent lists both give "".
TEST(EditorScriptWriter, EffectListTextAsATable) {
    struct Case {
        EffectList list;
        std::string text;
    };
    const std::vector<Case> cases = {
        {effects({{0, Variant::integer(0), {}}, {26, Variant(), "16777215"}}), "(0,0)(26,16777215)"},
        {effects({{5, Variant::floating(2.5), {}}}), "(5,2.5)"},
        {effects({{7, Variant::floating(3), "nostring"}}), "(7,3)"},
        {effects({{0, Variant(), {}}, {99, Variant(), "S:a b"}}), "(0,)(99,S:a b)"},
        {effects({}), ""},
        {EffectList(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(M::formatEffectList(c.list), c.text);
}

// Each case spoils one value, then checks that saving throws `BadScriptValue` with a message
// naming the spoiled place. '+' and '[' are refused because the reader turns '+' into a space and
// cuts at the last '['. A token equal to a marker would be read as the start of another part.
TEST(EditorScriptWriter, RefusesValuesTheFormatCannotCarry) {
    struct Case {
        const char* name;
        std::function<void(std::string&, std::string&, SpriteList&)> spoil;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"screensaver name with +", [](std::string& n, std::string&, SpriteList&) { n = "A+B"; },
         "The screensaver name holds \"+\"."},
        {"music with &", [](std::string&, std::string& m, SpriteList&) { m = "a&b.mp3"; },
         "The background music holds \"&\"."},
        {"sprite name with [", [](std::string&, std::string&, SpriteList& s) { s.at(1).name = "Star[1]"; },
         "The sprite \"Star[1]\": its name holds \"[\"."},
        {"description with a line break",
         [](std::string&, std::string&, SpriteList& s) { s.at(2).description = "Times\nRoman"; },
         "The sprite \"Hello there\": its description holds a line break."},
        {"image with +", [](std::string&, std::string&, SpriteList& s) { s.at(1).image = "c++.png"; },
         "The sprite \"Sprite 1\": its image holds \"+\"."},
        {"path name with &", [](std::string&, std::string&, SpriteList& s) { s.at(1).paths.at(2).name = "a&b"; },
         "The sprite \"Sprite 1\": the name of its path 2 holds \"&\"."},
        {"sound with CR",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).paths.at(1).points.at(2).sound = "a\r.wav|0"; },
         "The sprite \"Sprite 1\": the sound of point 2 of its path \"Path 1\" holds a line break."},
        {"description that is a path marker",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).description = "<Path>"; },
         "The sprite \"Sprite 1\": its description is \"<Path>\", which marks a part of the script."},
        {"image that is a sprite marker", [](std::string&, std::string&, SpriteList& s) { s.at(2).image = "<Sprite>"; },
         "The sprite \"Hello there\": its image is \"<Sprite>\""},
        {"sprite name that is a point marker",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).name = "<Point>"; },
         "The sprite \"<Point>\": its name is \"<Point>\""},
        {"path name that is a sprite marker",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).paths.at(1).name = "<Sprite>"; },
         "The sprite \"Sprite 1\": the name of its path 1 is \"<Sprite>\""},
        {"sound that is a path marker",
         [](std::string&, std::string&, SpriteList& s) { s.at(2).paths.at(1).points.at(1).sound = "<Path>"; },
         "The sprite \"Hello there\": the sound of point 1 of its path \"Path 1\" is \"<Path>\""},
        {"description with a tab", [](std::string&, std::string&, SpriteList& s) { s.at(1).description = "A\tstar"; },
         "The sprite \"Sprite 1\": its description holds a tab."},
        {"screensaver name with a form feed", [](std::string& n, std::string&, SpriteList&) { n = "a\fb"; },
         "The screensaver name holds a whitespace character other than a space."},
        {"image with a vertical tab", [](std::string&, std::string&, SpriteList& s) { s.at(1).image = "a\v.png"; },
         "The sprite \"Sprite 1\": its image holds a whitespace character other than a space."},
        {"music path with |", [](std::string&, std::string& m, SpriteList&) { m = "my|song.mp3|1"; },
         "The background music holds \"|\"."},
        {"music with a tab", [](std::string&, std::string& m, SpriteList&) { m = "a\t.mp3|1"; },
         "The background music holds a tab."},
        {"sound file name with |",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).paths.at(1).points.at(2).sound = "a|b.wav|0"; },
         "The sprite \"Sprite 1\": the sound of point 2 of its path \"Path 1\" holds more than one \"|\"."},
        {"effect text with a blank",
         [](std::string&, std::string&, SpriteList& s) {
             // An entry with an empty value, so its text "S:a b" is what the writer would emit;
             // the reader would drop the blank.
             s.at(1).paths.at(1).points.at(2).effects.append({23, {}, "S:a b"});
         },
         "The sprite \"Sprite 1\": the value of effect 23 of point 2 of its path \"Path 1\" holds a blank."},
        {"effect text with a comma",
         [](std::string&, std::string&, SpriteList& s) { s.at(1).paths.at(1).points.at(1).effects.append({7, {}, "S:1,2"}); },
         "the value of effect 7 of point 1 of its path \"Path 1\" holds \",\"."},
        {"effect text of 256 characters",
         [](std::string&, std::string&, SpriteList& s) {
             // "S" followed by 255 ones is 256 characters, one past the 255 the message names.
             s.at(2).paths.at(1).points.at(1).effects.append({23, {}, "S" + std::string(255, '1')});
         },
         "The sprite \"Hello there\": the value of effect 23 of point 1 of its path \"Path 1\" is longer than 255 "
         "characters."},
    };
    // The target already holds "old contents", so each refusal is also checked to leave the
    // existing file untouched.
    for (const auto& c : cases) {
        ScratchFolder folder;
        writeBytes(folder / "a.scc", "old contents");
        std::string name = "My Saver", music = "song.mp3|1";
        SpriteList sprites = sampleSprites();
        c.spoil(name, music, sprites);
        try {
            M::saveScript(folder / "a.scc", name, music, sprites, 0, 0, 0);
            ADD_FAILURE() << c.name << ": saved";
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.kind(), forms::ErrorKind::BadScriptValue) << c.name;
            EXPECT_NE(e.description().find(c.mentions), std::string::npos) << c.name << ": " << e.description();
        }
        // The refusal comes before any byte of the target is changed.
        EXPECT_EQ(readBytes(folder / "a.scc"), "old contents") << c.name;
    }
}

// Rows count path rows plus point rows. 250 sprites of one path and one point make 500 rows and
// still load. A 251st sprite is refused.
TEST(EditorScriptWriter, RefusesDocumentsLargerThanTheReaderHolds) {
    ScratchFolder folder;
    auto fits = SpriteList::created();
    auto one = sprite("S", {path("P", {point(0, 0)})});
    for (int i = 0; i < 250; ++i) fits.append(one);  // 250 sprites, 250 paths, 500 rows
    M::saveScript(folder / "fits.scc", "n", "|1", fits, 0, 0, 0);
    EXPECT_EQ(load(folder / "fits.scc").result, 1);

    auto tooMany = fits;
    tooMany.append(one);
    EXPECT_THROW(M::saveScript(folder / "many.scc", "n", "|1", tooMany, 0, 0, 0), forms::RuntimeError);

    auto bigPath = SpriteList::created();
    auto big = one;
    // One path with 999 points makes 1000 rows, the most that still saves; the test below finds
    // one more point refused.
    for (int i = 0; i < 998; ++i) big.paths.at(1).points.append(point(1, 1));  // 999 points + 1 path
    bigPath.append(big);
    // `big` was already copied into the list at the line above, so the effects go on the local
    // copy and are stored again below.
    for (int i = 0; i < M::kMaxPointEffects; ++i) big.paths.at(1).points.at(1).effects.append({5, {}, "S:1"});
    bigPath.at(1) = big;
    M::saveScript(folder / "big.scc", "n", "|1", bigPath, 0, 0, 0);
    EXPECT_EQ(load(folder / "big.scc").result, 1);
    // All `kMaxPointEffects` effects on the first point survive the round trip.
    EXPECT_EQ(load(folder / "big.scc").sprites.at(1).paths.at(1).points.at(1).effects.count(), M::kMaxPointEffects);
    // 1000 points plus the path make 1001 rows; the message reports sprites, paths and points
    // separately.
    bigPath.at(1).paths.at(1).points.append(point(2, 2));
    try {
        M::saveScript(folder / "bigger.scc", "n", "|1", bigPath, 0, 0, 0);
        ADD_FAILURE() << "saved";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::BadScriptValue);
        EXPECT_NE(e.description().find("1 sprites, 1 paths and 1000 points"), std::string::npos) << e.description();
    }
    // A refused save creates no file under the new name.
    EXPECT_FALSE(std::filesystem::exists(folder / "bigger.scc"));

    // `big` still has 999 points, because the extra point went into the list's copy. This adds one
    // effect beyond `kMaxPointEffects`, which the message puts at 1000.
    big.paths.at(1).points.at(1).effects.append({5, {}, "S:1"});
    bigPath.at(1) = big;
    try {
        M::saveScript(folder / "bigger.scc", "n", "|1", bigPath, 0, 0, 0);
        ADD_FAILURE() << "saved";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::BadScriptValue);
        EXPECT_NE(e.description().find("has 1001 effects; a screensaver script holds at most 1000 at a point"),
                  std::string::npos)
            << e.description();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "bigger.scc"));
}

TEST(EditorScriptWriter, ReplacesTheOldFileOnlyWhenTheNewOneIsComplete) {
    ScratchFolder folder;
    writeBytes(folder / "a.scc", "old contents");
    // A second name for the old file: a save that truncated the file in place would change it.
    std::filesystem::create_hard_link(folder / "a.scc", folder / "old.scc");
    // a.scc must end with the new bytes while old.scc keeps the old ones. That holds when the new
    // content goes to a separate file that then takes over the name, rather than being written
    // into the old file.
    M::saveScript(folder / "a.scc", "My Saver", "C:\\m\\song one.mp3|1", sampleSprites(), 10, 30, 20);
    EXPECT_EQ(readBytes(folder / "a.scc"), kSampleScript);
    EXPECT_EQ(readBytes(folder / "old.scc"), "old contents");
    // Exactly the two names are left, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // no temporary left
}

TEST(EditorScriptWriter, AFailedWriteIsReportedAndLeavesNothingBehind) {
    ScratchFolder folder;
    // A missing parent folder makes the save throw before anything is written.
    EXPECT_THROW(M::saveScript(folder / "missing" / "a.scc", "n", "|1", sampleSprites(), 0, 0, 0), forms::RuntimeError);
    std::filesystem::create_directory(folder / "dir.scc");
    try {
        M::saveScript(folder / "dir.scc", "n", "|1", sampleSprites(), 0, 0, 0);
        ADD_FAILURE() << "saved over a folder";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::FileAccess);
    }
    // The folder standing under the target name survives the failed save.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.scc"));
    // Only that folder is left, so neither failed save left a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Reads the sample bytes and checks every field, including the ones the writer does not set.
TEST(EditorScriptReader, ReadsWhatTheWriterWrote) {
    ScratchFolder folder;
    writeBytes(folder / "a.scc", kSampleScript);
    Loaded l = load(folder / "a.scc");
    ASSERT_EQ(l.result, 1);
    EXPECT_TRUE(l.messages.empty());
    EXPECT_EQ(l.name, "My Saver");
    EXPECT_EQ(l.music, "C:\\m\\song one.mp3|1");
    EXPECT_EQ(l.red, 10);
    EXPECT_EQ(l.blue, 30);
    EXPECT_EQ(l.green, 20);
    ASSERT_EQ(l.sprites.count(), 2);
    const SpriteRecord& s1 = l.sprites.at(1);
    EXPECT_EQ(s1.name, "Sprite 1");
    EXPECT_EQ(s1.image, "C:\\img\\star one.png");
    EXPECT_EQ(s1.speed, 2.5);
    EXPECT_EQ(s1.pathCount, 2);
    EXPECT_EQ(s1.imageWidth, 64);
    EXPECT_EQ(s1.imageHeight, 32);
    EXPECT_EQ(s1.description, "A star");
    // `spriteID` is not stored in the file and comes back as 0.
    EXPECT_EQ(s1.spriteID, 0);
    ASSERT_EQ(s1.paths.count(), 2);
    EXPECT_EQ(s1.paths.at(2).name, "Back");
    EXPECT_EQ(s1.paths.at(2).points.at(1).x, -40);
    EXPECT_EQ(s1.paths.at(2).points.at(1).y, 512);
    const PointRecord& p1 = s1.paths.at(1).points.at(1);
    // The raw effect token is kept as read, besides the parsed list.
    EXPECT_EQ(p1.loadedEffectText, "(0,0)(26,16777215)");
    ASSERT_EQ(p1.effects.count(), 2);
    EXPECT_EQ(p1.effects.at(2).id, 26);
    // Written from the text "16777215", the value comes back as a floating number; the other text,
    // "S:12:…", stays text.
    EXPECT_EQ(p1.effects.at(2).value, Variant::floating(16777215));
    EXPECT_EQ(p1.auxB, 100);
    // An empty effect token still yields an existing list, with no entries.
    EXPECT_TRUE(s1.paths.at(1).points.at(2).effects.exists());
    EXPECT_EQ(s1.paths.at(1).points.at(2).effects.count(), 0);
    const PointRecord& t = l.sprites.at(2).paths.at(1).points.at(1);
    EXPECT_TRUE(t.skip);
    EXPECT_EQ(t.sound, "C:\\snd\\ding dong.wav|-1");
    EXPECT_EQ(t.effects.at(2).text, "S:12:0:False:False:False:False");
}

TEST(EditorScriptReader, LoadThenSaveGivesTheSameBytes) {
    ScratchFolder folder;
    writeBytes(folder / "a.scc", kSampleScript);
    Loaded l = load(folder / "a.scc");
    ASSERT_EQ(l.result, 1);
    // Saving the loaded records reproduces the bytes, so the floating 16777215 prints back without
    // decimals.
    M::saveScript(folder / "b.scc", l.name, l.music, l.sprites, l.red, l.blue, l.green);
    EXPECT_EQ(readBytes(folder / "b.scc"), kSampleScript);
}

TEST(EditorScriptReader, ValuesAsATable) {
    // The header declares one sprite and ends just after its image token; each case goes on from
    // speed, path count, width, height and description.
    const std::string head = "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&";
    struct Case {
        const char* name;
        std::string script;
        std::function<void(const Loaded&)> check;
    };
    const std::vector<Case> cases = {
        {"library script: line break before, none after",
         "\n[scrScript]&n&m|0&1&2&3&1&<Sprite>&S&img&5&1&1&1&d&<Path>&1&1&P&<Point>&&0&100&0&512&-40&&",
         [](const Loaded& l) {
             // A point row has x before y, so 512 is x.
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).x, 512);
             EXPECT_FALSE(l.sprites.at(1).paths.at(1).points.at(1).skip);
             // The second field of a path row ("1" here) is read into `inUse`.
             EXPECT_EQ(l.sprites.at(1).paths.at(1).inUse, 1);
         }},
        {"skip 1 reads as True", head + "1&1&1&1&d&<Path>&1&0&P&<Point>&&0&0&1&0&0&&",
         [](const Loaded& l) { EXPECT_TRUE(l.sprites.at(1).paths.at(1).points.at(1).skip); }},
        {"an empty value reads as the number 0", head + "1&1&1&1&d&<Path>&1&0&P&<Point>&(0,)&0&0&0&0&0&&",
         [](const Loaded& l) {
             // An empty effect value reads as floating 0, not as empty text.
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).effects.at(1).value, Variant::floating(0));
         }},
        {"blanks are dropped wherever they stand, as the library drops them",
         head + "1&1&1&1&d&<Path>&1&0&P&<Point>&(9,S:a b)&0&0&0&0&0&&",
         [](const Loaded& l) { EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).effects.at(1).text, "S:ab"); }},
        {"a text value keeps its later commas, as in the library",
         head + "1&1&1&1&d&<Path>&1&0&P&<Point>&(9,S:1,2)&0&0&0&0&0&&",
         [](const Loaded& l) { EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).effects.at(1).text, "S:1,2"); }},
        {"tokens over several lines, with tabs and blanks between them",
         "\r\n[scrScript]&n&|1&0&0&0&1&\r\n<Sprite>&Spr\nite+1&img&\t2.5&1&1&1&d&\r\n  <Path>&1&0&P&\r"
         "<Point>&(5,\r\n100)&0&0&0&12&3\r\n4&&\r\n",
         [](const Loaded& l) {
             // CR, LF, tabs and blanks are removed inside tokens, so "Spr\nite+1" becomes "Sprite
             // 1", "(5,\r\n100)" gives 100, and "3\r\n4" gives y = 34.
             ASSERT_EQ(l.sprites.count(), 1);
             EXPECT_EQ(l.sprites.at(1).name, "Sprite 1");
             EXPECT_EQ(l.sprites.at(1).speed, 2.5);
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).effects.at(1).value, Variant::floating(100));
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).y, 34);
         }},
        {"a path without a name is dropped with its points",
         head + "1&3&1&1&d&<Path>&1&0&A&<Point>&&0&0&0&1&1&&<Path>&2&0&&<Point>&&0&0&0&2&2&&<Point>&&0&0&0&3&3&&"
                "<Path>&1&0&C&<Point>&&0&0&0&4&4&&",
         [](const Loaded& l) {
             // Of the three announced paths, the unnamed one and its two points are dropped.
             // `pathCount` keeps the announced 3 while the list holds two.
             const auto& paths = l.sprites.at(1).paths;
             ASSERT_EQ(paths.count(), 2);
             EXPECT_EQ(paths.at(2).name, "C");
             EXPECT_EQ(paths.at(2).points.at(1).x, 4);
             EXPECT_EQ(l.sprites.at(1).pathCount, 3);
         }},
        {"the script is cut at its last [, as the library cuts it", "x&y&\r\n[scrScript]&a[b&N&m|0&1&2&3&0&\r\n",
         [](const Loaded& l) {
             // The last '[' falls inside "a[b", so reading starts at "[b", which takes the header
             // token's place and makes "N" the name.
             EXPECT_EQ(l.name, "N");
             EXPECT_EQ(l.music, "m|0");
             EXPECT_EQ(l.red, 1);
         }},
        {"no sprites", "\r\n[scrScript]&n&|1&0&0&0&0&\r\n",
         [](const Loaded& l) {
             // A count of 0 still yields an existing, empty sprite list.
             EXPECT_TRUE(l.sprites.exists());
             EXPECT_EQ(l.sprites.count(), 0);
         }},
        {"16-bit values are the whole part of their number, as the library reads them",
         head + "1&1&12.5&13.9&d&<Path>&1&0&P&<Point>&&0&0&0&-2.7&1E2&&",
         [](const Loaded& l) {
             // Truncation is toward zero, so 12.5 gives 12 and -2.7 gives -2. "1E2" reads only its
             // leading digits, giving 1.
             EXPECT_EQ(l.sprites.at(1).imageWidth, 12);
             EXPECT_EQ(l.sprites.at(1).imageHeight, 13);
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).x, -2);
             EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).y, 1);
         }},
        {"a speed with an exponent is its leading number, as in the library",
         "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&1E+20&1&1&1&d&<Path>&1&0&P&<Point>&&0&0&0&0&0&&",
         [](const Loaded& l) { EXPECT_EQ(l.sprites.at(1).speed, 1); }},
        {"after the first point a value that cannot be converted is skipped",
         head + "1&1&1&1&d&<Path>&1&0&P&<Point>&&0&0&0&0&0&&<Sprite>&T&img&fast&1&1&1&d&<Path>&1&0&Q&<Point>&&0&0&0&7&8&&",
         [](const Loaded& l) {
             // "fast" cannot be converted; being past the first point, it leaves the second
             // sprite's speed at 0 and reading goes on.
             ASSERT_EQ(l.sprites.count(), 2);
             EXPECT_EQ(l.sprites.at(2).speed, 0);
             EXPECT_EQ(l.sprites.at(2).paths.at(1).points.at(1).y, 8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l = loadText(c.script);
        ASSERT_EQ(l.result, 1);
        c.check(l);
    }
}

TEST(EditorScriptReader, CorruptScriptsFailWithTheLoadMessage) {
    // 251 sprite groups, one past the 250 the writer allows.
    std::string many = "\r\n[scrScript]&n&|1&0&0&0&251&";
    for (int i = 0; i < 251; ++i) many += "<Sprite>&S&img&1&0&1&1&d&";
    // 1000 points plus their path make 1001 rows.
    std::string manyPoints = "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&1&1&1&1&d&<Path>&1000&0&P&";
    for (int i = 0; i < 1000; ++i) manyPoints += "<Point>&&0&0&0&0&0&&";
    std::string manyEffects = "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&1&1&1&1&d&<Path>&2&0&P&"
                              "<Point>&&0&0&0&0&0&&<Point>&";
    // The loop runs `kMaxPointEffects` + 1 times, one effect too many at the second point.
    for (int i = 0; i <= M::kMaxPointEffects; ++i) manyEffects += "(5,1)";
    manyEffects += "&0&0&0&0&0&&";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no & at all", "just some text\r\n"},
        {"empty file", ""},
        {"a slideshow script", "\r\n[scrScript]&[Slideshow]&n&|1&0&0&0&1&a.jpg&300&300&2000&0&&t1&t2&\r\n"},
        {"header cut short", "\r\n[scrScript]&n&|1&0&\r\n"},
        {"colour outside 16 bits", "\r\n[scrScript]&n&|1&40000&0&0&0&\r\n"},
        {"first sprite speed not a number", "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&fast&1&1&1&d&"
                                            "<Path>&1&0&P&<Point>&&0&0&0&0&0&&\r\n"},
        {"first point effect id outside 16 bits", "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&1&1&1&1&d&"
                                                  "<Path>&1&0&P&<Point>&(70000,1)&0&0&0&0&0&&\r\n"},
        {"first sprite announces a path it lacks", "\r\n[scrScript]&n&|1&0&0&0&1&<Sprite>&S&img&1&1&1&1&d&\r\n"},
        {"251 sprite groups", many},
        {"1001 point rows", manyPoints},
        {"1001 effects at a later point", manyEffects},
    };
    // Every corrupt input returns -1 and sends exactly one fixed message.
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        Loaded l = loadText(script);
        EXPECT_EQ(l.result, -1);
        ASSERT_EQ(l.messages.size(), 1u);
        EXPECT_EQ(l.messages[0],
                  "There was a problem loading the file. It is either corrupted or the not a valid *.scc file");
        // `Loaded` starts with a non-existent list, so this shows a failed parse leaves the list
        // untouched.
        EXPECT_FALSE(l.sprites.exists());  // the caller's list is not replaced
    }
}

TEST(EditorScriptReader, PathsAnnouncedWithoutTheirGroupsCostNothing) {
    // Sprite 2 announces 32767 paths and takes the 249 path groups that follow; sprites 3 to 250
    // announce as many and find none left. Such paths are dropped unbuilt: a reader that made
    // each of them first spent seconds on this 17 KB file.
    std::string script = "\r\n[scrScript]&n&|1&0&0&0&250&<Sprite>&S&img&1&1&1&1&d&<Path>&1&0&P&<Point>&&0&0&0&5&6&&";
    // Sprites 2 to 250 each announce 32767 paths, and only 249 path groups exist in all.
    for (int i = 0; i < 249; ++i) script += "<Sprite>&T&img&1&32767&1&1&d&<Path>&1&0&Q&<Point>&&0&0&0&7&8&&";
    // Processor time of this thread: a busy machine that keeps the test waiting does not count.
    const auto cpuTime = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    const auto started = cpuTime();
    Loaded l = loadText(script);
    const auto took = cpuTime() - started;
    ASSERT_EQ(l.result, 1);
    ASSERT_EQ(l.sprites.count(), 250);
    EXPECT_EQ(l.sprites.at(1).paths.count(), 1);
    EXPECT_EQ(l.sprites.at(1).paths.at(1).points.at(1).y, 6);
    // Sprite 2 takes all 249 groups that follow it. Sprites 3 to 250 get none, yet keep the
    // announced `pathCount`.
    ASSERT_EQ(l.sprites.at(2).paths.count(), 249);
    EXPECT_EQ(l.sprites.at(2).paths.at(249).points.at(1).y, 8);
    for (int s = 3; s <= 250; ++s) EXPECT_EQ(l.sprites.at(s).paths.count(), 0) << s;
    EXPECT_EQ(l.sprites.at(250).pathCount, 32767);
    // The limit is on the processor time of this thread, measured around the whole load.
    EXPECT_LT(took, std::chrono::milliseconds(300));
}

TEST(EditorScriptReader, AMissingFileGivesNoTokensAndFails) {
    ScratchFolder folder;
    M::TokenList tokens;
    // A missing file returns 0 and leaves the token list non-existent, not merely empty.
    EXPECT_EQ(M::readScriptTokens(folder / "none.scc", tokens), 0);
    EXPECT_FALSE(tokens.exists());
    Loaded l = load(folder / "none.scc");
    EXPECT_EQ(l.result, -1);
}

// Only a regular file of a script's size is read: a FIFO is neither waited on nor read, a device
// such as /dev/zero is not read, and a file larger than any script the editor holds is refused
// before it is read. A file of the largest size still reads.
TEST(EditorScriptReader, OnlyRegularFilesOfAScriptsSizeAreRead) {
    ScratchFolder folder;
    const std::string script = "\r\n[scrScript]&Big&|1&0&0&0&0&";
    // The file holds a valid header and is then extended to the given size, so whatever follows
    // the last '&' is dropped and the file still parses.
    auto sized = [&](const std::string& name, std::size_t size) {
        writeBytes(folder / name, script);
        std::filesystem::resize_file(folder / name, size);  // padded after the last "&"
        return folder / name;
    };
    editor_test::makeFifo(folder / "pipe.scc");
    std::filesystem::create_directory(folder / "folder.scc");
    // Only a regular file of at most `kLargestScriptBytes` bytes returns 1; one byte more is
    // refused like the pipe, the device and the folder.
    const std::pair<std::filesystem::path, int> cases[] = {
        {folder / "pipe.scc", 0},
        {"/dev/zero", 0},
        {folder / "folder.scc", 0},
        {sized("huge.scc", M::kLargestScriptBytes + 1), 0},
        {sized("largest.scc", M::kLargestScriptBytes), 1},
    };
    for (const auto& [file, result] : cases) {
        // A read that waited for a writer would wait until the pipe is opened, long after.
        const editor_test::FifoRelease release(folder / "pipe.scc", std::chrono::seconds(120));
        const auto began = std::chrono::steady_clock::now();
        M::TokenList tokens;
        EXPECT_EQ(M::readScriptTokens(file, tokens), result) << file;
        EXPECT_LT(std::chrono::steady_clock::now() - began, testing_support::generous(std::chrono::seconds(2))) << file;
        // Tokens exist only when the read returned 1.
        EXPECT_EQ(tokens.exists(), result == 1) << file;
    }
}

// Files of the largest size the editor takes, full of what costs a reader the most (empty
// tokens above all), are read within a bound of memory: a small multiple of the file, not a
// string for every token.
TEST(EditorScriptReader, TheLargestFilesAreReadInBoundedMemory) {
    ScratchFolder folder;
    for (const std::string shape : {"empty tokens", "effects", "points"}) {
        // Made, written and let go of: the reading process starts as a copy of this one.
        writeBytes(folder / "show.scc", testing_support::hostileScript(shape, M::kLargestScriptBytes));
        // The peak is that of the separate process in which the load runs.
        const auto peak = testing_support::peakResidentOf([&] { load(folder / "show.scc"); });
        ASSERT_TRUE(peak.has_value()) << shape;
        // The bound is skipped under AddressSanitizer, whose own bookkeeping raises resident
        // memory.
        if (!testing_support::kAddressSanitizer) {
            // 512 shifted left by 20 is 512 MiB.
            EXPECT_LT(*peak, std::uint64_t{512} << 20) << shape;
        }
    }
}

TEST(EditorScriptReader, TokensDropWhatFollowsTheLastAmpersandAndTurnPlusIntoSpace) {
    ScratchFolder folder;
    // "[scrScript]" holds the last '['. Text before it, including the first '&', is dropped, and
    // so is "tail" after the last '&'. The doubled '&' yields an empty token, so four tokens
    // remain.
    writeBytes(folder / "t.scc", "first line&ignored\r\n[scrScript]&a+b&&c&tail");
    M::TokenList tokens;
    ASSERT_EQ(M::readScriptTokens(folder / "t.scc", tokens), 1);
    ASSERT_EQ(tokens.count(), 4);
    EXPECT_EQ(tokens.at(1), "[scrScript]");
    EXPECT_EQ(tokens.at(2), "a b");
    EXPECT_EQ(tokens.at(3), "");
    EXPECT_EQ(tokens.at(4), "c");
}

}  // namespace
