#include "editor/panels/effect_templates.h"

#include <algorithm>

namespace editor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool namesField(int d) { return d >= 1 && d <= kTemplateFields; }

// Takes the next number out of value: characters before it that cannot start a number stay,
// the number and the character that ends it go. Returns whether the number had such an end
// character (a number running to the end of the value is taken but not handed out).
bool takeNumber(std::string& value, std::string& number) {
    constexpr char kTaken = '#';
    number.clear();
    bool started = false;
    bool ended = false;
    const std::size_t length = value.size();
    for (std::size_t q = 0; q < length; ++q) {
        const char c = value[q];
        if (!started && isDigit(c)) {
            number += c;
            value[q] = kTaken;
            started = true;
        } else if (!started && c == '-' && q + 1 < length && isDigit(value[q + 1])) {
            number += c;
            number += value[q + 1];
            value[q] = kTaken;
            value[q + 1] = kTaken;
            ++q;
            started = true;
        } else if (started && isDigit(c)) {
            number += c;
            value[q] = kTaken;
        } else if (started) {
            value[q] = kTaken;
            ended = true;
            break;
        }
    }
    std::erase(value, kTaken);
    return ended;
}

}  // namespace

std::string combineFromFormat(EffectFields& fields, const std::string& theFormat) {
    std::string s = theFormat;
    std::size_t i = 0;
    // The length is taken anew at every step: the last character is never examined.
    while (i + 1 < s.size()) {
        const int d = s[i] - '0';
        if (isDigit(s[i]) && namesField(d)) {
            std::string& field = fields[static_cast<std::size_t>(d - 1)];
            if (field.empty()) field = "0";
            s = s.substr(0, i) + field + s.substr(i + 1);
            i += field.size();
        } else {
            ++i;
        }
    }
    return s;
}

void splitFromFormat(const std::string& formatText, const std::string& valueText, EffectFields& fields) {
    std::string value = valueText;
    std::string number;
    for (char c : formatText) {
        if (!isDigit(c)) continue;
        // Digits that name no field (the closing "0") take their number all the same.
        const bool complete = takeNumber(value, number);
        const int d = c - '0';
        if (complete && namesField(d)) fields[static_cast<std::size_t>(d - 1)] = number;
    }
}

}  // namespace editor
