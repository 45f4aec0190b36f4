#pragma once
// The format templates of effect values made of several numbers: the fields the effect panel
// shows are combined into one stored text, and a stored text is split back into fields.
//
// In a template every digit 1 to 8 names a field and every other character stands for itself;
// the template's last character is never replaced ("S:1:2:0" ends every value in a literal
// "0", "S:<1.2>" in ">").

#include <array>
#include <string>

namespace editor {

inline constexpr int kTemplateFields = 8;

// Fields 1 to 8 of a composite value; field d is element d - 1.
using EffectFields = std::array<std::string, kTemplateFields>;

// The stored value: the template with each field digit replaced by its field's text. Every
// field that the template names and that is empty becomes "0" in `fields` too. A field's text
// is inserted once and never read again as template digits.
std::string combineFromFormat(EffectFields& fields, const std::string& theFormat);

// Fills the fields that the template names, in the template's order, with the numbers of the
// value taken one after the other (a number is an optional "-" and digits, consumed with the
// character that ends it). A number that ends the value stores nothing, so a colon template's
// closing "0" fills no field. Fields that receive nothing keep their texts.
void splitFromFormat(const std::string& formatText, const std::string& valueText, EffectFields& fields);

}  // namespace editor
