#pragma once
// Keys already held down when the show starts. The window system reports such keys as
// pressed when the window gains focus and repeats them while they stay down; neither is a
// press of the user's, so neither may end the show, while their release does. On X11 the
// keys are taken from the window system's own events (by key code), and the keys down when
// the window is shown are noted then.

#include <bitset>

union SDL_Event;
struct SDL_Window;

namespace platform {

enum class RawKey {
    Press,     // a key pressed after the show started
    Release,   // any key released
    Skip,      // no key event, or the press (or repeat) of a key held since the start
};

class HeldKeys {
public:
    // Asks for the window system's own events of the window; false where it is not on X11
    // (keys then come from the library's events as they are).
    bool start(SDL_Window* window);
    bool active() const { return display_ != nullptr; }
    // Notes the keys that are down now (or, for tests, the key codes given).
    void noteHeldKeys();
    void noteHeldKeys(const std::bitset<256>& codes) { held_ = codes; }
    // What one of the window system's own events (SDL_SYSWMEVENT) says about the keys.
    RawKey classify(const SDL_Event& event);
    // The rule for one key event of the window system: a key held since the start is
    // pressed only after its release.
    RawKey onKey(bool pressed, unsigned keyCode);

private:
    void* display_ = nullptr;   // the library's own connection
    std::bitset<256> held_;     // by key code
};

} // namespace platform
