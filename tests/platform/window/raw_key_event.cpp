/*
 * Wraps an X11 KeyPress or KeyRelease with the given keycode in an SDL window-system event; the
 * message is static because the event holds only a pointer to it.
 */
#include "raw_key_event.h"

#include <SDL_syswm.h>

SDL_Event rawKeyEvent(bool pressed, unsigned keyCode)
{
    static SDL_SysWMmsg message;   // copied into the queue by SDL_PushEvent
    message = SDL_SysWMmsg{};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XEvent& raw = message.msg.x11.event;
    raw.type = pressed ? KeyPress : KeyRelease;
    raw.xkey.keycode = keyCode;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &message;
    return e;
}
