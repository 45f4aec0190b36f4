#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
// Channels finished, set on the mixer's thread and taken on the player's.
constexpr int kMaxChannels = 4096;
std::array<std::atomic<bool>, kMaxChannels> finishedFlags;
// The same for the music stream.
std::atomic<bool> musicFinishedFlag = false;

void channelFinished(int channel)
{
    if (channel >= 0 && channel < kMaxChannels)
        finishedFlags[channel].store(true);
}

void musicFinished()
{
    musicFinishedFlag.store(true);
}

// The file as the mixer reads a stream, opened as a plain file; nothing for anything else.
SDL_RWops* openStream(const std::string& file)
{
    const int fd = openPlainSoundFile(file);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr)
        std::fclose(stream);
    return source;
}
} // namespace

MixerAudio::MixerAudio(std::size_t decodedBudget) : budgetLeft_(decodedBudget)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    // MP3 music needs the decoder loaded first.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may have taken another rate or layout than the one asked for; decoded
    // sounds are converted to the one it has.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    output_ = SampleFormat{rate, format, channels};
    opened_ = true;
    Mix_AllocateChannels(0);
    for (auto& f : finishedFlags)
        f.store(false);
    musicFinishedFlag.store(false);
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
}

MixerAudio::~MixerAudio()
{
    if (!opened_)
        return;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_ != nullptr)
        Mix_FreeMusic(music_);
    for (auto& [path, decoded] : decoded_)
        if (decoded)
            Mix_FreeChunk(decoded->chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::valid(int handle) const
{
    if (!opened_ || handle < 0 || handle >= static_cast<int>(sounds_.size()))
        return false;
    const Sound& s = sounds_[static_cast<std::size_t>(handle)];
    return s.chunk != nullptr || music_ != nullptr;
}

int MixerAudio::add(const Sound& sound)
{
    sounds_.push_back(sound);
    return static_cast<int>(sounds_.size()) - 1;
}

int MixerAudio::load(const std::string& file)
{
    if (!opened_ || channels_ >= kMaxChannels)
        return -1;
    // Each load keeps a channel of its own, but the samples of one file are decoded once:
    // forty points naming one file hold one copy of it.
    auto found = decoded_.find(file);
    if (found == decoded_.end()) {
        std::unique_ptr<Decoded> decoded;
        const std::size_t bound = std::min(kMaxDecodedSoundBytes, budgetLeft_);
        auto samples = bound > 0 ? decodeSoundWithin(file, output_, bound) : std::nullopt;
        if (samples) {
            decoded = std::make_unique<Decoded>();
            decoded->samples = std::move(*samples);
            decoded->chunk = Mix_QuickLoad_RAW(decoded->samples.data(), static_cast<Uint32>(decoded->samples.size()));
            if (decoded->chunk == nullptr)
                decoded.reset();
            else
                budgetLeft_ -= decoded->samples.size();
        }
        found = decoded_.emplace(file, std::move(decoded)).first;
    }
    if (!found->second)
        return -1;
    // One channel per decoded sound, in load order.
    Mix_AllocateChannels(channels_ + 1);
    return add(Sound{found->second->chunk, channels_++, false});
}

int MixerAudio::loadStreamed(const std::string& file)
{
    if (!opened_)
        return -1;
    if (music_ != nullptr)
        return load(file);
    SDL_RWops* source = openStream(file);
    if (source == nullptr)
        return -1;
    // The mixer closes the source whether the load succeeds or not.
    music_ = Mix_LoadMUS_RW(source, 1);
    if (music_ == nullptr)
        return -1;
    return add(Sound{});
}

void MixerAudio::run(int handle)
{
    if (!valid(handle))
        return;
    Sound& s = sounds_[static_cast<std::size_t>(handle)];
    // A stream already running goes on where it is; one at its end stays there.
    if (s.started)
        return;
    s.started = true;
    if (isMusic(handle)) {
        musicFinishedFlag.store(false);
        Mix_PlayMusic(music_, 0);
    } else {
        finishedFlags[s.channel].store(false);
        Mix_PlayChannel(s.channel, s.chunk, 0);
    }
}

void MixerAudio::rewind(int handle)
{
    if (!valid(handle))
        return;
    Sound& s = sounds_[static_cast<std::size_t>(handle)];
    s.started = true;
    // Halting reports the stream finished; that is no end of the stream.
    if (isMusic(handle)) {
        Mix_HaltMusic();
        musicFinishedFlag.store(false);
        Mix_PlayMusic(music_, 0);
    } else {
        Mix_HaltChannel(s.channel);
        finishedFlags[s.channel].store(false);
        Mix_PlayChannel(s.channel, s.chunk, 0);
    }
}

bool MixerAudio::takeEnded(int handle)
{
    if (!valid(handle))
        return false;
    if (isMusic(handle))
        return musicFinishedFlag.exchange(false);
    return finishedFlags[sounds_[static_cast<std::size_t>(handle)].channel].exchange(false);
}

bool MixerAudio::playing(int handle) const
{
    if (!valid(handle))
        return false;
    if (isMusic(handle))
        return Mix_PlayingMusic() != 0;
    return Mix_Playing(sounds_[static_cast<std::size_t>(handle)].channel) != 0;
}

std::size_t MixerAudio::decodedFiles() const
{
    std::size_t n = 0;
    for (const auto& [path, decoded] : decoded_)
        if (decoded)
            ++n;
    return n;
}

} // namespace platform
