/*
 * Builds the start-up message texts; the two that ask users to write splice in the support address
 * set by the build, and textureNotFound wraps a texture name.
 */
#include "player/render/startup_messages.h"

namespace messages {

const char* supportAddress()
{
    return BREL_SUPPORT_ADDRESS;
}

std::string fullscreenNotSupported()
{
    // Making the first literal a std::string lets the + chain join the plain character pointers
    // that follow.
    return std::string("The requested fullscreen mode is not supported by your video card.\n"
                       " Please send an email to ") +
           supportAddress() + " with your video card\n and your default resolution. The program will now quit";
}

std::string deviceFailed()
{
    return std::string("DirectX Failed to Initialize. Please contact ") + supportAddress() +
           " with your video card, processor, and screen resolution";
}

std::string textureNotFound(const std::string& name)
{
    return "Texture " + name + " not found!";
}

} // namespace messages
