#include "platform/window/show_window.h"

#include <SDL.h>

namespace platform {

std::uint32_t tickCount()
{
    // SDL_GetTicks64 never wraps; the low 32 bits wrap as the system's counter does.
    return static_cast<std::uint32_t>(SDL_GetTicks64());
}

ShowWindow::~ShowWindow()
{
    destroy();
}

bool ShowWindow::create(const std::string& title)
{
    // The program handles SIGINT and SIGTERM itself so that it can clean up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window's class name, where the system has one (X11).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "Ostrel DX", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drawing nowhere; a show no one can see or end
    // must not start. Those drivers serve only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error_ = "no display";
        return false;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // Desktop-sized and borderless at the origin as well, so that the window covers the
    // screen also where no window manager carries out the full-screen request.
    SDL_DisplayMode desktop{};
    int width = kFrameWidth;
    int height = kFrameHeight;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        width = desktop.w;
        height = desktop.h;
    }
    window_ = SDL_CreateWindow(title.c_str(), 0, 0, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                   SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window_ == nullptr) {
        error_ = SDL_GetError();
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (glContext_ == nullptr) {
        error_ = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    // Wait for the display's refresh when it has one; ignored where it does not.
    SDL_GL_SetSwapInterval(1);
    // The show takes no text: no text events, one per key press and per repeat of a held key.
    SDL_StopTextInput();
    heldKeys_.start(window_);
    return true;
}

void ShowWindow::show()
{
    if (window_ == nullptr)
        return;
    // The show starts now: keys down at this moment end it only when they are released.
    heldKeys_.noteHeldKeys();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void ShowWindow::destroy()
{
    heldKeys_ = HeldKeys{};
    if (glContext_ != nullptr) {
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

namespace {
MouseButton buttonOf(std::uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return MouseButton::Other;
    }
}
} // namespace

bool ShowWindow::takeEvent(InputEvent& event)
{
    if (window_ == nullptr)
        return false;
    SDL_Event e;
    for (;;) {
        if (SDL_PollEvent(&e) == 0)
            return false;
        if (!heldKeys_.active())
            break;
        // Keys come from the window system's own events; the library's key events repeat
        // them, and also report keys held when the window gained focus as pressed.
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            continue;
        if (e.type != SDL_SYSWMEVENT)
            break;
        const RawKey key = heldKeys_.classify(e);
        if (key == RawKey::Skip)
            continue;
        event = InputEvent{};
        event.kind = key == RawKey::Press ? InputKind::KeyDown : InputKind::KeyUp;
        return true;
    }
    event = InputEvent{};
    const FitRect fit = inputFit();
    switch (e.type) {
    case SDL_KEYDOWN:
        event.kind = InputKind::KeyDown;
        break;
    case SDL_KEYUP:
        event.kind = InputKind::KeyUp;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        event.button = buttonOf(e.button.button);
        const FramePoint p = windowToFrame(fit, e.button.x, e.button.y);
        event.x = p.x;
        event.y = p.y;
        break;
    }
    case SDL_MOUSEMOTION: {
        event.kind = InputKind::MouseMove;
        const FramePoint p = windowToFrame(fit, e.motion.x, e.motion.y);
        event.x = p.x;
        event.y = p.y;
        break;
    }
    case SDL_MOUSEWHEEL:
        event.kind = InputKind::Wheel;
        break;
    case SDL_QUIT:
        event.kind = InputKind::Close;
        break;
    case SDL_WINDOWEVENT:
        event.kind = e.window.event == SDL_WINDOWEVENT_CLOSE ? InputKind::Close : InputKind::Other;
        break;
    default:
        event.kind = InputKind::Other;
        break;
    }
    return true;
}

void ShowWindow::showCursor(bool visible)
{
    if (!videoStarted_)
        return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ShowWindow::swapBuffers()
{
    if (window_ != nullptr)
        SDL_GL_SwapWindow(window_);
}

void ShowWindow::drawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (window_ != nullptr)
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

FitRect ShowWindow::inputFit() const
{
    int w = kFrameWidth;
    int h = kFrameHeight;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &w, &h);
    return fitFrame(w, h);
}

} // namespace platform
