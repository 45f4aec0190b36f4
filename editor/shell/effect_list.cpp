/*
 * Reads and edits a point's effect list, whose entries count from 1 and hold either a number in
 * value or, when text is non-empty, a text starting with "S". The getters and setters all locate
 * entries through findEffect. splitParenGroups and parseEffectList turn a script's parenthesised
 * groups into a fresh list.
 */
#include "editor/shell/effect_list.h"

#include "editor/shell/script_numbers.h"

#include "editor/forms/number_text.h"

#include <optional>

namespace editor::Module1 {

// A linear search that returns the first match, so any later entries with the same code are never
// seen.
int findEffect(std::int16_t id, const EffectList& effects) {
    for (int k = 1; k <= effects.count(); ++k)
        if (effects.at(k).id == id) return k;
    return kEffectNotFound;
}

EffectParam getEffectParam(std::int16_t id, const EffectList& effects, bool asText) {
    EffectParam answer;
    const int position = findEffect(id, effects);
    // The two readings exclude each other: an entry with text reads as kNoNumber when asked for a
    // number, and one without text reads as kNoText when asked for text.
    if (asText) {
        answer.isText = true;
        answer.text = kNoText;
        if (position > 0 && !effects.at(position).text.empty()) answer.text = effects.at(position).text;
        return answer;
    }
    answer.number = forms::Variant::integer(kNoNumber);
    if (position > 0 && effects.at(position).text.empty()) answer.number = effects.at(position).value;
    return answer;
}

void setEffectValueAt(int position, const std::string& valueText, EffectList& effects) {
    forms::resumeNext([&] {
        EffectEntry& entry = effects.at(position);
        if (position < 1) return;  // the spare slot is never looked at
        // A value starting with "S" replaces only the text and leaves the old number. Any other
        // value is parsed as a number, and the text is cleared so the entry reads as numeric.
        if (!valueText.empty() && valueText[0] == 'S') {
            entry.text = valueText;
        } else {
            entry.value = forms::Variant::floating(forms::numericValue(valueText));
            entry.text.clear();
        }
    });
}

void setEffectValueAt(int position, const forms::Variant& value, EffectList& effects) {
    setEffectValueAt(position, value.text(), effects);
}

void setEffectTextAt(int position, std::string& text, EffectList& effects) {
    // An empty text would make the entry read as a number, so the marker stands in for it; the
    // marker is written back into the caller's string too.
    if (text.empty()) text = kEmptyTextMarker;
    effects.at(position).text = text;
}

void setEffectNumber(std::int16_t id, std::int16_t number, EffectList& effects) {
    if (!effects.exists()) {
        // A point that never had effects: start from one blank entry of code 0.
        effects.redim(1);
    }
    const int position = findEffect(id, effects);
    if (position > 0) {
        // The number goes through its text form, so an entry that held text is turned back into a
        // number.
        setEffectValueAt(position, forms::formatInteger(number), effects);
        return;
    }
    effects.append(EffectEntry{id, forms::Variant::integer(number), {}});
}

void setEffectText(std::int16_t id, const std::string& text, EffectList& effects) {
    if (effects.count() == 0) effects.redim(1);
    const int position = findEffect(id, effects);
    if (position > 0) {
        // A copy, because setEffectTextAt may rewrite its argument.
        std::string value = text;
        setEffectTextAt(position, value, effects);
        return;
    }
    effects.append(EffectEntry{id, {}, text});
}

void removeEffect(EffectList& effects, std::int16_t id) {
    const int position = findEffect(id, effects);
    if (position > 0) effects.remove(position);
}

// Appends to groups without clearing them: "x(1,2)(3,S:4)" appends "1,2" and "3,S:4". An unclosed
// last group stays empty, and a "(" inside a group is kept as text. Returns -1 only for empty
// text, and 1 otherwise.
int splitParenGroups(const std::string& text, forms::DocList<std::string>& groups) {
    if (text.empty()) return -1;
    bool inside = false;
    std::string current;
    for (char c : text) {
        if (!inside) {
            if (c == '(') {
                groups.append(std::string());
                current.clear();
                inside = true;
            }
        } else if (c == ')') {
            groups.at(groups.count()) = current;
            current.clear();
            inside = false;
        } else {
            current += c;
        }
    }
    return 1;
}

int countParenGroups(std::string_view text) {
    int count = 0;
    bool inside = false;
    for (char c : text) {
        if (!inside && c == '(') {
            ++count;
            inside = true;
        } else if (inside && c == ')') {
            inside = false;
        }
    }
    return count;
}

void parseEffectList(const forms::DocList<std::string>& groups, EffectList& effects) {
    EffectList built = EffectList::created();
    std::optional<forms::RuntimeError> failure;
    // Group 1 is not read as an effect; entries start from group 2.
    for (int g = 2; g <= groups.count(); ++g) {
        const std::string& group = groups.at(g);
        // The id before the first comma, the value after it, later commas included.
        const std::size_t comma = group.find(',');
        const std::string idText = group.substr(0, comma);
        const std::string valueText = comma == std::string::npos ? std::string() : group.substr(comma + 1);
        try {
            EffectEntry entry;
            entry.id = scriptInt16OrZero(idText);
            if (!valueText.empty() && valueText[0] == 'S')
                entry.text = valueText;
            else
                entry.value = forms::Variant::floating(leadingScriptNumber(valueText).value_or(0));
            built.append(std::move(entry));
        } catch (const forms::RuntimeError& e) {
            // Only this group is lost; the groups around it are kept.
            if (!failure) failure = e;
        }
    }
    // The list is replaced even when a group failed, and only the first error is thrown
    // afterwards.
    effects = std::move(built);
    if (failure) throw *failure;
}

}  // namespace editor::Module1
