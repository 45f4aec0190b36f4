#pragma once
// The pixel size of an image file, read with the player's own decoders: an image whose size
// this gives is one the player can show.

#include "platform/image/image.h"

#include <filesystem>
#include <optional>

namespace editor {

// Width and height of a PNG, JPEG, BMP/DIB, TGA, PPM or DDS file within the player's limits;
// nothing for a file that is missing, damaged, too large or of another format (GIF included).
std::optional<platform::ImageSize> measureImage(const std::filesystem::path& file);

}  // namespace editor
