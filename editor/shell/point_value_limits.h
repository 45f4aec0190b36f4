#pragma once
// What a screensaver script can carry in a point's effect texts and sound: the player copies
// an effect text through a buffer of 255 characters and splits the effect list at "(", ","
// and ")"; a sound is its file name, "|" and a loop value, split at the first "|".

#include <cstddef>
#include <string>

namespace editor::Module1 {

inline constexpr std::size_t kMaxEffectTextLength = 255;

// What in an effect's text value a script cannot carry, said as "holds ..." or "is ...":
// whitespace, "(", ")", ",", "&", "[", "+" (read back as a blank), or more than 255
// characters. Empty when it can carry the text.
std::string effectTextProblem(const std::string& text);

// What in the file name of a point's sound a script cannot carry: what `unwritable` finds,
// and "|", which would end the file name early. Empty when it can carry the name.
std::string soundFileProblem(const std::string& file);

// The same for a whole sound string as a point stores it: its file name and loop value are
// split at the first "|", so a second "|" is refused too.
std::string soundStringProblem(const std::string& sound);

// The refusal of effect texts that a user reads, after the offence.
inline constexpr const char* kEffectTextLimits =
    "Effect values cannot hold blanks, \"(\", \")\", \",\", \"&\", \"[\" or \"+\", nor be longer than 255 "
    "characters.";

}  // namespace editor::Module1
