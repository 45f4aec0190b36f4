/*
 * Turns a point's effect list into what the effect panel shows, and checks the panel's edits
 * before storing them. effectPanelView shows either the template fields, the number, or the text
 * of the effect. The add and edit functions return an empty string when they store or deliberately
 * skip, and otherwise a refusal message. They accept template fields, a text starting with "S", or
 * a single number, and write through Module1's helpers. Numbers up to 32000 are added as 16-bit
 * values, larger ones as floating point entries.
 */
#include "editor/panels/effect_panel_model.h"

#include "editor/shell/effect_list.h"
#include "editor/shell/point_value_limits.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace editor {

namespace {

// A number is kept only when strictly above this mark.
constexpr double kLowestNumber = Module1::kNoNumber;  // exclusive: it marks a missing number
constexpr double kHighestNumber = std::numeric_limits<std::int32_t>::max();
// Numbers up to this go through toInt16; larger ones are stored as written.
constexpr double kLargeNumber = 32000;  // above it a number is kept as it stands

// A value starting with "S" is stored as text, never read as a number.
bool beginsWithS(const std::string& text) { return !text.empty() && text[0] == 'S'; }

// The point's text value for the effect, "null" when it has none.
std::string textValue(std::int16_t id, const EffectList& effects) {
    Module1::EffectParam param = Module1::getEffectParam(id, effects, true);
    return std::move(param.text);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    // Only spaces and tabs are trimmed.
    return text.substr(first, last - first + 1);
}

// The start of a number that is still being typed.
bool unfinishedNumber(const std::string& text) {
    const std::string t = trimmed(text);
    // These count as typing in progress, so editEffectValue stores nothing and shows no message
    // yet.
    return t.empty() || t == "-" || t == "+" || t == "." || t == "-." || t == "+.";
}

// The number of a single value, when it is one the panel can store and show again.
std::optional<double> singleNumber(const std::string& text) {
    double number = 0;
    try {
        number = forms::strictNumber(text);
    } catch (const forms::RuntimeError&) {
        return std::nullopt;
    }
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(number > kLowestNumber && number <= kHighestNumber)) return std::nullopt;
    // A small number that toInt16 brings down to the missing-number mark or below could not be
    // told apart from no number, so it is refused.
    if (number <= kLargeNumber && forms::toInt16(number) <= Module1::kNoNumber) return std::nullopt;
    return number;
}

// A field of a template value: an optional "-" and digits, within the player's integers.
bool wholeNumberField(const std::string& text) {
    // A lone "-" keeps i at 0 and then fails the digit check; an empty text fails at once.
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    const std::string digits = text.substr(i);
    // More than 10 digits are refused before stod. Ten digits can still be too large: "2147483648"
    // passes here and fails the range check.
    if (digits.size() > 10) return false;
    const double value = std::stod(text);
    return value >= std::numeric_limits<std::int32_t>::min() && value <= kHighestNumber;
}

std::string textRefusal(const std::string& problem) {
    return "A screensaver script cannot carry this value: it " + problem + ". " + Module1::kEffectTextLimits;
}

// The fields that the template names, checked; an empty answer when all can be stored.
// `unfinished` is set when a field holds only the "-" of a number being typed.
std::string fieldsRefusal(const EffectDescriptor& entry, const EffectFields& fields, bool& unfinished) {
    unfinished = false;
    const std::string& format = entry.formatTemplate;
    // Stopping one short means the template's last character is never taken as a field number;
    // each digit 1 to 8 names fields[0] to fields[7].
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        const char c = format[i];
        if (c < '1' || c > '8') continue;
        const std::string& field = fields[static_cast<std::size_t>(c - '1')];
        if (field.empty()) continue;
        // A lone "-" only marks the fields unfinished, so a later bad field is still refused
        // first.
        if (field == "-") {
            unfinished = true;
            continue;
        }
        if (!wholeNumberField(field)) return kFieldNotANumber;
    }
    return {};
}

// The point's entry for the effect, updated in place or appended after the entries it has.
void storeText(std::int16_t id, std::string text, EffectList& effects) {
    effects.create();
    // findEffect returns a position from 1, and less than 1 when the point has no such entry.
    const int position = Module1::findEffect(id, effects);
    if (position > 0) Module1::setEffectTextAt(position, text, effects);
    else effects.append(EffectEntry{id, {}, text});
}

void storeNumber(std::int16_t id, double number, EffectList& effects) {
    effects.create();
    // Up to 32000 the number is set as a 16-bit value; above that the entry's value becomes its
    // text, or a floating point entry is appended.
    if (number <= kLargeNumber) {
        Module1::setEffectNumber(id, forms::toInt16(number), effects);
        return;
    }
    const int position = Module1::findEffect(id, effects);
    if (position > 0) Module1::setEffectValueAt(position, forms::formatNumber(number), effects);
    else effects.append(EffectEntry{id, forms::Variant::floating(number), {}});
}

}  // namespace

