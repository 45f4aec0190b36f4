/*
 * Tests the effect-list functions in Module1 on lists of entries, each holding an id, a Variant
 * number and a text. Small builders make lists, and describe() turns a list into one string that
 * each case compares. The tables cover writing numbers and texts, looking entries up, splitting a
 * script into parenthesised groups and parsing those groups back into a list. Throughout, a list
 * that was never created is kept apart from one that was created but holds no entries.
 */
#include "editor/shell/effect_list.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using editor::EffectEntry;
using editor::EffectList;
using forms::Variant;
namespace M = editor::Module1;

// num stores a floating value, int16 an integer, txt only a text with an empty value, and blank
// neither; describe() prints these as d, i, - and the text.
EffectEntry num(std::int16_t id, double v) { return {id, Variant::floating(v), {}}; }
EffectEntry int16(std::int16_t id, std::int16_t v) { return {id, Variant::integer(v), {}}; }
EffectEntry txt(std::int16_t id, const std::string& t) { return {id, Variant(), t}; }
EffectEntry blank(std::int16_t id = 0) { return {id, Variant(), {}}; }

// EffectList::created() gives a list that exists() with no entries; a default EffectList() is the
// "never created" case.
EffectList listOf(std::initializer_list<EffectEntry> entries) {
    auto list = EffectList::created();
    for (const auto& e : entries) list.append(e);
    return list;
}

// "id:value:text" per entry; value is "-" (empty), "iN" (integer) or "dN" (floating).
std::string describe(const EffectList& list) {
    if (!list.exists()) return "never created";
    std::string s;
    for (const auto& e : list) {
        // The value part is "-" for an empty Variant, else "i" or "d" for integer or floating,
        // then the Variant's own text form; for example int16(6, 2) prints as (6:i2:).
        std::string value = e.value.isEmpty() ? "-" : (e.value.isInteger() ? "i" : "d") + e.value.text();
        s += "(" + std::to_string(e.id) + ":" + value + ":" + e.text + ")";
    }
    // An existing list with no entries prints "empty", so it never looks the same as "never
    // created".
    return s.empty() ? "empty" : s;
}

struct ChangeCase {
    const char* name;
    EffectList before;
    std::function<void(EffectList&)> change;
    std::string after;
};

