#pragma once
// Sound files written by the tests themselves: PCM WAV tones of any rate, depth and length
// (hours of them, whose header may lie about their length), and MP3 frames of silence; and
// what is heard in a mixer's raw output.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace testing_support {

namespace sound_detail {
inline void put16(std::ofstream& out, unsigned v)
{
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
} // namespace sound_detail

inline constexpr std::uint32_t kWavRate = 22050;
inline constexpr std::uint32_t kMp3FrameSamples = 1152;

struct WavSpec {
    std::uint32_t rate = kWavRate;
    unsigned bits = 16;       // 8 or 16
    unsigned channels = 1;
    std::uint64_t dataBytes = 0;
    // The data length the header gives, when it is not the true one.
    std::optional<std::uint32_t> declaredBytes;
};

// A PCM WAV of a quiet square wave as `spec` gives it.
inline void writeWav(const std::filesystem::path& file, const WavSpec& spec)
{
    using namespace sound_detail;
    const std::uint32_t declared =
        spec.declaredBytes.value_or(static_cast<std::uint32_t>(std::min<std::uint64_t>(spec.dataBytes, 0xFFFFFFDBu)));
    const unsigned frameBytes = spec.bits / 8 * spec.channels;
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    put32(out, declared > 0xFFFFFFDBu ? 0xFFFFFFFFu : 36 + declared);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, spec.channels);
    put32(out, spec.rate);
    put32(out, spec.rate * frameBytes);
    put16(out, frameBytes);
    put16(out, spec.bits);
    out << "data";
    put32(out, declared);
    // The samples go out a block at a time: hours of them take no more memory than one.
    std::vector<char> block(std::size_t{1} << 20);
    for (std::size_t i = 0; i < block.size(); i += frameBytes)
        for (unsigned c = 0; c < frameBytes; c += spec.bits / 8) {
            const bool high = (i / frameBytes / 50) % 2 != 0;
            if (spec.bits == 8) {
                block[i + c] = static_cast<char>(high ? 0x90 : 0x70);
            } else {
                const unsigned v = high ? 0x0400 : 0xFC00;
                block[i + c] = static_cast<char>(v & 0xFF);
                block[i + c + 1] = static_cast<char>(v >> 8);
            }
        }
    for (std::uint64_t left = spec.dataBytes; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

// A mono 16-bit WAV of `ms` milliseconds of a quiet square wave, kWavRate samples a second.
inline void writeWav(const std::filesystem::path& file, int ms)
{
    WavSpec spec;
    spec.dataBytes = std::uint64_t{kWavRate} * static_cast<std::uint32_t>(ms) / 1000 * 2;
    writeWav(file, spec);
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono): about 26 ms each.
inline void writeMp3(const std::filesystem::path& file, int frames)
{
    std::ofstream out(file, std::ios::binary);
    for (int f = 0; f < frames; ++f) {
        out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFB)).put(static_cast<char>(0x90)).put(static_cast<char>(0xC0));
        for (int i = 4; i < 417; ++i)
            out.put(0);
    }
}

// The frames of a raw 44.1 kHz 16-bit stereo output (as SDL's disk audio driver writes the
// mixer's output) that carry sound rather than silence.
inline std::uint64_t audibleFrames(const std::filesystem::path& output)
{
    std::ifstream in(output, std::ios::binary);
    std::uint64_t audible = 0;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        if (std::abs(frame[0]) > 1000 || std::abs(frame[1]) > 1000)
            ++audible;
    return audible;
}

} // namespace testing_support
