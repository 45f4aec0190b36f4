/*
 * Checks that a media name is a bare file name and joins only such names to the show's folder,
 * otherwise giving an empty path.
 */
#include "player/media/media_file.h"

bool isBareFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::filesystem::path mediaFileIn(const std::filesystem::path& folder, std::string_view name)
{
    if (folder.empty() || !isBareFileName(name))
        return {};
    return folder / name;
}
