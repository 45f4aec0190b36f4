#pragma once
// The player's message boxes: an OK box owned by a window (or none), with the same text
// always written to standard error so that a run without anyone to answer still says it.
//
// The box runs in a child process of its own (the display library forks one). That child
// never outlives the program, whatever ends it, and ends at once on a stop signal of its
// own; dismissMessageBoxes closes an open box from a signal handler.

#include <functional>
#include <string>

struct SDL_Window;

namespace platform {

// Shows `text` under `caption` (empty for none) and waits for OK or for the box to be
// dismissed. Never waits when the environment variable BREL_MESSAGE_BOX is "stderr", a hook
// is set, or boxes were dismissed: then the text is only written to standard error (and
// handed to the hook).
void showMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text);

// Closes the box that is open, if any, and keeps later boxes from opening (their text still
// goes to standard error): the program is stopping. Async-signal-safe.
void dismissMessageBoxes();

// Test seam: receives (caption, text) of every message instead of a box being shown.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxHook(MessageBoxHook hook);

} // namespace platform
