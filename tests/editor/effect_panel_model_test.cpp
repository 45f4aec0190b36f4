/*
 * Tests the model behind the effect panel. effectPanelView works out what the panel shows for one
 * catalogue entry and one point's effect list. addEffectValue stores a typed value or refuses it
 * with a message, and editEffectValue and editEffectFields store edits at once, but only for an
 * effect the point already has. A catalogue index counts from 1, while the stored id from
 * effectIdOf is one less: Delay, index 6, is stored as id 5. Results are compared as describe()
 * strings, and a non-empty message means refused.
 */
#include "editor/panels/effect_panel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using editor::EffectEntry;
using editor::EffectFields;
using editor::EffectList;
using forms::Variant;

EffectEntry num(std::int16_t id, double v) { return {id, Variant::floating(v), {}}; }
EffectEntry int16(std::int16_t id, std::int16_t v) { return {id, Variant::integer(v), {}}; }
EffectEntry txt(std::int16_t id, const std::string& t) { return {id, Variant(), t}; }

EffectList listOf(std::initializer_list<EffectEntry> entries) {
    auto list = EffectList::created();
    for (const auto& e : entries) list.append(e);
    return list;
}

// "(id:value:text)" per entry; value "-" (empty), "iN" (integer) or "dN" (floating).
std::string describe(const EffectList& list) {
    if (!list.exists()) return "never created";
    std::string s;
    for (const auto& e : list) {
        const std::string value = e.value.isEmpty() ? "-" : (e.value.isInteger() ? "i" : "d") + e.value.text();
        s += "(" + std::to_string(e.id) + ":" + value + ":" + e.text + ")";
    }
    return s.empty() ? "empty" : s;
}

// The catalogue is filled once on first use and then shared by every test in this file.
const editor::EffectCatalogue& catalogue() {
    static const editor::EffectCatalogue filled = [] {
        editor::EffectCatalogue c;
        editor::fillEffectCatalogue(c);
        return c;
    }();
    return filled;
}

// These are catalogue positions, not stored ids; kSetColor is 27, and its entries carry id 26.
constexpr int kDelay = 6, kScaleImage = 8, kAnimation = 16, kStartAnimation = 19, kChangeImage = 24,
              kSetColor = 27, kChangeColor = 29, kTrail = 30, kVisibility = 1;

// Field numbers in the map count from 1 and go to slot d - 1; fields that are not named stay
// empty.
EffectFields fieldsOf(const std::map<int, std::string>& given) {
    EffectFields fields{};
    for (const auto& [d, text] : given) fields[static_cast<std::size_t>(d - 1)] = text;
    return fields;
}

editor::EffectPanelView look(int index, const EffectList& list) {
    return editor::effectPanelView(catalogue().at(index), index, list);
}

