#pragma once
// The few numbers of a TrueType/OpenType file that the GDI sizing rule needs, read from
// its 'head' and 'OS/2' tables.

#include <filesystem>
#include <optional>

namespace platform {

struct SfntMetrics {
    int unitsPerEm = 0;
    int averageCharWidth = 0;   // OS/2 xAvgCharWidth, font units
    int winAscent = 0;          // OS/2 usWinAscent
    int winDescent = 0;         // OS/2 usWinDescent
};

// `index` picks the face of a collection file.
std::optional<SfntMetrics> readSfntMetrics(const std::filesystem::path& file, int index = 0);

} // namespace platform
