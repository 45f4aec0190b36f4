#include "platform/window/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {
MessageBoxHook& hookSlot()
{
    static MessageBoxHook hook;
    return hook;
}

bool boxesSuppressed()
{
    const char* mode = std::getenv("BREL_MESSAGE_BOX");
    return mode != nullptr && std::strcmp(mode, "stderr") == 0;
}
} // namespace

void setMessageBoxHook(MessageBoxHook hook)
{
    hookSlot() = std::move(hook);
}

void showMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (hookSlot()) {
        hookSlot()(caption, text);
        return;
    }
    if (boxesSuppressed())
        return;
    // A box that cannot be shown (no display) has already been said on standard error.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), owner);
}

} // namespace platform
