#pragma once
// Reading a file the program folder or the user names, which need not be a plain file: a pipe
// would keep the editor waiting, a device fill its memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace editor {

// The bytes of a plain file of at most `limit` bytes; nothing for anything else. A pipe or a
// device is not waited on and not read: its open does not block and it is refused at once. With
// `followLink` false a link at the name is refused too. A file that grows meanwhile is read up
// to the size it had; one that shrinks, as far as it goes.
std::optional<std::string> readPlainFile(const std::filesystem::path& file, std::size_t limit,
                                         bool followLink = true);

}  // namespace editor
