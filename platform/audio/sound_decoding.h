#pragma once
// A point sound decoded whole into the mixer's output format, never past a bound: the mixer
// plays a decoded sound from memory, and a long recording at a low rate grows many times over
// once decoded (8 kHz 8-bit mono to 44.1 kHz 16-bit stereo is 22 times).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Largest decoded point sound: 64 MiB is over six minutes at 44.1 kHz 16-bit stereo, far
// longer than a sound a point plays; the music, however long, streams from its file instead.
inline constexpr std::size_t kMaxDecodedSoundBytes = std::size_t{64} << 20;
// Largest total of the decoded point sounds of one show: a show naming many long sounds
// keeps a bounded memory, its sounds past the total silent.
inline constexpr std::size_t kMaxDecodedSoundsTotal = std::size_t{256} << 20;

// The samples the mixer takes: `format` is an SDL audio format (AUDIO_S16SYS and the like).
struct SampleFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
};

// Opens `file` for reading when it is a plain file, without waiting on a pipe; -1 otherwise.
int openPlainSoundFile(const std::string& file);

// The samples of `file` (WAV, MP3 and the other formats libsndfile reads) converted to
// `format`; nothing when the file cannot be decoded, holds no samples, or its samples would
// take more than `maxBytes`. The length the file's header gives is looked at first, so that a
// sound too long is refused before it is decoded; the decoding stops as soon as the bound is
// passed, whatever the header said.
std::optional<std::vector<std::uint8_t>> decodeSoundWithin(const std::string& file, const SampleFormat& format,
                                                           std::size_t maxBytes);

} // namespace platform
