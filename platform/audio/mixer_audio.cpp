#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>

namespace platform {

namespace {
// Channels finished, set on the mixer's thread and taken on the player's.
constexpr int kMaxChannels = 4096;
std::array<std::atomic<bool>, kMaxChannels> finishedFlags;

void channelFinished(int channel)
{
    if (channel >= 0 && channel < kMaxChannels)
        finishedFlags[channel].store(true);
}
} // namespace

MixerAudio::MixerAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    // MP3 chunks need the decoder loaded first.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    opened_ = true;
    Mix_AllocateChannels(0);
    for (auto& f : finishedFlags)
        f.store(false);
    Mix_ChannelFinished(channelFinished);
}

MixerAudio::~MixerAudio()
{
    if (!opened_)
        return;
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : decoded_)
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::valid(int handle) const
{
    return opened_ && handle >= 0 && handle < static_cast<int>(sounds_.size()) &&
           sounds_[handle].chunk != nullptr;
}

int MixerAudio::load(const std::string& file)
{
    if (!opened_ || static_cast<int>(sounds_.size()) >= kMaxChannels)
        return -1;
    // Each load keeps a channel of its own, but the samples of one file are decoded once:
    // forty points naming one file hold one copy of it.
    auto found = decoded_.find(file);
    if (found == decoded_.end())
        found = decoded_.emplace(file, Mix_LoadWAV(file.c_str())).first;
    Mix_Chunk* chunk = found->second;
    if (chunk == nullptr)
        return -1;
    sounds_.push_back(Sound{chunk, false});
    // One channel per sound: the handle is its channel.
    Mix_AllocateChannels(static_cast<int>(sounds_.size()));
    return static_cast<int>(sounds_.size()) - 1;
}

void MixerAudio::run(int handle)
{
    if (!valid(handle))
        return;
    Sound& s = sounds_[handle];
    // A stream already running goes on where it is; one at its end stays there.
    if (s.started)
        return;
    s.started = true;
    finishedFlags[handle].store(false);
    Mix_PlayChannel(handle, s.chunk, 0);
}

void MixerAudio::rewind(int handle)
{
    if (!valid(handle))
        return;
    Sound& s = sounds_[handle];
    Mix_HaltChannel(handle);
    // Halting reports the channel finished; that is no end of the stream.
    finishedFlags[handle].store(false);
    s.started = true;
    Mix_PlayChannel(handle, s.chunk, 0);
}

bool MixerAudio::takeEnded(int handle)
{
    if (!valid(handle))
        return false;
    return finishedFlags[handle].exchange(false);
}

bool MixerAudio::playing(int handle) const
{
    return valid(handle) && Mix_Playing(handle) != 0;
}

std::size_t MixerAudio::decodedFiles() const
{
    std::size_t n = 0;
    for (const auto& [path, chunk] : decoded_)
        if (chunk != nullptr)
            ++n;
    return n;
}

} // namespace platform
