#pragma once
// A point's sound string as the sound window shows and builds it: the file path, "|" and a
// loop value ("0" plays once, "-1" repeats endlessly, n plays n times in all).

#include <string>

namespace editor {

inline constexpr const char* kEndlessLoopText = "infinity";

// The sound window's boxes: the file, "Loop to" and the loop box.
struct SoundSettings {
    std::string file;
    bool loop = false;
    std::string loopText = kEndlessLoopText;
    bool operator==(const SoundSettings&) const = default;
};

// The boxes for a stored sound string: the file is the text before the first "|"; a loop value
// of "0" or none leaves "Loop to" off, "-1" shows "infinity", any other value shows itself.
// Parts after the second "|" are ignored.
SoundSettings readSoundString(const std::string& theSoundThing);

// The sound string that "Ok" stores: empty without a file; otherwise the file, "|" and "0"
// when "Loop to" is off, "-1" for exactly "infinity", or the loop box's text.
std::string soundStringOf(const SoundSettings& settings);

// The message that refuses the boxes, empty when the point can keep what they give: the file
// name must be one a screensaver script can carry, and with "Loop to" on the loop box holds
// "infinity", nothing (the sound plays once) or a whole number from -1 up.
std::string soundSettingsRefusal(const SoundSettings& settings);

inline constexpr const char* kLoopCountRefused =
    "The loop count must be \"infinity\" or a whole number from -1 to 2147483647.";

}  // namespace editor
