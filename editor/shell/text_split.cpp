/*
 * Walks the text once, gathering characters into a part and storing each finished part into the
 * caller's list at increasing places, through the list's checked at().
 */
#include "editor/shell/text_split.h"

namespace editor {

void parseArbitrary(const std::string& theString, forms::DocList<std::string>& returnString,
                    const std::string& splitChar) {
    const char separator = splitChar.empty() ? '\0' : splitChar[0];
    std::string part;
    // Places start at 1: "a,,b" split at "," stores "a", "" and "b" into places 1, 2 and 3.
    int i = 1;
    for (std::size_t k = 0; k < theString.size(); ++k) {
        const char c = theString[k];
        if (!splitChar.empty() && c == separator) {
            returnString.at(i) = part;
            part.clear();
            ++i;
        } else {
            part += c;
            if (k + 1 == theString.size()) {
                returnString.at(i) = part;
                part.clear();
            }
        }
    }
}

}  // namespace editor
