/*
 * Implements ByteReader's little-endian multi-byte reads, each returning 0 when any of its bytes
 * lies outside the span. Also implements expandMasked, which scales a bit field to 0..255.
 */
#include "platform/image/byte_reader.h"

#include <bit>

namespace platform {

std::uint16_t ByteReader::u16(std::size_t offset) const
{
    if (!has(offset, 2))
        return 0;
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::uint32_t ByteReader::u32(std::size_t offset) const
{
    if (!has(offset, 4))
        return 0;
    return static_cast<std::uint32_t>(bytes_[offset]) |
           (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
}

std::uint8_t expandMasked(std::uint32_t value, std::uint32_t mask, bool emptyGivesFull)
{
    if (mask == 0)
        return emptyGivesFull ? 255 : 0;
    const int shift = std::countr_zero(mask);
    // For the 6-bit mask 0x07E0: shift is 5 and field is 63, so a value of 63 gives 255 and 32
    // gives (8160 + 31) / 63 = 130. The 64-bit arithmetic keeps a 32-bit field times 255 from
    // overflowing.
    const std::uint64_t field = mask >> shift;
    const std::uint64_t v = (value & mask) >> shift;
    // Scale with rounding so that the field's maximum becomes 255.
    return static_cast<std::uint8_t>((v * 255u + field / 2) / field);
}

} // namespace platform
