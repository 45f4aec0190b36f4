#pragma once
// The player's message boxes: an OK box owned by a window (or none), with the same text
// always written to standard error so that a run without anyone to answer still says it.

#include <functional>
#include <string>

struct SDL_Window;

namespace platform {

// Shows `text` under `caption` (empty for none) and waits for OK. Never waits when the
// environment variable BREL_MESSAGE_BOX is "stderr" or a hook is set: then the text is
// only written to standard error (and handed to the hook).
void showMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text);

// Test seam: receives (caption, text) of every message instead of a box being shown.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxHook(MessageBoxHook hook);

} // namespace platform
