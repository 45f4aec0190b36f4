#include "platform/audio/sound_decoding.h"
#include "platform/program_folder/plain_file.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {
// Samples are converted in pieces that give about this much output each, whatever the ratio
// of the rates: a file of a rate far below the mixer's never makes one large piece.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
constexpr sf_count_t kMostFramesAPiece = 4096;
// Pieces of silence that bring out what SDL's stream holds back at the end: it holds back a
// few milliseconds, and each piece gives at least one output frame.
constexpr int kMostSilentPieces = 4096;

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
struct StreamFreer {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
// Moves `bytes` of what the stream has converted to the end of `out`.
bool take(SDL_AudioStream* stream, std::vector<std::uint8_t>& out, std::size_t bytes)
{
    const std::size_t had = out.size();
    out.resize(had + bytes);
    const int got = SDL_AudioStreamGet(stream, out.data() + had, static_cast<int>(bytes));
    out.resize(had + static_cast<std::size_t>(std::max(got, 0)));
    return got >= 0;
}

// Moves what the stream has converted to the end of `out`; false once `out` would pass `maxBytes`.
bool drain(SDL_AudioStream* stream, std::vector<std::uint8_t>& out, std::size_t maxBytes)
{
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0)
        return true;
    if (static_cast<std::size_t>(available) > maxBytes - out.size())
        return false;
    return take(stream, out, static_cast<std::size_t>(available));
}
} // namespace

int openPlainSoundFile(const std::string& file)
{
    return program_folder::openPlainFile(file).fd.release();
}

std::optional<std::vector<std::uint8_t>> decodeSoundWithin(const std::string& file, const SampleFormat& format,
                                                           std::size_t maxBytes)
{
    const program_folder::FileDescriptor in(openPlainSoundFile(file));
    if (!in)
        return std::nullopt;
    SF_INFO info = {};
    const std::unique_ptr<SNDFILE, FileCloser> sound(sf_open_fd(in.get(), SFM_READ, &info, SF_FALSE));
    // SDL converts at most 255 channels (and fewer in fact).
    if (!sound || info.channels <= 0 || info.channels > 255 || info.samplerate <= 0)
        return std::nullopt;

    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format.format) / 8) *
                                   static_cast<std::size_t>(format.channels);
    // Output bytes per frame of the file.
    const long double ratio = static_cast<long double>(frameBytes) * format.rate / info.samplerate;
    // The header's length, when it gives one: a sound that would pass the bound is not decoded.
    const bool lengthKnown = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    const long double expected = lengthKnown ? info.frames * ratio : 0.0L;
    if (expected > static_cast<long double>(maxBytes))
        return std::nullopt;

    const std::unique_ptr<SDL_AudioStream, StreamFreer> stream(SDL_NewAudioStream(
        AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate, format.format,
        static_cast<Uint8>(format.channels), format.rate));
    if (!stream)
        return std::nullopt;

    const sf_count_t pieceFrames = std::clamp<sf_count_t>(
        static_cast<sf_count_t>(static_cast<long double>(kPieceBytes) / ratio), 1, kMostFramesAPiece);
    std::vector<float> piece(static_cast<std::size_t>(pieceFrames) * static_cast<std::size_t>(info.channels));
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(expected));
    sf_count_t decoded = 0;
    for (;;) {
        const sf_count_t frames = sf_readf_float(sound.get(), piece.data(), pieceFrames);
        if (frames <= 0)
            break;
        decoded += frames;
        if (SDL_AudioStreamPut(stream.get(), piece.data(), static_cast<int>(frames * info.channels * 4)) != 0 ||
            !drain(stream.get(), out, maxBytes))
            return std::nullopt;
    }
    // The sound's whole length at the output rate. SDL's stream holds back the last
    // milliseconds of what it was given (a flush too): silence follows the samples until
    // they have all come out.
    const std::size_t whole = static_cast<std::size_t>(std::llround(decoded * ratio / frameBytes)) * frameBytes;
    if (whole == 0 || whole > maxBytes)
        return std::nullopt;
    std::fill(piece.begin(), piece.end(), 0.0f);
    for (int i = 0; i < kMostSilentPieces && out.size() < whole; ++i) {
        if (SDL_AudioStreamPut(stream.get(), piece.data(), static_cast<int>(piece.size() * 4)) != 0)
            return std::nullopt;
        const int available = SDL_AudioStreamAvailable(stream.get());
        if (available > 0 &&
            !take(stream.get(), out, std::min(static_cast<std::size_t>(available), whole - out.size())))
            return std::nullopt;
    }
    out.resize(whole);
    return out;
}

} // namespace platform
