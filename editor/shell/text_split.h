#pragma once
// Splitting a text at one character into a caller's list of fixed room.

#include "editor/forms/doc_list.h"

#include <string>

namespace editor {

// Splits theString at the first character of splitChar into returnString(1), (2), ...:
// each separator stores the part gathered since the previous one (possibly empty); the last
// character ends the last part; a separator at the end stores nothing after it; an empty text
// stores nothing. Elements that receive nothing keep their contents. A part beyond the list's
// room is a Subscript error, after the earlier parts were stored.
void parseArbitrary(const std::string& theString, forms::DocList<std::string>& returnString,
                    const std::string& splitChar);

}  // namespace editor
