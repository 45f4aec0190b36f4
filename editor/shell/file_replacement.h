#pragma once
// Replacing a file's contents so that the old contents survive any failure: the new bytes go to
// a fresh file beside the target, reach the disk, and only then take the target's name.

#include <filesystem>
#include <string>
#include <system_error>

namespace editor {

// Writes content to file. A link is followed: the file it points at gets the new contents and
// the link stays. The new file keeps the mode (and, where allowed, the owner) of the one it
// replaces. Refused, with the target untouched: a target that is read-only or no plain file,
// and any failure to write. Every failure is a FileAccess error whose description, meant for
// the user, names file; no temporary file is left behind.
void replaceFileContents(const std::filesystem::path& file, const std::string& content);

// Brings a file's contents, or a folder's entries, to the disk. The error, or none.
std::error_code syncToDisk(const std::filesystem::path& fileOrFolder);

}  // namespace editor
