#pragma once
// The show's media files (textures, sounds, its script) are found in the show's folder by
// bare file name. Every lookup goes through here, so that textures, sounds and the
// clean-up agree on which names stand for a file of the show.

#include <filesystem>
#include <string_view>

// Whether `name` is a bare file name: not empty, not "." or "..", no "/" and no NUL.
bool isBareFileName(std::string_view name);

// `name` inside `folder`; an empty path when `folder` is empty or `name` is not a bare
// file name (it names no file of the show, and nothing outside the folder is ever reached).
std::filesystem::path mediaFileIn(const std::filesystem::path& folder, std::string_view name);
