#pragma once
// Which pictures of a show the screensaver will not be able to read, told by the player's own
// loader.

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

// The pictures among `pictures` (names as a script holds them, relative ones in the program
// folder, where the compiler runs) that are plain files but cannot be read as pictures:
// damaged, of no format the player reads (GIF included), or larger than any picture it takes.
// Each is named once, in the order given. What is no plain file is a missing file, which the
// compiler names.
std::vector<std::string> unreadablePictures(const std::filesystem::path& programFolder,
                                            const std::vector<std::string>& pictures);

}  // namespace editor
