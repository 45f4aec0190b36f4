// The effect catalogue: every entry's texts byte for byte (trailing blanks included), its
// flags, and its place, which is the effect code the player reads.

#include "editor/shell/effect_catalogue.h"

#include "script/effects.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using editor::EffectCatalogue;
using editor::EffectDescriptor;

// labels holds the eight field labels in order. Brace initialisation leaves any label that is not
// given as a null pointer, and the comparison below reads that as an empty label.
struct Row {
    int index;
    int code;
    const char* name;
    const char* prompt;
    bool hasFields;
    const char* formatTemplate;
    std::array<const char*, 8> labels;
    bool hasColorChooser;
};

// index, code, name, prompt, hasFields, template, labels 1..8, colour chooser
const Row kTable[] = {
    {1, effect::Visibility, "Visibility", "No Parameter", false, "", {}, false},
    {2, effect::Invisibility, "Invisibility", "No Parameter", false, "", {}, false},
    {3, effect::FadeOut, "Fade Out", "Speed", false, "", {}, false},
    {4, effect::XOffset, "X Offset", "Offset", false, "", {}, false},
    {5, effect::YOffset, "Y Offset", "Offset", false, "", {}, false},
    {6, effect::Delay, "Delay", "Interval", false, "", {}, false},
    {7, effect::Rotation, "Rotation", "Degrees", false, "", {}, false},
    {8, effect::ScaleImage, "Scale Image", "Percent", true, "S:1:2:0", {"Width Percent: ", "Height Percent: "}, false},
    {9, effect::SpeedChange, "Speed Change", "Change", false, "", {}, false},
    {10, effect::BrightenImages, "Brighten Images", "How Much? (0-255)", false, "", {}, false},
    {11, effect::RandomPoint, "Random Point", "No Parameter", false, "", {}, false},
    {12, effect::RandomPath, "Random Path", "No Parameter", false, "", {}, false},
    {13, effect::RandomXCoordinate, "Random X Coordinate", "Upper Bound", false, "", {}, false},
    {14, effect::RandomYCoordinate, "Random Y Coordinate", "Upper Bound", false, "", {}, false},
    {15, effect::SwitchPaths, "Switch Paths", "Path Number", false, "", {}, false},
    {16, effect::Animation, "Animation", "Parameters", false, "", {}, false},
    {17, effect::FadeIn, "Fade In", "Speed", false, "", {}, false},
    {18, effect::DarkenImages, "Darken Images", "How Much? (0-255)", false, "", {}, false},
    {19, effect::StartAnimation, "Start Animation", "S:<row.frame>-<row.frame><loop>", true, "S:<1.5>-<2.6><3>",
     {"Start Position:", "Stop Position:", "Loop Count:", "", "Start Frame", "Start Row"}, false},
    {20, effect::StopAnimation, "Stop Animation", "Reset?", false, "", {}, false},
    {21, effect::SetAnimationDirection, "Set Animation Direction", "Direction", false, "", {}, false},
    {22, effect::SetAnimationPosition, "Set Animation Position", "S:<row.frame>", true, "S:<1.2>", {"Row:", "Frame:"},
     false},
    {23, effect::PlaySound, "Play Sound", "No Parameter", false, "", {}, false},
    {24, effect::ChangeImage, "Change Image", "Sprite Number", false, "", {}, false},
    {25, effect::FlipHorizontally, "Flip Horizontally", "1 (Yes) or 0 (No)", false, "", {}, false},
    {26, effect::FlipVertically, "Flip Vertically", "1 (Yes) or 0 (No)", false, "", {}, false},
    {27, effect::SetColor, "Set Color", "Color Value:", false, "", {}, true},
    {28, effect::Transparency, "Transparency", "Percent Transparent:", false, "", {}, false},
    {29, effect::ChangeColor, "Change Color", "", true, "S:1:2:3:4:0", {"Red: ", "Green: ", "Blue: ", "Duration: "},
     false},
    {30, effect::Trail, "Trail", "", true, "S:1:2:3:0", {"Max Length: ", "Fade Rate: ", "Trail Frequency: "}, false},
};

// Each test gets a catalogue filled fresh by fillEffectCatalogue, so one test's changes cannot
// reach another.
EffectCatalogue filled() {
    EffectCatalogue catalogue;
    editor::fillEffectCatalogue(catalogue);
    return catalogue;
}

