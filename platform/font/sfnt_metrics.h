#pragma once
// The few numbers of a TrueType/OpenType file that the GDI sizing rule needs, read from
// its 'head' and 'OS/2' tables, and the face's average character width measured from its
// own advance widths; all through FreeType, which opens the file once for both.

#include <filesystem>
#include <optional>

namespace platform {

struct SfntMetrics {
    int unitsPerEm = 0;
    int averageCharWidth = 0;   // OS/2 xAvgCharWidth, font units, as the file stores it
    // The average width as the sizing rule means it: the advance widths of the lower-case
    // letters and the space, each weighted by how often it occurs in text (the weights of
    // the classic xAvgCharWidth), in font units; 0 when the face lacks one of them. Newer
    // files store the mean over all glyphs instead, which is wider.
    double weightedAverageWidth = 0;
    int winAscent = 0;          // OS/2 usWinAscent
    int winDescent = 0;         // OS/2 usWinDescent
};

// `index` picks the face of a collection file.
std::optional<SfntMetrics> readSfntMetrics(const std::filesystem::path& file, int index = 0);

// The weighted average of the lower-case letters and the space (see weightedAverageWidth),
// in font units; 0 when the face cannot be read or lacks one of them.
double weightedAverageCharWidth(const std::filesystem::path& file, int index = 0);

// The average width the sizing rule measures against, in font units: the weighted average
// where the face has every letter it needs, else the width the file stores.
inline double sizingAverageWidth(const SfntMetrics& m)
{
    return m.weightedAverageWidth > 0 ? m.weightedAverageWidth : m.averageCharWidth;
}

} // namespace platform
