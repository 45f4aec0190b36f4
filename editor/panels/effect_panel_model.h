#pragma once
// What the effect panel does to the effect list of one point, without a window: what it shows
// for a catalogue entry, "Add", the edits of the value box and of the field boxes after
// "Add", and "Remove". The panel's controls only carry texts to and from these functions.
//
// Every change stores a value only when a screensaver script can carry it: a refused value
// leaves the list as it was and comes back as the message to show.

#include "editor/panels/effect_templates.h"
#include "editor/shell/document_records.h"
#include "editor/shell/effect_catalogue.h"

#include <array>
#include <cstdint>
#include <string>

namespace editor {

inline constexpr int kFieldLabelControls = 4;  // labels 5 to 8 are never shown
inline constexpr int kAnimationEffectIndex = 16;

// The panel's controls for one catalogue entry and one point.
struct EffectPanelView {
    std::string name;    // effectName
    std::string prompt;  // effectParameter
    bool inUse = false;  // effectUsed
    std::string valueText;      // effectParamText (entries without fields)
    bool showFields = false;    // ef_ParamFrame
    EffectFields fieldTexts{};  // ef_FieldText(0..7)
    std::array<bool, kTemplateFields> fieldShown{};
    std::array<std::string, kFieldLabelControls> labelCaptions{};  // ef_Field(0..3)
    std::array<bool, kFieldLabelControls> labelShown{};
    bool showAnimationEditor = false;  // launchAniEditor
    bool showColorChooser = false;     // ef_ColorChooser
};

// The stored effect id of catalogue entry `catalogueIndex` (1 to 30).
inline std::int16_t effectIdOf(int catalogueIndex) { return static_cast<std::int16_t>(catalogueIndex - 1); }

// What the panel shows of `entry` (catalogue index `catalogueIndex`) for the point's list.
// Reading never changes the list.
EffectPanelView effectPanelView(const EffectDescriptor& entry, int catalogueIndex, const EffectList& effects);

// "Add": stores the value of the boxes as the point's entry for the effect, in place when the
// point has one, appended at the end otherwise (a point without effects receives only this
// entry). With fields the value is the template filled from `fields` (empty fields count as
// "0"); otherwise `valueText`: a text beginning with "S" is stored as text, a number above
// 32000 as it stands, any other number as a 16-bit integer. Returns the message of a refused
// value (letters, a number out of range, a text a script cannot carry), empty when stored.
std::string addEffectValue(const EffectDescriptor& entry, std::int16_t id, const EffectFields& fields,
                           const std::string& valueText, EffectList& effects);

// The edit of the value box after "Add": the point's entry for the effect takes the text (a
// text beginning with "S") or its number. Nothing is stored when the point lacks the entry or
// while the box holds the start of a number still being typed ("", "-", "."). Returns the
// message of a refused text, empty otherwise.
std::string editEffectValue(std::int16_t id, const std::string& valueText, EffectList& effects);

// The edit of a field box after "Add": the entry takes the template filled from the boxes.
// Nothing is stored when the point lacks the entry or while a box holds only "-". Returns the
// message of a refused field, empty otherwise.
std::string editEffectFields(const EffectDescriptor& entry, std::int16_t id, const EffectFields& fields,
                             EffectList& effects);

// "Remove": the point's first entry for the effect goes; later entries move up.
void removeEffectValue(std::int16_t id, EffectList& effects);

// The colour the colour chooser starts from: the number of the point's "Set Color" entry when
// it holds a colour, otherwise `lastColor`.
long colorChooserStart(std::int16_t id, const EffectList& effects, long lastColor);

// The messages of refused values.
inline constexpr const char* kValueNotANumber =
    "The value must be a number greater than -32000 and at most 2147483647, or a text beginning with \"S\".";
inline constexpr const char* kFieldNotANumber =
    "Each field must be a whole number from -2147483648 to 2147483647.";

}  // namespace editor
