/*
 * Tests the string helpers and the effect table with GoogleTest. The split and path cases are
 * tables run through parameterized suites, and each case prints as its input. The effect-table
 * tests build entries with `number` and `text`, and then drive lookup, removal, reuse, setting,
 * formatting and parsing. The parse tests feed `formatEffects` output back through
 * `extractParenGroups` and `parseEffects`.
 */
#include "script/effects.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Pieces = std::vector<std::string>;

// Sets only the code and the number, so `text` keeps whatever a default `ScriptEffect` holds.
ScriptEffect number(int code, int value)
{
    ScriptEffect e;
    e.code = code;
    e.value = value;
    return e;
}

ScriptEffect text(int code, std::string value)
{
    ScriptEffect e;
    e.code = code;
    e.text = std::move(value);
    return e;
}

// --- string helpers ------------------------------------------------------------------

struct SplitCase {
    const char* text;
    char separator;
    // The expected pieces for both `splitString` and `splitDropLast`. The piece after the last
    // separator is dropped, so "a:b:c" gives {"a","b"} and "abc" gives nothing.
    Pieces dropLast;
    Pieces keepLast;
    // Always two pieces, split at the first separator: "a:b:c" gives {"a","b:c"}. With no
    // separator the second piece is empty: "abc" gives {"abc",""}.
    Pieces first;
};

// Named by its text and separator in the test output.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << '"' << c.text << "\" on '" << c.separator << "'"; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAsDocumented)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitString(c.text, c.separator), c.dropLast);
    EXPECT_EQ(splitDropLast(c.text, c.separator), c.dropLast);
    EXPECT_EQ(splitKeepLast(c.text, c.separator), c.keepLast);
    EXPECT_EQ(splitFirst(c.text, c.separator), c.first);
}

// The empty text splits into no pieces for every splitter except `splitFirst`. A lone ":" keeps
// one empty piece.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
    ::testing::Values(
        SplitCase{"a:b:", ':', {"a", "b"}, {"a", "b"}, {"a", "b:"}},
        SplitCase{"a:b:c", ':', {"a", "b"}, {"a", "b", "c"}, {"a", "b:c"}},
        SplitCase{"a::b", ':', {"a", ""}, {"a", "", "b"}, {"a", ":b"}},
        SplitCase{"abc", ':', {}, {"abc"}, {"abc", ""}},
        SplitCase{"", ':', {}, {}, {"", ""}},
        SplitCase{":", ':', {""}, {""}, {"", ""}},
        SplitCase{"S:120:80:0", ':', {"S", "120", "80"}, {"S", "120", "80", "0"}, {"S", "120:80:0"}},
        SplitCase{"1.5", '.', {"1"}, {"1", "5"}, {"1", "5"}},
        SplitCase{"15", '.', {}, {"15"}, {"15", ""}},
        SplitCase{"music.mp3|1", '|', {"music.mp3"}, {"music.mp3", "1"}, {"music.mp3", "1"}}));

struct PathCase {
    const char* path;
    const char* fileName;
    const char* directory;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, TakesPathsApartOnEitherSeparator)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(fileNameOf(c.path), c.fileName) << c.path;
    EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
}

// Either slash counts, and the last one wins. A path with no separator has an empty directory, and
// a single leading separator also leaves the directory empty.
INSTANTIATE_TEST_SUITE_P(Cases, PathPartsTest,
    ::testing::Values(
        PathCase{R"(C:\pics\ball.png)", "ball.png", R"(C:\pics)"},
        PathCase{"ball.png", "ball.png", ""},
        PathCase{R"(C:\pics\)", "", R"(C:\pics)"},
        PathCase{"", "", ""},
        PathCase{"/home/ann/pics/ball.png", "ball.png", "/home/ann/pics"},
        PathCase{"/ball.png", "ball.png", ""},
        PathCase{R"(\ball.png)", "ball.png", ""},
        PathCase{R"(C:\mixed/dir\x.jpg)", "x.jpg", R"(C:\mixed/dir)"},
        PathCase{"pics/", "", "pics"}));

TEST(PathParts, KeepsLongNamesWhole)
{
    // A name of 600 characters must come back whole, both inside a path and on its own.
    const std::string longName(600, 'n');
    EXPECT_EQ(fileNameOf("C:\\dir\\" + longName + ".png"), longName + ".png");
    EXPECT_EQ(fileNameOf(longName), longName);
}

TEST(ExtractBetween, TakesGroupsWithoutNesting)
{
    EXPECT_EQ(extractBetween("S:<1.5>-<2.6><3>", '<', '>'), (Pieces{"1.5", "2.6", "3"}));
    // An unclosed last group still yields a piece, empty here.
    EXPECT_EQ(extractParenGroups("x(1,2)y(3,4"), (Pieces{"1,2", ""}));
    // No nesting: the second '(' becomes part of the content.
    EXPECT_EQ(extractParenGroups("((1,2)"), (Pieces{"(1,2"}));
    EXPECT_EQ(extractParenGroups(""), Pieces{});
    EXPECT_EQ(extractParenGroups("()"), Pieces{""});
}

TEST(ReplaceChar, ReplacesEveryOccurrence)
{
    std::string s = "Ball One Two";
    replaceChar(s, ' ', '+');
    EXPECT_EQ(s, "Ball+One+Two");
}

// Parsing skips leading spaces and stops at the first non-digit, so "12.7" gives 12. Values
// outside the int range clamp to `INT_MAX` or `INT_MIN`.
TEST(ToInt, ReadsLikeAtoiAndClamps)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"42", 42}, {"-1", -1}, {"  7x", 7}, {"1 2", 1}, {"12.7", 12}, {"True", 0}, {"", 0},
        {"+5", 5}, {"-", 0}, {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", INT_MAX},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(toInt(input), expected) << '"' << input << '"';
}

