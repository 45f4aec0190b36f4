#pragma once
// The player core from start to exit: the show window, the renderer, the sound player,
// the show loaded from `screensaverFile` (the running program itself), the frame loop
// until the first input, and the clean-up. Returns the process exit status.

#include <filesystem>

int runShow(const std::filesystem::path& screensaverFile);

// Frames are at least this long, measured from each frame's start.
inline constexpr unsigned kFramePeriodMs = 30;
