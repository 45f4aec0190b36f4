/*
 * Tests editor::parseArbitrary, which stores the parts of a text in the 1-based elements of a
 * DocList. Each list starts filled with "old", so elements the split did not touch can be told
 * apart from ones it stored.
 */
#include "editor/shell/text_split.h"

#include <gtest/gtest.h>

namespace {

// Slots 1 to n are filled, so that a stored empty string differs from an untouched slot.
forms::DocList<std::string> room(int n, const std::string& fill = "old") {
    forms::DocList<std::string> list;
    list.redim(n);
    for (int i = 1; i <= n; ++i) list.at(i) = fill;
    return list;
}

struct SplitCase {
    std::string text;
    std::vector<std::string> expected;  // elements 1..5 afterwards
};

TEST(ParseArbitrary, SplitsAtTheFirstCharacterOfTheSeparator) {
    const std::vector<SplitCase> cases = {
        {"S:12:0", {"S", "12", "0", "old", "old"}},
        {"a::b", {"a", "", "b", "old", "old"}},
        {"a:", {"a", "old", "old", "old", "old"}},  // a separator at the end stores nothing after it
        {":a", {"", "a", "old", "old", "old"}},
        {"", {"old", "old", "old", "old", "old"}},
        {"abc", {"abc", "old", "old", "old", "old"}},
    };
    for (const auto& c : cases) {
        auto list = room(5);
        // No case contains an 'x', so splits at a lone ':' show that only the first character of
        // the separator counts.
        editor::parseArbitrary(c.text, list, ":x");
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(list.at(i), c.expected[i - 1]) << c.text << " element " << i;
    }
}

TEST(ParseArbitrary, MorePartsThanRoomFailsAfterStoringTheEarlierOnes) {
    auto list = room(2);
    // Two slots and three parts: the throw comes only after "a" and "b" are already stored.
    EXPECT_THROW(editor::parseArbitrary("a|b|c", list, "|"), forms::RuntimeError);
    EXPECT_EQ(list.at(1), "a");
    EXPECT_EQ(list.at(2), "b");
}

}  // namespace