// Shows blanks, so that a missing trailing blank is plain in a failure.
std::string visible(const std::string& text) { return "[" + text + "]"; }

TEST(EffectCatalogue, HoldsThirtyEntriesNumberedFromOne) {
    const EffectCatalogue catalogue = filled();
    // Entries are addressed from 1 to 30, and the table must have one row for each.
    ASSERT_EQ(catalogue.count(), 30);
    ASSERT_EQ(std::size(kTable), 30u);
    // at(0) can be read, but it lies outside the 30 counted entries.
    EXPECT_TRUE(catalogue.at(0).name.empty()) << "slot 0 is the spare and stays empty";
}

TEST(EffectCatalogue, EveryEntryMatchesTheTableByteForByte) {
    const EffectCatalogue catalogue = filled();
    ASSERT_EQ(catalogue.count(), 30);
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.name);
        const EffectDescriptor& entry = catalogue.at(row.index);
        // Entry k stands for effect code k - 1; for example Scale Image at 8 is code 7.
        EXPECT_EQ(row.index - 1, row.code) << "entry k describes the effect code k - 1";
        // The brackets from visible() make a lost trailing blank show in a failure, as with "Red:
        // ".
        EXPECT_EQ(visible(entry.name), visible(row.name));
        EXPECT_EQ(visible(entry.prompt), visible(row.prompt));
        // reserved must be zero for every entry in the table.
        EXPECT_EQ(entry.reserved, 0);
        EXPECT_EQ(entry.hasFields, row.hasFields);
        EXPECT_EQ(visible(entry.formatTemplate), visible(row.formatTemplate));
        // Every entry carries eight label slots, even an entry without fields.
        ASSERT_EQ(entry.fieldLabels.count(), 8);
        for (int field = 1; field <= 8; ++field) {
            // A null pointer means the label was not given and must be empty. Start Animation
            // gives six labels, the fourth the empty string, and leaves 7 and 8 null.
            const char* expected = row.labels[static_cast<std::size_t>(field - 1)];
            EXPECT_EQ(visible(entry.fieldLabels.at(field)), visible(expected ? expected : "")) << "label " << field;
        }
        EXPECT_EQ(entry.hasColorChooser, row.hasColorChooser);
    }
}

TEST(EffectCatalogue, NamesAreUniqueAndOnlyTheTabledEntriesHaveFieldsOrAColourChooser) {
    const EffectCatalogue catalogue = filled();
    std::set<std::string> names;
    std::set<int> withFields;
    std::set<int> withChooser;
    // This loop walks the catalogue itself rather than kTable, so an entry missing from the table
    // would still be checked.
    for (int k = 1; k <= catalogue.count(); ++k) {
        names.insert(catalogue.at(k).name);
        if (catalogue.at(k).hasFields) withFields.insert(k);
        if (catalogue.at(k).hasColorChooser) withChooser.insert(k);
        // An entry with fields has a template; one without has neither template nor labels.
        EXPECT_EQ(catalogue.at(k).hasFields, !catalogue.at(k).formatTemplate.empty()) << k;
        if (!catalogue.at(k).hasFields) {
            for (const std::string& label : catalogue.at(k).fieldLabels) EXPECT_TRUE(label.empty()) << k;
        }
    }
    // With 30 entries, a set of 30 names proves no name repeats.
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(withFields, (std::set<int>{8, 19, 22, 29, 30}));
    EXPECT_EQ(withChooser, (std::set<int>{27}));
    // The two entries with fields and no prompt, Change Color and Trail, rely on their field
    // labels alone.
    EXPECT_TRUE(catalogue.at(29).prompt.empty());
    EXPECT_TRUE(catalogue.at(30).prompt.empty());
}

TEST(EffectCatalogue, RefillingGivesTheSameThirtyEntries) {
    EffectCatalogue catalogue = filled();
    // Changing entry 3 and adding a 31st entry sets up the check below that the fill restores the
    // exact list.
    catalogue.at(3).name = "changed";
    catalogue.append(EffectDescriptor{});
    // Filling again must restore entry 3 and drop the extra entry, so filling replaces the
    // contents and does not append to them.
    editor::fillEffectCatalogue(catalogue);
    EXPECT_EQ(catalogue, filled());
}

}  // namespace
