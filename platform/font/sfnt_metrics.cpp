/*
 * Reads the sizing numbers of a TrueType or OpenType face through FreeType. FreeTypeFace ties a
 * face to its own FreeType library, so both are released together at scope end. readSfntMetrics
 * takes the em size, stored average width, and win ascent and descent from the 'head' and 'OS/2'
 * tables, then adds the letter-weighted average width measured from the face's advances. The
 * path-taking weightedAverageCharWidth opens the file anew for that one number.
 */
#include "platform/font/sfnt_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace platform {

namespace {

// A face opened with FreeType, closed with its library.
class FreeTypeFace {
public:
    FreeTypeFace(const std::filesystem::path& file, int index)
    {
        // When the library fails to start, neither handle is set, so get() returns null and the
        // destructor frees nothing.
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Face(library_, file.c_str(), index, &face_) != 0)
            face_ = nullptr;
    }
    ~FreeTypeFace()
    {
        // The face is freed before the library it was made in.
        if (face_ != nullptr)
            FT_Done_Face(face_);
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

double weightedAverageCharWidth(FT_Face face)
{
    // How often each letter occurs in a thousand characters of text, the space included.
    struct Weight {
        char letter;
        int weight;
    };
    static constexpr Weight kWeights[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
        {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
        {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
    };
    double total = 0;
    for (const Weight& w : kWeights) {
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(w.letter));
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE keeps advances in font units. One missing letter or unreadable advance
        // yields 0 rather than a partial average, so the caller falls back to the stored width.
        if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0 || advance <= 0)
            return 0;
        total += static_cast<double>(advance) * w.weight;
    }
    // The weights add up to 1000, so this is a weighted mean: were every advance 500 units, the
    // total would be 500000 and the result 500.
    return total / 1000.0;
}

} // namespace

std::optional<SfntMetrics> readSfntMetrics(const std::filesystem::path& file, int index)
{
    const FreeTypeFace face(file, index);
    if (face.get() == nullptr)
        return std::nullopt;
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HEAD));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    // A face lacking either table, such as a non-sfnt font, gives nothing.
    if (head == nullptr || os2 == nullptr)
        return std::nullopt;
    SfntMetrics m;
    m.unitsPerEm = head->Units_Per_EM;
    m.averageCharWidth = os2->xAvgCharWidth;
    m.winAscent = os2->usWinAscent;
    m.winDescent = os2->usWinDescent;
    // A zero or negative em size, stored width or total win height is refused. The weighted width
    // may still be 0 here, which sizingAverageWidth treats as absent.
    if (m.unitsPerEm <= 0 || m.averageCharWidth <= 0 || m.winAscent + m.winDescent <= 0)
        return std::nullopt;
    m.weightedAverageWidth = weightedAverageCharWidth(face.get());
    return m;
}

double weightedAverageCharWidth(const std::filesystem::path& file, int index)
{
    const FreeTypeFace face(file, index);
    return face.get() != nullptr ? weightedAverageCharWidth(face.get()) : 0;
}

} // namespace platform
