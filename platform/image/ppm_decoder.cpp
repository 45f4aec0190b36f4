/*
 * Decodes PPM and PGM data into RGBA. The Cursor reads the header's width, height and maximum
 * value. The sample count is checked against the bytes left before anything is allocated. Each
 * sample is then scaled to 0..255 and written, grey samples to all three colours, with alpha
 * always opaque.
 */
#include "platform/image/image.h"

#include <cctype>

namespace platform {

namespace {
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The next decimal number, skipping whitespace and comments; -1 when there is none.
    long number()
    {
        skipSpace();
        if (pos_ >= bytes_.size() || !std::isdigit(bytes_[pos_]))
            return -1;
        long v = 0;
        while (pos_ < bytes_.size() && std::isdigit(bytes_[pos_])) {
            v = v * 10 + (bytes_[pos_++] - '0');
            // Values past a billion are refused as no number, so v never overflows a long; a side
            // that long would fail imageSizeAllowed anyway.
            if (v > 1'000'000'000)
                return -1;
        }
        return v;
    }
    void skipSpace()
    {
        while (pos_ < bytes_.size()) {
            if (bytes_[pos_] == '#') {
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r')
                    ++pos_;
            } else if (std::isspace(bytes_[pos_])) {
                ++pos_;
            } else {
                break;
            }
        }
    }
    std::size_t& position() { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::uint8_t at(std::size_t i) const { return bytes_[i]; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
} // namespace

// Portable pixmaps and greymaps, text (P2, P3) and binary (P5, P6).
std::optional<Image> decodePpm(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2 || bytes[0] != 'P')
        return std::nullopt;
    const char kind = static_cast<char>(bytes[1]);
    if (kind != '2' && kind != '3' && kind != '5' && kind != '6')
        return std::nullopt;
    const bool colour = kind == '3' || kind == '6';
    const bool binary = kind == '5' || kind == '6';
    Cursor c(bytes.subspan(2));
    const long width = c.number();
    const long height = c.number();
    const long maxValue = c.number();
    if (!imageSizeAllowed(width, height) || maxValue <= 0 || maxValue > 65535)
        return std::nullopt;
    const std::size_t channels = colour ? 3 : 1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t samples = pixels * channels;
    // Samples above maxValue are cut to it, then scaled with rounding: with maxValue 65535, a
    // sample of 32768 gives (32768 * 255 + 32767) / 65535 = 128.
    auto scale = [&](long v) {
        if (v > maxValue)
            v = maxValue;
        return static_cast<std::uint8_t>((v * 255 + maxValue / 2) / maxValue);
    };
    // Binary samples take two bytes, high byte first, once maxValue passes 255.
    const std::size_t sampleBytes = binary && maxValue > 255 ? 2 : 1;
    if (binary) {
        // Exactly one whitespace byte separates the header from the samples, which must
        // all be there before the image is made.
        if (c.remaining() < 1 || c.remaining() - 1 < samples * sampleBytes)
            return std::nullopt;
        // The check above guarantees that the separator byte and every sample are present; the
        // separator is skipped unread.
        ++c.position();
    } else if (c.remaining() < 2 * samples - 1) {
        // Text samples take at least a digit each and a separator between two.
        return std::nullopt;
    }

    Image image;
    image.allocate(static_cast<int>(width), static_cast<int>(height));
    // p is the Cursor's own position, so binary reads by index and text reads through number()
    // advance the same offset.
    std::size_t& p = c.position();
    for (std::size_t i = 0; i < samples; ++i) {
        long v = 0;
        if (binary) {
            v = c.at(p);
            if (sampleBytes == 2)
                v = (v << 8) | c.at(p + 1);
            p += sampleBytes;
        } else {
            v = c.number();
            if (v < 0)
                return std::nullopt;
        }
        const std::uint8_t value = scale(v);
        // Sample i belongs to pixel i / channels; for colour, i % 3 picks red, green or blue.
        std::uint8_t* px = &image.rgba[i / channels * 4];
        if (colour) {
            px[i % 3] = value;
        } else {
            px[0] = px[1] = px[2] = value;
        }
        px[3] = 255;
    }
    return image;
}

} // namespace platform
