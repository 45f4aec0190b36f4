#pragma once
// The texts of the player's start-up messages, word for word.

#include <string>

namespace messages {

// The full-screen window or its drawing context cannot be had.
std::string fullscreenNotSupported();
// The device cannot be made on the context.
std::string deviceFailed();
inline constexpr const char* kVertexBufferCreation = "Error in vertex buffer creation.";
inline constexpr const char* kVertexBufferLock = "Error locking vertex buffer";
std::string textureNotFound(const std::string& name);

// The address the messages ask users to write to; a setting of the build.
const char* supportAddress();

} // namespace messages
