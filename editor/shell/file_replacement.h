#pragma once
// Replacing a file's contents so that the old contents survive any failure: the new bytes go to
// a fresh file beside the target, reach the disk, and only then take the target's name.

#include <filesystem>
#include <string>
#include <system_error>

namespace editor {

// What a link standing at the file's name gets.
enum class LinkAtName {
    Follow,   // the file it points at gets the new contents, and the link stays (the user's own)
    Replace,  // the new file takes the name; nothing is written through it (a kit file)
};

// Writes content to file. The new file keeps the mode (and, where allowed, the owner) of the
// plain file it replaces. Refused, with the target untouched: a target that is read-only, a
// folder, and any failure to write; when links are followed, also a target that is no plain
// file (when they are replaced, a pipe or device at the name is replaced as a link is). Every
// failure is a FileAccess error whose description, meant for the user, names file; no
// temporary file is left behind.
void replaceFileContents(const std::filesystem::path& file, const std::string& content,
                         LinkAtName link = LinkAtName::Follow);

// Brings a file's contents, or a folder's entries, to the disk. The error, or none.
std::error_code syncToDisk(const std::filesystem::path& fileOrFolder);

}  // namespace editor
