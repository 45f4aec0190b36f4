#pragma once
// The full-screen show window over SDL2: a desktop-sized borderless full-screen window
// with an OpenGL context, input taken one event at a time, the cursor, and ticks.

#include "platform/window/frame_fit.h"
#include "platform/window/held_keys.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

enum class InputKind {
    None,
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    MouseMove,
    Wheel,
    Close,   // the window was closed or the session asked the program to quit
    Other,   // any other event; taking it still uses up the frame's one event
};

enum class MouseButton { None, Left, Middle, Right, Other };

struct InputEvent {
    InputKind kind = InputKind::None;
    MouseButton button = MouseButton::None;
    int x = 0;   // frame pixels, for mouse moves and buttons
    int y = 0;
};

// Milliseconds since the layer started; wraps past 2^32 like the system tick counter.
std::uint32_t tickCount();

class ShowWindow {
public:
    ShowWindow() = default;
    ShowWindow(const ShowWindow&) = delete;
    ShowWindow& operator=(const ShowWindow&) = delete;
    ~ShowWindow();

    // Makes the hidden window and its OpenGL context. Returns false, with the reason in
    // `error()`, when either cannot be had.
    bool create(const std::string& title);
    void show();
    void destroy();
    bool exists() const { return window_ != nullptr; }

    // Takes at most one event from the queue; false when the queue was empty. The presses
    // (and repeats) of keys already held when the window was shown are no events; their
    // release is.
    bool takeEvent(InputEvent& event);

    void showCursor(bool visible);
    void swapBuffers();

    SDL_Window* handle() const { return window_; }
    // Size in pixels of what OpenGL draws into, and the frame's place in it.
    void drawableSize(int& width, int& height) const;
    // The frame's place in window coordinates (those of mouse events).
    FitRect inputFit() const;
    const std::string& error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool videoStarted_ = false;
    HeldKeys heldKeys_;
    std::string error_;
};

} // namespace platform
