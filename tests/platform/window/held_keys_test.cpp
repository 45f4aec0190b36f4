// Keys already held when the show starts: their presses and repeats end nothing, their
// release does, and a later press of the same key is a press again.

#include "platform/window/held_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::RawKey;

TEST(HeldKeys, AKeyHeldAtTheStartCountsFromItsReleaseOn)
{
    platform::HeldKeys keys;
    std::bitset<256> held;
    held[38] = true;   // held when the show started
    held[50] = true;
    keys.noteHeldKeys(held);
    struct Step {
        bool pressed;
        unsigned code;
        RawKey expected;
        const char* what;
    };
    const Step steps[] = {
        {true, 38, RawKey::Skip, "focus report or repeat of a held key"},
        {true, 38, RawKey::Skip, "another repeat"},
        {true, 40, RawKey::Press, "a key pressed after the start"},
        {false, 40, RawKey::Release, "its release"},
        {false, 38, RawKey::Release, "the held key released"},
        {true, 38, RawKey::Press, "the same key pressed again"},
        {true, 50, RawKey::Skip, "the other held key still held"},
        {false, 300, RawKey::Release, "a code beyond the table is still a release"},
        {true, 300, RawKey::Press, "and a press"},
    };
    for (const Step& s : steps)
        EXPECT_EQ(keys.onKey(s.pressed, s.code), s.expected) << s.what;
}

} // namespace
