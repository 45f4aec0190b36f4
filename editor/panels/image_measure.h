#pragma once
// The pixel size of an image file, read with the player's own decoders: an image whose size
// this gives is one the player can show.

#include "platform/image/image.h"

#include <filesystem>
#include <optional>
#include <string>

namespace editor {

// Width and height of a PNG, JPEG, BMP/DIB, TGA, PPM or DDS file within the player's limits;
// nothing for a file that is missing, damaged, too large or of another format (GIF included).
std::optional<platform::ImageSize> measureImage(const std::filesystem::path& file);

// The file of an image name as a script holds it. A relative name lies in the program folder:
// the compiler, which gathers the images, runs there, whatever the editor's current folder.
std::filesystem::path imageFileOf(const std::filesystem::path& programFolder, const std::string& image);

}  // namespace editor