// --- effect tables -------------------------------------------------------------------

TEST(EffectTable, LookupsTakeTheFirstEntryAndMarkAbsence)
{
    // Code 8 appears twice, so lookups must return the first entry (10, not 20).
    const EffectTable table = {number(8, 10), number(8, 20), text(7, "S:120:80:0"), number(5, 500)};
    EXPECT_EQ(effectValue(8, table), 10);
    EXPECT_EQ(effectValue(5, table), 500);
    EXPECT_EQ(effectValue(3, table), kNoEffectValue);
    EXPECT_EQ(effectText(7, table), "S:120:80:0");
    // A number-only entry and a missing code both read as "null" text.
    EXPECT_EQ(effectText(5, table), "null");
    EXPECT_EQ(effectText(3, table), "null");
}

TEST(EffectTable, FreeSlotsAreReusedAndLeftOutOfTheText)
{
    EffectTable table = {number(5, 500), number(8, 3)};
    removeEffect(5, table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(effectValue(5, table), kNoEffectValue);
    EXPECT_EQ(effectValue(-1, table), kNoEffectValue);   // a free slot is not a real code
    EXPECT_EQ(formatEffects(table), "(8,3)");

    // A new code goes into the first free slot rather than being appended.
    addEffect(9, 4, table, "");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].code, 9);
    EXPECT_EQ(formatEffects(table), "(9,4)(8,3)");
}

TEST(EffectTable, AddWithTextAppendsAndReusedSlotKeepsItsNumber)
{
    EffectTable table = {number(5, 500)};
    // There is no free slot, so the entry is appended.
    addEffect(7, 0, table, "S:1:2:0");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(effectText(7, table), "S:1:2:0");

    removeEffect(5, table);
    // A reused slot takes the new code and text but keeps its old value: 500, not 99.
    addEffect(15, 99, table, "S:4:32:32:1:100:0");
    EXPECT_EQ(table[0].code, 15);
    EXPECT_EQ(table[0].value, 500);
    EXPECT_EQ(table[0].text, "S:4:32:32:1:100:0");
}

TEST(EffectTable, SetChangesEveryEntryOfTheCode)
{
    EffectTable table = {number(8, 1), text(8, "S:x"), number(5, 2)};
    // Every entry with code 8 changes. With empty text, each one gets the value and its text
    // becomes "null".
    setEffect(8, 42, table, "");
    EXPECT_EQ(table[0].value, 42);
    EXPECT_EQ(table[1].text, "null");
    EXPECT_EQ(table[1].value, 42);
    // With text given, each entry takes the text and its value becomes 0.
    setEffect(8, 7, table, "S:50:50:0");
    EXPECT_EQ(table[0].text, "S:50:50:0");
    EXPECT_EQ(table[0].value, 0);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(effectValue(5, table), 2);
}

TEST(EffectTable, FormatsAndParsesBack)
{
    EXPECT_EQ(formatEffects({}), "");
    EffectTable freeOnly = {number(-1, 3), number(-1, 4)};
    // Free slots with code -1 produce nothing in the output.
    EXPECT_EQ(formatEffects(freeOnly), "");

    const EffectTable table = {number(5, 500), text(7, "S:120:80:0"), number(6, -45), number(0, 0),
                               text(18, "S:<1.5>-<2.6><3>"), number(2, INT_MIN), number(3, INT_MAX)};
    const std::string formatted = formatEffects(table);
    // The first 24 characters are "(5,500)", which is 7, then "(7,S:120:80:0)", which is 14, then
    // "(6,", which is 3.
    EXPECT_EQ(formatted.substr(0, 24), "(5,500)(7,S:120:80:0)(6,");
    const EffectTable back = parseEffects(extractParenGroups(formatted));
    ASSERT_EQ(back.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(back[i].code, table[i].code);
        EXPECT_EQ(back[i].text, table[i].text);
        // Values are compared only for number entries. The value of a text entry is not required
        // to survive the round trip.
        if (table[i].text == "null") {
            EXPECT_EQ(back[i].value, table[i].value);
        }
    }
}

TEST(EffectTable, ParsesOddGroups)
{
    // The cases are a missing value (read as 0), extra fields (the first is kept), a non-numeric
    // code (read as 0), a text holding commas (kept whole), an empty group, and an empty value.
    const EffectTable table = parseEffects({"5,500", "7", "3,1,2", "x,S:a,b", "", "12,"});
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].code, 5);
    EXPECT_EQ(table[0].value, 500);
    EXPECT_EQ(table[1].code, 7);
    EXPECT_EQ(table[1].value, 0);
    EXPECT_EQ(table[2].value, 1);
    EXPECT_EQ(table[3].code, 0);
    EXPECT_EQ(table[3].text, "S:a,b");
    EXPECT_EQ(table[4].code, 0);
    EXPECT_EQ(table[5].value, 0);
}

TEST(EffectTable, LongTextValuesAreKeptWhole)
{
    // A text of 1002 characters must survive the format and parse round trip.
    const std::string longText = "S:" + std::string(1000, '7');
    EffectTable table;
    addEffect(23, 0, table, longText);
    const EffectTable back = parseEffects(extractParenGroups(formatEffects(table)));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, longText);
}

TEST(SwapItems, SwapsTwoRecords)
{
    std::vector<ScriptPath> paths(3);
    paths[0].name = "a";
    paths[2].name = "c";
    // The two records trade places, taken both by reference and by index.
    swapItems(paths[0], paths[2], 0, 2, paths);
    EXPECT_EQ(paths[0].name, "c");
    EXPECT_EQ(paths[2].name, "a");
}

} // namespace