TEST(EffectPanelModel, WhatThePanelShows) {
    // A point without effects, on the entry the panel opens with.
    auto v = look(kAnimation, EffectList());
    EXPECT_EQ(v.name, "Animation");
    EXPECT_EQ(v.prompt, "Parameters");
    EXPECT_TRUE(v.showAnimationEditor);
    EXPECT_FALSE(v.showColorChooser);
    EXPECT_FALSE(v.inUse);
    EXPECT_EQ(v.valueText, "0");
    EXPECT_FALSE(v.showFields);

    // A point made by Point Here.
    v = look(kVisibility, listOf({int16(0, 0)}));
    EXPECT_TRUE(v.inUse);
    EXPECT_EQ(v.valueText, "0");
    EXPECT_FALSE(v.showAnimationEditor);

    // Delay reads the number of id 5, so 750 is shown as its text.
    v = look(kDelay, listOf({int16(0, 0), num(5, 750)}));
    EXPECT_TRUE(v.inUse);
    EXPECT_EQ(v.valueText, "750");

    // Change Image shows the stored text of id 23 in place of a number.
    v = look(kChangeImage, listOf({txt(23, "S:abc")}));
    EXPECT_TRUE(v.inUse);
    EXPECT_EQ(v.valueText, "S:abc");

    v = look(kSetColor, listOf({}));
    EXPECT_TRUE(v.showColorChooser);

    // A number of -32000 or less reads as missing.
    v = look(kDelay, listOf({num(5, -32500)}));
    EXPECT_FALSE(v.inUse);
    EXPECT_EQ(v.valueText, "0");

    // The template "S:1:2:0" numbers fields 1 and 2, so "S:150:0:0" fills only those two. Boxes
    // are shown where the catalogue has a label for them, which here is the first two.
    v = look(kScaleImage, listOf({txt(7, "S:150:0:0")}));
    EXPECT_TRUE(v.showFields);
    EXPECT_TRUE(v.inUse);
    EXPECT_EQ(v.fieldTexts, fieldsOf({{1, "150"}, {2, "0"}}));
    EXPECT_EQ(v.labelCaptions, (std::array<std::string, 4>{"Width Percent: ", "Height Percent: ", "", ""}));
    EXPECT_EQ(v.fieldShown, (std::array<bool, 8>{true, true, false, false, false, false, false, false}));

    // Without a stored entry the field texts are empty, but the labelled boxes are still shown.
    v = look(kScaleImage, listOf({}));
    EXPECT_FALSE(v.inUse);
    EXPECT_EQ(v.fieldTexts, fieldsOf({}));
    EXPECT_EQ(v.fieldShown, (std::array<bool, 8>{true, true, false, false, false, false, false, false}));

    // Three labelled boxes in the first column, two without labels in the second.
    v = look(kStartAnimation, listOf({}));
    // The fourth Start Animation label is the empty string, so its box is hidden. Boxes 5 and 6
    // are shown because the catalogue holds labels for them, though the label row covers only the
    // first column.
    EXPECT_EQ(v.labelShown, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(v.fieldShown, (std::array<bool, 8>{true, true, true, false, true, true, false, false}));

    EXPECT_EQ(look(kChangeColor, listOf({})).labelShown, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(look(kTrail, listOf({})).labelShown, (std::array<bool, 4>{true, true, true, false}));
}

// after is the list the add must leave; when refused is true, after is the starting list unchanged
// and a message is expected.
struct AddCase {
    const char* name;
    int index;
    EffectList before;
    EffectFields fields;
    std::string value;
    std::string after;  // the list afterwards; unchanged when the value is refused
    bool refused = false;
};

TEST(EffectPanelModel, AddStoresOrRefuses) {
    // tooLong is "S:" plus 254 ones, 256 characters in all; at the end of this test, its first 255
    // characters are shown to be accepted.
    const std::string tooLong = "S:" + std::string(254, '1');
    const std::vector<AddCase> cases = {
        {"Delay appended after what the point has", kDelay, listOf({int16(0, 0)}), {}, "500",
         "(0:i0:)(5:i500:)"},
        {"Delay again replaces the number in place", kDelay, listOf({int16(0, 0), int16(5, 500), int16(6, 1)}), {},
         "750", "(0:i0:)(5:d750:)(6:i1:)"},
        {"the first effect of a point without a list is its only entry", kScaleImage, EffectList(),
         fieldsOf({{1, "150"}}), "", "(7:-:S:150:0:0)"},
        {"the first effect of an empty list is its only entry", kDelay, listOf({}), {}, "500", "(5:i500:)"},
        {"a text effect first on an empty list", kChangeImage, listOf({}), {}, "S:abc", "(23:-:S:abc)"},
        {"a colour above 32000 keeps its number", kSetColor, listOf({}), {}, "16711680", "(26:d16711680:)"},
        {"a colour replaces a text in place", kSetColor, listOf({txt(26, "S:x")}), {}, "255", "(26:d255:)"},
        {"a large number replaces a text in place", kSetColor, listOf({txt(26, "S:x")}), {}, "40000",
         "(26:d40000:)"},
        {"halves round to the even neighbour", kDelay, listOf({}), {}, "2.5", "(5:i2:)"},
        {"the lowest number shown again", kDelay, listOf({}), {}, "-31999", "(5:i-31999:)"},
        {"fields replace a stored text", kChangeColor, listOf({txt(28, "S:1:1:1:1:0")}),
         fieldsOf({{1, "255"}, {2, "0"}, {3, "-255"}, {4, "1000"}}), "", "(28:-:S:255:0:-255:1000:0)"},
        {"letters", kDelay, listOf({int16(0, 0)}), {}, "abc", "(0:i0:)", true},
        {"a number followed by letters", kDelay, listOf({int16(0, 0)}), {}, "12ab", "(0:i0:)", true},
        {"an empty box", kDelay, listOf({int16(0, 0)}), {}, "", "(0:i0:)", true},
        {"the missing-number marker", kDelay, listOf({}), {}, "-32000", "empty", true},
        {"a number that rounds to the marker", kDelay, listOf({}), {}, "-31999.6", "empty", true},
        {"beyond the player's integers", kSetColor, listOf({}), {}, "2147483648", "empty", true},
        {"a text with a blank", kChangeImage, listOf({}), {}, "S:a b", "empty", true},
        {"a text with a comma", kChangeImage, listOf({}), {}, "S:a,b", "empty", true},
        {"a text with brackets", kChangeImage, listOf({}), {}, "S:(a)", "empty", true},
        {"a text with an ampersand", kChangeImage, listOf({}), {}, "S:a&b", "empty", true},
        {"a text with a square bracket", kChangeImage, listOf({}), {}, "S:a[b", "empty", true},
        {"a text with a plus", kChangeImage, listOf({}), {}, "S:a+b", "empty", true},
        {"a text of 256 characters", kChangeImage, listOf({}), {}, tooLong, "empty", true},
        {"a field with a fraction", kScaleImage, listOf({}), fieldsOf({{1, "1.5"}}), "", "empty", true},
        {"a field with letters", kScaleImage, listOf({}), fieldsOf({{2, "x"}}), "", "empty", true},
        {"a field that is only a sign", kScaleImage, listOf({}), fieldsOf({{2, "-"}}), "", "empty", true},
        {"a field beyond the player's integers", kTrail, listOf({}), fieldsOf({{1, "2147483648"}}), "", "empty",
         true},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        EffectList list = c.before;
        // effectIdOf turns the catalogue index into the stored id, for example 8 into 7 for Scale
        // Image.
        const std::string message = editor::addEffectValue(catalogue().at(c.index), editor::effectIdOf(c.index),
                                                           c.fields, c.value, list);
        EXPECT_EQ(describe(list), c.after);
        // A refusal is shown only by a non-empty message; the list check above proves it also left
        // the list as it was.
        EXPECT_EQ(!message.empty(), c.refused) << message;
    }
    // A text of 255 characters is carried.
    EffectList list = listOf({});
    // The id 23 is written out here as the id for Change Image, index 24.
    EXPECT_EQ(editor::addEffectValue(catalogue().at(kChangeImage), 23, {}, tooLong.substr(0, 255), list), "");
    EXPECT_EQ(list.at(1).text.size(), 255u);
}

struct EditCase {
    const char* name;
    int index;
    EffectList before;
    std::function<std::string(EffectList&)> edit;
    std::string after;
    // message is true where the edit must report a problem; every such case also leaves the list
    // unchanged.
    bool message = false;
};

TEST(EffectPanelModel, EditsAfterAddStoreAtOnceAndNothingBefore) {
    // Each helper captures its index and its text or fields by value, so each case keeps its own
    // edit after the helper returns.
    auto value = [](int index, std::string text) {
        return [index, text](EffectList& l) { return editor::editEffectValue(editor::effectIdOf(index), text, l); };
    };
    auto fields = [](int index, EffectFields f) {
        return [index, f](EffectList& l) {
            return editor::editEffectFields(catalogue().at(index), editor::effectIdOf(index), f, l);
        };
    };
    const std::vector<EditCase> cases = {
        {"typing while the point lacks the effect", kDelay, listOf({int16(0, 0)}), value(kDelay, "7"), "(0:i0:)"},
        {"typing into a list never created", kDelay, EffectList(), value(kDelay, "7"), "never created"},
        {"a number", kDelay, listOf({int16(5, 500)}), value(kDelay, "7"), "(5:d7:)"},
        {"a text", kChangeImage, listOf({num(23, 2)}), value(kChangeImage, "S:1"), "(23:d2:S:1)"},
        {"a number after a text", kChangeImage, listOf({txt(23, "S:1")}), value(kChangeImage, "3"), "(23:d3:)"},
        {"the start of a negative number", kDelay, listOf({int16(5, 500)}), value(kDelay, "-"), "(5:i500:)"},
        {"an emptied box", kDelay, listOf({int16(5, 500)}), value(kDelay, ""), "(5:i500:)"},
        {"letters", kDelay, listOf({int16(5, 500)}), value(kDelay, "5x"), "(5:i500:)", true},
        {"the marker", kDelay, listOf({int16(5, 500)}), value(kDelay, "-32500"), "(5:i500:)", true},
        {"a text with a blank", kChangeImage, listOf({txt(23, "S:1")}), value(kChangeImage, "S:1 "), "(23:-:S:1)",
         true},
        {"fields while the point lacks the effect", kScaleImage, listOf({}), fields(kScaleImage, fieldsOf({{1, "5"}})),
         "empty"},
        {"fields", kScaleImage, listOf({txt(7, "S:1:2:0")}), fields(kScaleImage, fieldsOf({{1, "20"}})),
         "(7:-:S:20:0:0)"},
        {"a field being typed", kScaleImage, listOf({txt(7, "S:1:2:0")}), fields(kScaleImage, fieldsOf({{1, "-"}})),
         "(7:-:S:1:2:0)"},
        {"a field with letters", kScaleImage, listOf({txt(7, "S:1:2:0")}),
         fields(kScaleImage, fieldsOf({{1, "2a"}})), "(7:-:S:1:2:0)", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EffectList list = c.before;
        const std::string message = c.edit(list);
        EXPECT_EQ(describe(list), c.after);
        EXPECT_EQ(!message.empty(), c.message) << message;
    }
}

TEST(EffectPanelModel, RemoveAndColourChooserStart) {
    EffectList list = listOf({int16(0, 0), num(26, 16711680), int16(5, 1)});
    // The chooser starts from the stored number of id 26. It falls back to the given 77 when there
    // is no entry or when the entry holds a text.
    EXPECT_EQ(editor::colorChooserStart(26, list, 77), 16711680);
    EXPECT_EQ(editor::colorChooserStart(27, list, 77), 77);  // no entry: where the dialog was left
    EffectList text = listOf({txt(26, "S:1")});
    EXPECT_EQ(editor::colorChooserStart(26, text, 77), 77);

    editor::removeEffectValue(26, list);
    EXPECT_EQ(describe(list), "(0:i0:)(5:i1:)");
    // Removing the same id a second time finds nothing and leaves the list unchanged.
    editor::removeEffectValue(26, list);
    EXPECT_EQ(describe(list), "(0:i0:)(5:i1:)");
    EffectList never;
    // Removing from a list that was never created does not create it.
    editor::removeEffectValue(26, never);
    EXPECT_EQ(describe(never), "never created");
}

}  // namespace