TEST(EffectListFunctions, ChangesAsATable) {
    // Writing to a list that does not exist creates it with a blank code 0 in front, except when
    // the code is 0 itself: code 22 gives (0:-:)(22:i0:), code 0 gives only (0:d0:). Updating an
    // entry stores a floating value and clears its text. Appending to a created list stores an
    // integer with no blank in front. An empty text on an existing entry becomes "nostring", but
    // it is appended unchanged.
    const std::vector<ChangeCase> cases = {
        {"setEffectNumber on a list never created, code 22", EffectList(),
         [](EffectList& l) { M::setEffectNumber(22, 0, l); }, "(0:-:)(22:i0:)"},
        {"setEffectNumber on a list never created, code 0", EffectList(),
         [](EffectList& l) { M::setEffectNumber(0, 0, l); }, "(0:d0:)"},
        {"setEffectNumber updates an entry as floating point and clears its text",
         listOf({txt(5, "S:1"), int16(6, 2)}), [](EffectList& l) { M::setEffectNumber(5, 7, l); },
         "(5:d7:)(6:i2:)"},
        {"setEffectNumber appends to an empty created list", listOf({}),
         [](EffectList& l) { M::setEffectNumber(9, -3, l); }, "(9:i-3:)"},
        {"setEffectText on an empty list keeps a blank code 0 in front", listOf({}),
         [](EffectList& l) { M::setEffectText(99, "S:12:0:False:False:False:False", l); },
         "(0:-:)(99:-:S:12:0:False:False:False:False)"},
        {"setEffectText on a list never created", EffectList(),
         [](EffectList& l) { M::setEffectText(7, "S:1:2:0", l); }, "(0:-:)(7:-:S:1:2:0)"},
        {"setEffectText updates the text and keeps the number", listOf({int16(0, 0), num(7, 3)}),
         [](EffectList& l) { M::setEffectText(7, "S:5:5:0", l); }, "(0:i0:)(7:d3:S:5:5:0)"},
        {"setEffectText with an empty text on an existing entry stores nostring", listOf({txt(7, "S:1")}),
         [](EffectList& l) { M::setEffectText(7, "", l); }, "(7:-:nostring)"},
        {"setEffectText appends an empty text unchanged", listOf({int16(0, 0)}),
         [](EffectList& l) { M::setEffectText(7, "", l); }, "(0:i0:)(7:-:)"},
        {"setEffectValueAt with a text starting with S", listOf({num(7, 3)}),
         [](EffectList& l) { M::setEffectValueAt(1, std::string("S:1:2:0"), l); }, "(7:d3:S:1:2:0)"},
        {"setEffectValueAt with a number text (leading number, '.' decimal)", listOf({txt(7, "S:1")}),
         [](EffectList& l) { M::setEffectValueAt(1, std::string(" 2.5kg"), l); }, "(7:d2.5:)"},
        {"setEffectValueAt outside the list changes nothing", listOf({num(7, 3)}),
         [](EffectList& l) { M::setEffectValueAt(-999, std::string("5"), l); }, "(7:d3:)"},
        {"setEffectValueAt on a list never created changes nothing", EffectList(),
         [](EffectList& l) { M::setEffectValueAt(1, std::string("5"), l); }, "never created"},
        {"removeEffect removes only the first entry of the code",
         listOf({int16(0, 0), int16(5, 1), int16(9, 2), int16(5, 3)}),
         [](EffectList& l) { M::removeEffect(l, 5); }, "(0:i0:)(9:i2:)(5:i3:)"},
        {"removeEffect without a match", listOf({int16(0, 0)}), [](EffectList& l) { M::removeEffect(l, 5); },
         "(0:i0:)"},
        {"removeEffect on a list never created", EffectList(), [](EffectList& l) { M::removeEffect(l, 5); },
         "never created"},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy of the starting list, so no case sees another's changes.
        EffectList list = c.before;
        c.change(list);
        EXPECT_EQ(describe(list), c.after) << c.name;
    }
}

