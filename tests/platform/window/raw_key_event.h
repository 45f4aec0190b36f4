#pragma once
// A key event as the X window system delivers it, wrapped as the library's window-system
// event (kept apart: the X headers' macros clash with ordinary names).

#include <SDL.h>

SDL_Event rawKeyEvent(bool pressed, unsigned keyCode);
