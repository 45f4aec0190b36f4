/*
 * Tests InputArming, which decides whether an input event ends the show. Keys and left or right
 * button presses end it at any time, and other events never do. Mouse moves go from kNotArmed to
 * kArmed on the first frameDrawn and to kRecorded on the next move. After that, any move off the
 * recorded pixel ends the show.
 */
#include "player/app/input_arming.h"

#include <gtest/gtest.h>

using platform::InputEvent;
using platform::InputKind;
using platform::MouseButton;

namespace {

// These builders set only the fields a case reads; every other field keeps InputEvent's defaults.
InputEvent key(InputKind kind)
{
    InputEvent e;
    e.kind = kind;
    return e;
}

InputEvent button(InputKind kind, MouseButton b)
{
    InputEvent e;
    e.kind = kind;
    e.button = b;
    return e;
}

InputEvent move(int x, int y)
{
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.x = x;
    e.y = y;
    return e;
}

struct Case {
    const char* name;
    InputEvent event;
    bool ends;
};

TEST(InputArming, KeysAndTheLeftAndRightButtonsEndTheShowAtAnyTimeOtherInputDoesNot)
{
    const Case cases[] = {
        {"key down", key(InputKind::KeyDown), true},
        {"key up", key(InputKind::KeyUp), true},
        {"left button down", button(InputKind::ButtonDown, MouseButton::Left), true},
        {"right button down", button(InputKind::ButtonDown, MouseButton::Right), true},
        {"middle button down", button(InputKind::ButtonDown, MouseButton::Middle), false},
        {"extra button down", button(InputKind::ButtonDown, MouseButton::Other), false},
        {"left button up", button(InputKind::ButtonUp, MouseButton::Left), false},
        {"right button up", button(InputKind::ButtonUp, MouseButton::Right), false},
        {"wheel", key(InputKind::Wheel), false},
        {"other event", key(InputKind::Other), false},
    };
    // Each case runs unarmed and armed with a fresh InputArming, so one result cannot feed the
    // next; arming changes none of these answers.
    for (const bool armed : {false, true}) {
        for (const Case& c : cases) {
            InputArming arming;
            if (armed)
                arming.frameDrawn();
            EXPECT_EQ(arming.onEvent(c.event), c.ends) << c.name << (armed ? " (armed)" : "");
        }
    }
}

TEST(InputArming, MovesBeforeTheFirstFrameAreIgnoredTheFirstAfterItIsRecordedAndAMoveAwayEnds)
{
    InputArming arming;
    EXPECT_EQ(arming.mouseState(), InputArming::kNotArmed);
    // Moves before any frame is drawn are dropped and not recorded, however far apart they are.
    EXPECT_FALSE(arming.onEvent(move(10, 10)));
    EXPECT_FALSE(arming.onEvent(move(500, 300)));
    EXPECT_EQ(arming.mouseState(), InputArming::kNotArmed);

    arming.frameDrawn();
    EXPECT_EQ(arming.mouseState(), InputArming::kArmed);
    EXPECT_FALSE(arming.onEvent(move(-5, 700)));   // recorded, negative coordinates kept
    EXPECT_EQ(arming.mouseState(), InputArming::kRecorded);
    EXPECT_EQ(arming.mouseStartX(), -5);
    EXPECT_EQ(arming.mouseStartY(), 700);

    arming.frameDrawn();   // later frames change nothing
    EXPECT_EQ(arming.mouseState(), InputArming::kRecorded);
    EXPECT_FALSE(arming.onEvent(move(-5, 700)));   // at the recorded pixel
    // One pixel off along either axis is enough: x going from -5 to -4, or y from 700 to 701.
    EXPECT_TRUE(arming.onEvent(move(-4, 700)));
    EXPECT_TRUE(arming.onEvent(move(-5, 701)));
}

} // namespace
