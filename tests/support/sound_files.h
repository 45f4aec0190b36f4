#pragma once
// Short sound files written by the tests themselves: a WAV tone and MP3 frames of silence.

#include <cstdint>
#include <filesystem>
#include <fstream>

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

// A mono 16-bit WAV of `ms` milliseconds of a quiet square wave, kWavRate samples a second.
inline void writeWav(const std::filesystem::path& file, int ms)
{
    using namespace sound_detail;
    const std::uint32_t samples = kWavRate * static_cast<std::uint32_t>(ms) / 1000;
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    put32(out, 36 + samples * 2);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kWavRate);
    put32(out, kWavRate * 2);
    put16(out, 2);
    put16(out, 16);
    out << "data";
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, (i / 50) % 2 ? 0x0400 : 0xFC00);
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

} // namespace testing_support
