#pragma once
// Which input ends the show: a key pressed or released, the left or right button pressed,
// or the mouse moving away from where it was first reported after the first drawn frame.
// Moves before that frame, button releases, the middle button, the wheel and a move to
// the recorded pixel end nothing.

#include "platform/window/show_window.h"

class InputArming {
public:
    static constexpr int kNotArmed = -2;
    static constexpr int kArmed = -1;
    static constexpr int kRecorded = 1;

    // True when the event ends the show.
    bool onEvent(const platform::InputEvent& event);
    // Arms the mouse once the first frame has been drawn.
    void frameDrawn();

    int mouseState() const { return mouseState_; }
    int mouseStartX() const { return mouseStartX_; }
    int mouseStartY() const { return mouseStartY_; }

private:
    int mouseState_ = kNotArmed;
    int mouseStartX_ = 0;
    int mouseStartY_ = 0;
};