TEST(EffectListFunctions, LookUpsAsATable) {
    // Code 5 appears twice, at positions 3 and 5; the lookups must find position 3, so only the
    // first match counts.
    const EffectList list = listOf({int16(0, 0), txt(7, "S:1:2:0"), num(5, 100), blank(9), num(5, 1)});
    struct Case {
        std::int16_t id;
        int position;
        std::string asText;
        std::string asNumber;  // text form of the value, "-" for empty
    };
    // In text mode the lookup gives "null" for an entry without text or a missing code. In number
    // mode it gives -32000 for a text entry or a missing code, and an empty Variant for blank(9);
    // positions are counted from 1, with -999 meaning not found.
    const std::vector<Case> cases = {
        {0, 1, "null", "0"},         {7, 2, "S:1:2:0", "-32000"}, {5, 3, "null", "100"},
        {9, 4, "null", "-"},         {99, -999, "null", "-32000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::findEffect(c.id, list), c.position) << c.id;
        EXPECT_EQ(M::getEffectParam(c.id, list, true).text, c.asText) << c.id;
        const Variant v = M::getEffectParam(c.id, list, false).number;
        EXPECT_EQ(v.isEmpty() ? std::string("-") : v.text(), c.asNumber) << c.id;
    }
    // A list that was never created gives the same not-found answers as a missing code.
    EXPECT_EQ(M::findEffect(0, EffectList()), -999);
    EXPECT_EQ(M::getEffectParam(99, EffectList(), true).text, "null");
    EXPECT_EQ(M::getEffectParam(99, EffectList(), false).number, Variant::integer(-32000));
}

TEST(EffectListFunctions, SetEffectTextAtHandsNostringBackAndFailsOutsideTheList) {
    EffectList list = listOf({num(3, 1)});
    std::string text;
    // text is passed by reference: an empty text is stored as "nostring", and that same word comes
    // back in the caller's string.
    M::setEffectTextAt(1, text, list);
    EXPECT_EQ(text, "nostring");
    EXPECT_EQ(describe(list), "(3:d1:nostring)");
    std::string other = "S:1";
    // Position 2 lies past the single entry, so here the call throws instead of doing nothing as
    // setEffectValueAt does.
    EXPECT_THROW(M::setEffectTextAt(2, other, list), forms::RuntimeError);
}

TEST(EffectListFunctions, EffectTextOfAScriptAsATable) {
    struct Case {
        std::string text;
        int split;
        std::vector<std::string> groups;  // items 2..n
        std::string list;
    };
    // A group runs from "(" to the first ")", which is why "(1,(2))" yields "1,(2". The id is the
    // leading number before the first comma, so 6.9 becomes 6. A value starting with S is kept
    // whole as text; any other value is read only up to its leading decimal number, so "1E-05"
    // gives 1. A group without a comma gets 0. The split returns -1 only for the empty text.
    const std::vector<Case> cases = {
        {"(5,100)(26,S:1:2:0)", 1, {"5,100", "26,S:1:2:0"}, "(5:d100:)(26:-:S:1:2:0)"},
        // Numbers are read as the script library reads them: the leading plain decimal number.
        {"(7,1,2)", 1, {"7,1,2"}, "(7:d1:)"},
        {"(7,S:1,2)", 1, {"7,S:1,2"}, "(7:-:S:1,2)"},  // a text keeps its later commas
        {"(5,1E-05)(6.9,2.5)(-3,-0.125)", 1, {"5,1E-05", "6.9,2.5", "-3,-0.125"}, "(5:d1:)(6:d2.5:)(-3:d-0.125:)"},
        {"(9)", 1, {"9"}, "(9:d0:)"},
        {"x(3,4)y", 1, {"3,4"}, "(3:d4:)"},
        {"(1,2", 1, {""}, "(0:d0:)"},  // a group never closed stays empty
        {"(1,(2))", 1, {"1,(2"}, "(1:d0:)"},
        {"", -1, {}, "empty"},
        {"no groups", 1, {}, "empty"},
    };
    for (const auto& c : cases) {
        forms::DocList<std::string> groups;
        // One slot is set up before the split, so the group count is the number of groups found
        // plus one, and the groups start at item 2.
        groups.redim(1);
        EXPECT_EQ(M::splitParenGroups(c.text, groups), c.split) << c.text;
        ASSERT_EQ(groups.count(), static_cast<int>(c.groups.size()) + 1) << c.text;
        for (std::size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(groups.at(static_cast<int>(i) + 2), c.groups[i]);
        EffectList list;
        M::parseEffectList(groups, list);
        EXPECT_EQ(describe(list), c.list) << c.text;
    }
}

TEST(EffectListFunctions, AGroupThatCannotBeHeldIsLeftOutAloneAndReported) {
    forms::DocList<std::string> groups;
    groups.redim(1);
    // The id 40000 does not fit the 16-bit id, while the groups on either side of it are valid.
    M::splitParenGroups("(5,1)(40000,1)(6,S:x)(1,2)", groups);
    EffectList list;
    try {
        // The overflow is thrown only after the later groups are parsed: the list ends with 5, 6
        // and 1, and only the group that could not be held is left out.
        M::parseEffectList(groups, list);
        ADD_FAILURE() << "no overflow";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::Overflow);
    }
    EXPECT_EQ(describe(list), "(5:d1:)(6:-:S:x)(1:d2:)");
}

}  // namespace
