#include "editor/panels/sound_string.h"

#include <gtest/gtest.h>

namespace {

using editor::SoundSettings;

TEST(SoundString, StoredStringsOpenInTheBoxes) {
    const std::pair<const char*, SoundSettings> cases[] = {
        {"", {"", false, "infinity"}},
        {"/s/a b.wav|0", {"/s/a b.wav", false, "infinity"}},
        {"/s/a b.wav|-1", {"/s/a b.wav", true, "infinity"}},
        {"/s/a b.wav|3", {"/s/a b.wav", true, "3"}},
        {"/s/a b.wav|Infinity", {"/s/a b.wav", true, "Infinity"}},
        {"/s/a b.wav|", {"/s/a b.wav", false, "infinity"}},
        {"/s/a b.wav", {"/s/a b.wav", false, "infinity"}},
        // Only the part before the next "|" is the loop value; further parts are ignored.
        {"/s/a.wav|2|x", {"/s/a.wav", true, "2"}},
        {"/s/a.wav|2|x|y|z|u|v|w|q", {"/s/a.wav", true, "2"}},
        {"/s/a.wav||5", {"/s/a.wav", false, "infinity"}},
    };
    for (const auto& [text, settings] : cases) EXPECT_EQ(editor::readSoundString(text), settings) << text;
}

TEST(SoundString, OkBuildsTheSoundString) {
    const std::pair<SoundSettings, const char*> cases[] = {
        {{"/s/a b.wav", true, "infinity"}, "/s/a b.wav|-1"},
        {{"/s/a b.wav", true, "4"}, "/s/a b.wav|4"},
        {{"/s/a b.wav", false, "4"}, "/s/a b.wav|0"},  // "Loop to" off: once, whatever the box holds
        {{"/s/a b.wav", true, ""}, "/s/a b.wav|"},     // an empty loop box plays once
        {{"", true, "4"}, ""},                          // no file: no sound
    };
    for (const auto& [settings, text] : cases) {
        EXPECT_EQ(editor::soundStringOf(settings), text);
        EXPECT_EQ(editor::soundSettingsRefusal(settings), "") << text;
    }
}

TEST(SoundString, RefusesWhatAScriptCannotCarryAndLoopCountsThatAreNoNumbers) {
    const SoundSettings refused[] = {
        {"/s/a|b.wav", false, "infinity"},  {"/s/a&b.wav", false, "infinity"}, {"/s/a[b.wav", false, "infinity"},
        {"/s/a+b.wav", false, "infinity"},  {"/s/a\tb.wav", false, "infinity"}, {"/s/a\nb.wav", false, "infinity"},
        {"/s/a.wav", true, "Infinity"},     {"/s/a.wav", true, "abc"},          {"/s/a.wav", true, "-2"},
        {"/s/a.wav", true, "2|3"},          {"/s/a.wav", true, "1.5"},          {"/s/a.wav", true, "99999999999"},
    };
    for (const SoundSettings& settings : refused)
        EXPECT_NE(editor::soundSettingsRefusal(settings), "") << settings.file << " / " << settings.loopText;
    // With "Loop to" off the loop box is not used, so it is not checked.
    EXPECT_EQ(editor::soundSettingsRefusal({"/s/a.wav", false, "abc"}), "");
    EXPECT_EQ(editor::soundSettingsRefusal({"/s/(1), a.wav", true, "2147483647"}), "");
}

}  // namespace
