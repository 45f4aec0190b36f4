#pragma once
// Names in the program folder that another build may hold (its media copies, its screensaver
// file): a build waits for such a name, for a bounded time, rather than remove what another
// build still needs.

#include "platform/program_folder/program_folder.h"

#include <chrono>
#include <filesystem>
#include <string>

// Frees `file` for this build (see program_folder::freeName), waiting up to `wait` while a
// running build holds what stands there; a stop ends the wait. Free, or what stands in the way.
program_folder::NameState waitForName(const std::filesystem::path& file, std::chrono::milliseconds wait);

// "N seconds" for a wait, in whole seconds (at least one).
std::string secondsOf(std::chrono::milliseconds wait);
