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
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        maxValue <= 0 || maxValue > 65535)
        return std::nullopt;
    const int channels = colour ? 3 : 1;
    Image image;
    image.allocate(static_cast<int>(width), static_cast<int>(height));
    const std::size_t samples = static_cast<std::size_t>(width) * height * channels;
    auto scale = [&](long v) {
        if (v > maxValue)
            v = maxValue;
        return static_cast<std::uint8_t>((v * 255 + maxValue / 2) / maxValue);
    };
    std::vector<std::uint8_t> values(samples);
    if (binary) {
        // Exactly one whitespace byte separates the header from the samples.
        std::size_t& p = c.position();
        if (c.remaining() < 1)
            return std::nullopt;
        ++p;
        const int sampleBytes = maxValue > 255 ? 2 : 1;
        if (c.remaining() < samples * sampleBytes)
            return std::nullopt;
        for (std::size_t i = 0; i < samples; ++i) {
            long v = c.at(p);
            if (sampleBytes == 2)
                v = (v << 8) | c.at(p + 1);
            p += sampleBytes;
            values[i] = scale(v);
        }
    } else {
        for (std::size_t i = 0; i < samples; ++i) {
            const long v = c.number();
            if (v < 0)
                return std::nullopt;
            values[i] = scale(v);
        }
    }
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        std::uint8_t* p = &image.rgba[i * 4];
        p[0] = values[i * channels];
        p[1] = values[i * channels + (colour ? 1 : 0)];
        p[2] = values[i * channels + (colour ? 2 : 0)];
        p[3] = 255;
    }
    return image;
}

} // namespace platform
