/*
 * Converts between a point's stored sound string and the sound window's boxes, and decides whether
 * the boxes may be kept. readSoundString and soundStringOf map one form onto the other, turning
 * "-1" into kEndlessLoopText and back. soundSettingsRefusal checks the boxes before soundStringOf
 * stores them, and loopCountAccepted judges the loop box.
 */
#include "editor/panels/sound_string.h"

#include "editor/shell/point_value_limits.h"

#include <limits>

namespace editor {

namespace {

// At most ten digits, then a range check: "2147483647" passes, while "2147483648" and "+5" fail.
// Ten digits can never overflow stoll.
bool loopCountAccepted(const std::string& text) {
    if (text.empty() || text == kEndlessLoopText || text == "-1") return true;
    if (text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stoll(text) <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

SoundSettings readSoundString(const std::string& theSoundThing) {
    SoundSettings settings;
    const std::size_t bar = theSoundThing.find('|');
    settings.file = theSoundThing.substr(0, bar);
    if (bar == std::string::npos) return settings;
    const std::string rest = theSoundThing.substr(bar + 1);
    const std::string loopValue = rest.substr(0, rest.find('|'));
    if (loopValue.empty() || loopValue == "0") return settings;
    settings.loop = true;
    // "a.wav|-1|x" leaves loopText at its default "infinity", while "a.wav|3" shows "3".
    if (loopValue != "-1") settings.loopText = loopValue;
    return settings;
}

std::string soundStringOf(const SoundSettings& settings) {
    if (settings.file.empty()) return {};
    if (!settings.loop) return settings.file + "|0";
    if (settings.loopText == kEndlessLoopText) return settings.file + "|-1";
    return settings.file + "|" + settings.loopText;
}

std::string soundSettingsRefusal(const SoundSettings& settings) {
    if (settings.file.empty()) return {};
    if (auto problem = Module1::soundFileProblem(settings.file); !problem.empty())
        return "A screensaver script cannot carry this sound file name: it " + problem +
               ". Sound file names cannot hold \"|\", \"&\", \"[\", \"+\", tabs or line breaks.";
    if (settings.loop && !loopCountAccepted(settings.loopText)) return kLoopCountRefused;
    return {};
}

}  // namespace editor