EffectPanelView effectPanelView(const EffectDescriptor& entry, int catalogueIndex, const EffectList& effects) {
    EffectPanelView view;
    const std::int16_t id = effectIdOf(catalogueIndex);
    view.name = entry.name;
    view.prompt = entry.prompt;
    // Only one catalogue index shows the animation editor.
    view.showAnimationEditor = catalogueIndex == kAnimationEffectIndex;
    view.showColorChooser = entry.hasColorChooser;
    if (entry.hasFields) {
        const std::string text = textValue(id, effects);
        EffectFields fields{};
        splitFromFormat(entry.formatTemplate, text, fields);
        // kNoText marks a point with no text for the effect.
        view.inUse = text != Module1::kNoText;
        view.showFields = true;
        for (int i = 1; i <= kTemplateFields; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            view.fieldTexts[k] = fields[k];
            const std::string& label = entry.fieldLabels.at(i);
            // A field box is shown when it holds text or has a label.
            view.fieldShown[k] = !fields[k].empty() || !label.empty();
            // Labels beyond kFieldLabelControls have no label control, so their boxes show without
            // a caption.
            if (!label.empty() && i <= kFieldLabelControls) {
                view.labelCaptions[k] = label;
                view.labelShown[k] = true;
            }
        }
        return view;
    }
    const forms::Variant number = Module1::getEffectParam(id, effects, false).number;
    // A number above the mark wins over any text; with neither, the value shows "0" and the effect
    // is not in use.
    if (number.toDouble() > kLowestNumber) {
        view.valueText = number.text();
        view.inUse = true;
        return view;
    }
    const std::string text = textValue(id, effects);
    view.inUse = text != Module1::kNoText;
    view.valueText = view.inUse ? text : "0";
    return view;
}

std::string addEffectValue(const EffectDescriptor& entry, std::int16_t id, const EffectFields& fields,
                           const std::string& valueText, EffectList& effects) {
    if (entry.hasFields) {
        bool unfinished = false;
        if (auto refusal = fieldsRefusal(entry, fields, unfinished); !refusal.empty()) return refusal;
        // Adding refuses a field that holds only "-", while editing waits for it to be finished.
        if (unfinished) return kFieldNotANumber;
        EffectFields filled = fields;  // the boxes keep their texts
        const std::string value = combineFromFormat(filled, entry.formatTemplate);
        // The combined text is checked as a whole after each field has passed.
        if (auto problem = Module1::effectTextProblem(value); !problem.empty()) return textRefusal(problem);
        storeText(id, value, effects);
        return {};
    }
    if (beginsWithS(valueText)) {
        if (auto problem = Module1::effectTextProblem(valueText); !problem.empty()) return textRefusal(problem);
        storeText(id, valueText, effects);
        return {};
    }
    const std::optional<double> number = singleNumber(valueText);
    if (!number) return kValueNotANumber;
    storeNumber(id, *number, effects);
    return {};
}

std::string editEffectValue(std::int16_t id, const std::string& valueText, EffectList& effects) {
    const int position = Module1::findEffect(id, effects);
    // Editing applies only to an existing entry; with none, nothing is stored and nothing is
    // refused.
    if (position < 1) return {};
    if (beginsWithS(valueText)) {
        if (auto problem = Module1::effectTextProblem(valueText); !problem.empty()) return textRefusal(problem);
        Module1::setEffectValueAt(position, valueText, effects);
        return {};
    }
    if (unfinishedNumber(valueText)) return {};
    const std::optional<double> number = singleNumber(valueText);
    if (!number) return kValueNotANumber;
    // Editing stores the number as its text at any size, unlike adding, which stores 32000 or less
    // as a 16-bit value.
    Module1::setEffectValueAt(position, forms::formatNumber(*number), effects);
    return {};
}

std::string editEffectFields(const EffectDescriptor& entry, std::int16_t id, const EffectFields& fields,
                             EffectList& effects) {
    const int position = Module1::findEffect(id, effects);
    if (position < 1) return {};
    bool unfinished = false;
    if (auto refusal = fieldsRefusal(entry, fields, unfinished); !refusal.empty()) return refusal;
    // The entry keeps its previous value until the "-" becomes a number.
    if (unfinished) return {};
    EffectFields filled = fields;
    const std::string value = combineFromFormat(filled, entry.formatTemplate);
    if (auto problem = Module1::effectTextProblem(value); !problem.empty()) return textRefusal(problem);
    Module1::setEffectValueAt(position, value, effects);
    return {};
}

void removeEffectValue(std::int16_t id, EffectList& effects) { Module1::removeEffect(effects, id); }

long colorChooserStart(std::int16_t id, const EffectList& effects, long lastColor) {
    if (Module1::findEffect(id, effects) < 1) return lastColor;
    // An entry with no number reads as 0, black.
    const double number = Module1::getEffectParam(id, effects, false).number.toDouble();
    const double colour = std::nearbyint(number);
    // Outside 0 to 0xFFFFFF the last colour is kept; 255.6 rounds to 256, which is used.
    if (colour < 0 || colour > 0xFFFFFF) return lastColor;
    return static_cast<long>(colour);
}

}  // namespace editor
