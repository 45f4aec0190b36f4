/*
 * Gives an image's width and height by decoding it with the platform loader, but only after
 * checking that it is a regular file; relative names resolve against the program folder.
 */
#include "editor/panels/image_measure.h"

namespace editor {

std::optional<platform::ImageSize> measureImage(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload makes a failed check count as no file instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::optional<platform::Image> image = platform::loadImageFile(file);
    if (!image) return std::nullopt;
    return platform::ImageSize{image->width, image->height};
}

std::filesystem::path imageFileOf(const std::filesystem::path& programFolder, const std::string& image) {
    const std::filesystem::path file(image);
    return file.is_absolute() ? file : programFolder / file;
}

}  // namespace editor
