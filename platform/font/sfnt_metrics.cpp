#include "platform/font/sfnt_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {
struct BigEndian {
    const std::vector<unsigned char>& bytes;
    bool has(std::size_t at, std::size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
    std::uint16_t u16(std::size_t at) const
    {
        return has(at, 2) ? static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]) : 0;
    }
    std::uint32_t u32(std::size_t at) const
    {
        return has(at, 4) ? (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2) : 0;
    }
};
} // namespace

std::optional<SfntMetrics> readSfntMetrics(const std::filesystem::path& file, int index)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const BigEndian b{bytes};
    std::size_t fontAt = 0;
    if (b.u32(0) == 0x74746366) {   // 'ttcf': a collection, offsets follow the count
        const std::uint32_t count = b.u32(8);
        if (index < 0 || static_cast<std::uint32_t>(index) >= count)
            return std::nullopt;
        fontAt = b.u32(12 + 4 * static_cast<std::size_t>(index));
    }
    const std::uint16_t tables = b.u16(fontAt + 4);
    std::size_t headAt = 0;
    std::size_t os2At = 0;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::size_t record = fontAt + 12 + 16 * static_cast<std::size_t>(i);
        if (!b.has(record, 16))
            return std::nullopt;
        const std::uint32_t tag = b.u32(record);
        const std::uint32_t offset = b.u32(record + 8);
        if (tag == 0x68656164)        // 'head'
            headAt = offset;
        else if (tag == 0x4F532F32)   // 'OS/2'
            os2At = offset;
    }
    if (headAt == 0 || os2At == 0 || !b.has(headAt, 54) || !b.has(os2At, 78))
        return std::nullopt;
    SfntMetrics m;
    m.unitsPerEm = b.u16(headAt + 18);
    m.averageCharWidth = static_cast<std::int16_t>(b.u16(os2At + 2));
    m.winAscent = b.u16(os2At + 74);
    m.winDescent = b.u16(os2At + 76);
    if (m.unitsPerEm <= 0 || m.averageCharWidth <= 0 || m.winAscent + m.winDescent <= 0)
        return std::nullopt;
    m.weightedAverageWidth = weightedAverageCharWidth(file, index);
    return m;
}

double weightedAverageCharWidth(const std::filesystem::path& file, int index)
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
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    double total = 0;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) == 0) {
        for (const Weight& w : kWeights) {
            const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(w.letter));
            FT_Fixed advance = 0;
            if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0 || advance <= 0) {
                total = 0;
                break;
            }
            total += static_cast<double>(advance) * w.weight;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return total / 1000.0;
}

} // namespace platform
