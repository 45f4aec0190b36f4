#pragma once
// Bounds-checked little-endian reads for the hand-written decoders.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint8_t u8(std::size_t offset) const { return has(offset, 1) ? bytes_[offset] : 0; }
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    std::int32_t s32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    std::span<const std::uint8_t> bytes_;
};

// Expands the bits under `mask` of `value` to 0..255; 255 when the mask is empty and
// `emptyGivesFull`, else 0.
std::uint8_t expandMasked(std::uint32_t value, std::uint32_t mask, bool emptyGivesFull = false);

} // namespace platform
