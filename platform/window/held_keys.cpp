/*
 * Turns the window system's raw X11 key events into presses, releases or nothing, so that keys
 * down when the show starts cannot end it until released. start fetches the display from the SDL
 * window and turns on SDL_SYSWMEVENT delivery. noteHeldKeys fills the held set. classify unpacks a
 * raw event for onKey, which clears a key code from the set on its release.
 */
#include "platform/window/held_keys.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool HeldKeys::start(SDL_Window* window)
{
    display_ = nullptr;
    held_.reset();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display_ = info.info.x11.display;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void HeldKeys::noteHeldKeys()
{
    if (display_ == nullptr)
        return;
    char keys[32] = {};
    XQueryKeymap(static_cast<Display*>(display_), keys);
    for (unsigned code = 0; code < held_.size(); ++code)
        held_[code] = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1U;
}

RawKey HeldKeys::classify(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return RawKey::Skip;
    const XEvent& raw = event.syswm.msg->msg.x11.event;
    if (raw.type != KeyPress && raw.type != KeyRelease)
        return RawKey::Skip;
    return onKey(raw.type == KeyPress, raw.xkey.keycode);
}

RawKey HeldKeys::onKey(bool pressed, unsigned keyCode)
{
    const bool known = keyCode < held_.size();
    if (!pressed) {
        if (known)
            held_[keyCode] = false;
        return RawKey::Release;
    }
    // A held key's bit stays set through its repeats, so each repeat is skipped until the release
    // clears it.
    return known && held_[keyCode] ? RawKey::Skip : RawKey::Press;
}

} // namespace platform
