#include "editor/panels/effect_templates.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using editor::EffectFields;

// Fields given as {field number, text}; the others stay empty.
EffectFields fieldsOf(const std::map<int, std::string>& given) {
    EffectFields fields{};
    for (const auto& [d, text] : given) fields[static_cast<std::size_t>(d - 1)] = text;
    return fields;
}

struct TemplateCase {
    const char* format;
    std::map<int, std::string> in;      // fields typed into the boxes
    const char* combined;               // what the boxes store
    std::map<int, std::string> after;   // the boxes after combining (empty named fields became "0")
    std::map<int, std::string> split;   // what splitting the stored value fills
};

// The catalogue's five templates, both ways.
const TemplateCase kCatalogueCases[] = {
    {"S:1:2:0", {{1, "150"}}, "S:150:0:0", {{1, "150"}, {2, "0"}}, {{1, "150"}, {2, "0"}}},
    {"S:<1.5>-<2.6><3>",
     {{1, "4"}, {2, "5"}, {3, "6"}, {4, "7"}, {5, "8"}, {6, "9"}},
     "S:<4.8>-<5.9><6>",
     {{1, "4"}, {2, "5"}, {3, "6"}, {4, "7"}, {5, "8"}, {6, "9"}},
     {{1, "4"}, {5, "8"}, {2, "5"}, {6, "9"}, {3, "6"}}},
    {"S:<1.5>-<2.6><3>",
     {{1, "1"}, {5, "1"}, {2, "2"}, {6, "5"}, {3, "-1"}},
     "S:<1.1>-<2.5><-1>",
     {{1, "1"}, {5, "1"}, {2, "2"}, {6, "5"}, {3, "-1"}},
     {{1, "1"}, {5, "1"}, {2, "2"}, {6, "5"}, {3, "-1"}}},
    {"S:<1.2>", {{1, "3"}, {2, "12"}}, "S:<3.12>", {{1, "3"}, {2, "12"}}, {{1, "3"}, {2, "12"}}},
    {"S:1:2:3:4:0",
     {{1, "255"}, {2, "0"}, {3, "-255"}, {4, "1000"}},
     "S:255:0:-255:1000:0",
     {{1, "255"}, {2, "0"}, {3, "-255"}, {4, "1000"}},
     {{1, "255"}, {2, "0"}, {3, "-255"}, {4, "1000"}}},
    {"S:1:2:3:0", {{1, "20"}, {2, "10"}, {3, "2"}}, "S:20:10:2:0", {{1, "20"}, {2, "10"}, {3, "2"}},
     {{1, "20"}, {2, "10"}, {3, "2"}}},
    // A field's digits are inserted once and never read as template digits.
    {"S:1:2:0", {{1, "12"}, {2, "3"}}, "S:12:3:0", {{1, "12"}, {2, "3"}}, {{1, "12"}, {2, "3"}}},
    // Fields the template does not name stay as they are.
    {"S:1:2:0", {{1, "1"}, {2, "2"}, {7, "x"}}, "S:1:2:0", {{1, "1"}, {2, "2"}, {7, "x"}}, {{1, "1"}, {2, "2"}}},
    // The last character is never replaced, even a field digit.
    {"S:1:2", {{1, "5"}, {2, "6"}}, "S:5:2", {{1, "5"}, {2, "6"}}, {{1, "5"}}},
    {"", {}, "", {}, {}},
    {"7", {{7, "x"}}, "7", {{7, "x"}}, {}},
};

TEST(EffectTemplates, CatalogueExamplesCombineAndSplitBack) {
    for (const TemplateCase& c : kCatalogueCases) {
        SCOPED_TRACE(std::string(c.format) + " -> " + c.combined);
        EffectFields boxes = fieldsOf(c.in);
        EXPECT_EQ(editor::combineFromFormat(boxes, c.format), c.combined);
        EXPECT_EQ(boxes, fieldsOf(c.after));

        EffectFields split{};
        editor::splitFromFormat(c.format, c.combined, split);
        EXPECT_EQ(split, fieldsOf(c.split));
    }
}

struct SplitCase {
    const char* format;
    const char* value;
    std::map<int, std::string> before;
    std::map<int, std::string> after;
};

TEST(EffectTemplates, ValuesOfAnotherShapeSplitAsFarAsTheyRead) {
    const SplitCase cases[] = {
        // Fields 3 to 8 untouched; the closing 0 fills nothing.
        {"S:1:2:0", "S:150:75:0", {{3, "k"}, {8, "m"}}, {{1, "150"}, {2, "75"}, {3, "k"}, {8, "m"}}},
        // A fraction reads as two numbers; the 60 goes to the closing digit and is dropped.
        {"S:1:2:0", "S:1.5:60:0", {}, {{1, "1"}, {2, "5"}}},
        // A "-" before "<" is no sign.
        {"S:<1.2>", "S:<-<5>", {}, {{1, "5"}}},
        // No digits: nothing is filled and what the boxes held stays.
        {"S:1:2:0", "null", {{1, "9"}}, {{1, "9"}}},
        // Letters are skipped; the numbers move to earlier fields.
        {"S:1:2:3:0", "S:a:7:b:8:0", {}, {{1, "7"}, {2, "8"}}},
        // A number that runs to the end of the value is taken but stored nowhere, and fields
        // named after it keep their texts.
        {"S:1:2:3:0", "S:4:5", {{2, "q"}, {3, "r"}}, {{1, "4"}, {2, "q"}, {3, "r"}}},
        // A "#" in the value is dropped along with the numbers taken.
        {"S:1:2:0", "S:#3:#4:0", {}, {{1, "3"}, {2, "4"}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " with " + c.value);
        EffectFields fields = fieldsOf(c.before);
        editor::splitFromFormat(c.format, c.value, fields);
        EXPECT_EQ(fields, fieldsOf(c.after));
    }
}

}  // namespace
