#pragma once
// Look-up and change of a point's effect list: entries found by effect code, values read as
// text or number, the parenthesised effect text of a script turned into a list.

#include "editor/shell/document_records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace editor::Module1 {

inline constexpr int kEffectNotFound = -999;
inline constexpr std::int16_t kNoNumber = -32000;
inline constexpr const char* kNoText = "null";
inline constexpr const char* kEmptyTextMarker = "nostring";

// Answer of getEffectParam: a text, or a number value as stored.
struct EffectParam {
    bool isText = false;
    std::string text;
    forms::Variant number;
    bool operator==(const EffectParam&) const = default;
};

// Position 1..n of the first entry with that id; -999 when there is none.
int findEffect(std::int16_t id, const EffectList& effects);

// asText: the entry's text, or "null" when it is empty or there is no entry.
// Otherwise: the entry's value as stored when its text is empty, else the number -32000.
EffectParam getEffectParam(std::int16_t id, const EffectList& effects, bool asText);

// Updates or appends the entry of that code with a number.
void setEffectNumber(std::int16_t id, std::int16_t number, EffectList& effects);

// Updates or appends the entry of that code with a text.
void setEffectText(std::int16_t id, const std::string& text, EffectList& effects);

// Sets entry `position` from a value's text form: a text starting with "S" becomes the entry's
// text, anything else its number. Never fails: a position outside the list changes nothing.
void setEffectValueAt(int position, const std::string& valueText, EffectList& effects);
void setEffectValueAt(int position, const forms::Variant& value, EffectList& effects);

// Sets entry `position`'s text; an empty text is stored, and handed back, as "nostring".
// A position outside the list is a Subscript error.
void setEffectTextAt(int position, std::string& text, EffectList& effects);

// Removes the first entry with that code; nothing happens when there is none.
void removeEffect(EffectList& effects, std::int16_t id);

// Appends one element per parenthesised group of text; -1 (and nothing appended) for an
// empty text, 1 otherwise.
int splitParenGroups(const std::string& text, forms::DocList<std::string>& groups);
// How many groups splitParenGroups appends for the text.
int countParenGroups(std::string_view text);

// Rebuilds effects from groups 2..n ("id,value" each), the numbers read as the script library
// reads them (an id is the whole part of its leading number, a value its leading plain
// decimal number) and a text value kept whole, commas included. A group that cannot be held
// (an id outside the 16-bit range) is left out alone; once the list holds every other group,
// the first such failure is passed to the caller.
void parseEffectList(const forms::DocList<std::string>& groups, EffectList& effects);

}  // namespace editor::Module1
