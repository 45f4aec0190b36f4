/*
 * Fills the effect catalogue with its 30 fixed entries in effect code order. plain builds an entry
 * with a prompt and eight empty field labels. withFields adds a format template and the labels of
 * the fields that template uses. Only the order of the appends ties each entry to its code, so
 * inserting or moving one shifts every later code.
 */
#include "editor/shell/effect_catalogue.h"

#include <initializer_list>
#include <utility>

namespace editor {

namespace {

// A field number from 1 to kFieldCount and the label shown for it.
struct Label {
    int field;
    const char* text;
};

EffectDescriptor plain(const char* name, const char* prompt, bool colorChooser = false) {
    EffectDescriptor entry;
    entry.name = name;
    entry.prompt = prompt;
    // Every entry gets all eight labels, empty unless withFields sets them, so any field number
    // from 1 to 8 can be looked up.
    entry.fieldLabels.redim(kFieldCount);
    entry.hasColorChooser = colorChooser;
    return entry;
}

EffectDescriptor withFields(const char* name, const char* prompt, const char* formatTemplate,
                            std::initializer_list<Label> labels) {
    EffectDescriptor entry = plain(name, prompt);
    entry.hasFields = true;
    entry.formatTemplate = formatTemplate;
    for (const Label& label : labels) entry.fieldLabels.at(label.field) = label.text;
    return entry;
}

}  // namespace

void fillEffectCatalogue(EffectCatalogue& catalogue) {
    // Trailing blanks of the labels are part of the texts.
    catalogue.redim(0);
    // Entry 1 describes code 0, so "Visibility" is code 0 and "Trail", entry 30, is code 29.
    catalogue.append(plain("Visibility", "No Parameter"));
    catalogue.append(plain("Invisibility", "No Parameter"));
    catalogue.append(plain("Fade Out", "Speed"));
    catalogue.append(plain("X Offset", "Offset"));
    catalogue.append(plain("Y Offset", "Offset"));
    catalogue.append(plain("Delay", "Interval"));
    catalogue.append(plain("Rotation", "Degrees"));
    catalogue.append(withFields("Scale Image", "Percent", "S:1:2:0",
                                {{1, "Width Percent: "}, {2, "Height Percent: "}}));
    catalogue.append(plain("Speed Change", "Change"));
    catalogue.append(plain("Brighten Images", "How Much? (0-255)"));
    catalogue.append(plain("Random Point", "No Parameter"));
    catalogue.append(plain("Random Path", "No Parameter"));
    catalogue.append(plain("Random X Coordinate", "Upper Bound"));
    catalogue.append(plain("Random Y Coordinate", "Upper Bound"));
    catalogue.append(plain("Switch Paths", "Path Number"));
    catalogue.append(plain("Animation", "Parameters"));
    catalogue.append(plain("Fade In", "Speed"));
    catalogue.append(plain("Darken Images", "How Much? (0-255)"));
    // The template uses fields 1, 2, 3, 5 and 6; field 4 has no label.
    catalogue.append(withFields("Start Animation", "S:<row.frame>-<row.frame><loop>", "S:<1.5>-<2.6><3>",
                                {{1, "Start Position:"},
                                 {2, "Stop Position:"},
                                 {3, "Loop Count:"},
                                 {5, "Start Frame"},
                                 {6, "Start Row"}}));
    catalogue.append(plain("Stop Animation", "Reset?"));
    catalogue.append(plain("Set Animation Direction", "Direction"));
    // With Row 3 and Frame 4 the template "S:<1.2>" gives "S:<3.4>".
    catalogue.append(withFields("Set Animation Position", "S:<row.frame>", "S:<1.2>", {{1, "Row:"}, {2, "Frame:"}}));
    catalogue.append(plain("Play Sound", "No Parameter"));
    catalogue.append(plain("Change Image", "Sprite Number"));
    catalogue.append(plain("Flip Horizontally", "1 (Yes) or 0 (No)"));
    catalogue.append(plain("Flip Vertically", "1 (Yes) or 0 (No)"));
    // The only entry with a colour chooser; as entry 27 it describes code 26.
    catalogue.append(plain("Set Color", "Color Value:", true));
    catalogue.append(plain("Transparency", "Percent Transparent:"));
    catalogue.append(withFields("Change Color", "", "S:1:2:3:4:0",
                                {{1, "Red: "}, {2, "Green: "}, {3, "Blue: "}, {4, "Duration: "}}));
    catalogue.append(withFields("Trail", "", "S:1:2:3:0",
                                {{1, "Max Length: "}, {2, "Fade Rate: "}, {3, "Trail Frequency: "}}));
}

}  // namespace editor
