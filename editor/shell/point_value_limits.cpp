/*
 * Checks the effect text and sound values a point is to store, returning the first problem as a
 * phrase, or an empty string when there is none.
 */
#include "editor/shell/point_value_limits.h"

#include "editor/shell/script_file.h"

#include <algorithm>

namespace editor::Module1 {

std::string effectTextProblem(const std::string& text) {
    if (text.size() > kMaxEffectTextLength)
        return "is longer than " + std::to_string(kMaxEffectTextLength) + " characters";
    for (char c : text) {
        // The first offending character decides: "a,b c" gives holds "," before the blank is
        // reached.
        if (c == ' ') return "holds a blank";
        if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return "holds a whitespace character";
        for (char refused : {'(', ')', ',', '&', '[', '+'})
            if (c == refused) return std::string("holds \"") + c + "\"";
    }
    return {};
}

std::string soundFileProblem(const std::string& file) {
    if (file.find('|') != std::string::npos) return "holds \"|\"";
    return unwritable(file);
}

std::string soundStringProblem(const std::string& sound) {
    // A single "|" is the separator itself, so "a.wav|1" goes on to unwritable, while "a|b|1" is
    // refused here.
    if (std::count(sound.begin(), sound.end(), '|') > 1) return "holds more than one \"|\"";
    return unwritable(sound);
}

}  // namespace editor::Module1
