/*
 * Decides for each input event whether it ends the show. The mouse goes through three states: not
 * armed until frameDrawn, then armed, then recorded once the first move gives a start pixel.
 */
#include "player/app/input_arming.h"

using platform::InputKind;
using platform::MouseButton;

bool InputArming::onEvent(const platform::InputEvent& event)
{
    switch (event.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
        return true;
    case InputKind::ButtonDown:
        return event.button == MouseButton::Left || event.button == MouseButton::Right;
    case InputKind::MouseMove:
        if (mouseState_ == kArmed) {
            mouseStartX_ = event.x;
            mouseStartY_ = event.y;
            mouseState_ = kRecorded;
            return false;
        }
        if (mouseState_ == kRecorded)
            return event.x != mouseStartX_ || event.y != mouseStartY_;
        return false;
    default:
        return false;
    }
}

void InputArming::frameDrawn()
{
    if (mouseState_ == kNotArmed)
        mouseState_ = kArmed;
}
