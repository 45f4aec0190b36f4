#pragma once
// The audio output over SDL2_mixer. A sound loaded whole gets its own mixer channel, so
// several sounds (and several loads of one file) play at once and independently; a file is
// decoded once however often it is loaded, its loads sharing the decoded samples, and only
// while it stays within kMaxDecodedSoundBytes and, with the files decoded before it, within
// the budget of all decoded sounds (kMaxDecodedSoundsTotal). A streamed sound (the music) plays on the
// mixer's one music stream, read from its file as it plays, whatever its length.

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_decoding.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class MixerAudio final : public AudioBackend {
public:
    // `decodedBudget` bounds the decoded samples of all files together.
    explicit MixerAudio(std::size_t decodedBudget = kMaxDecodedSoundsTotal);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no audio device could be opened; every sound is then silent.
    bool opened() const { return opened_; }

    int load(const std::string& file) override;
    // The mixer has one music stream: a second streamed load is loaded whole instead.
    int loadStreamed(const std::string& file) override;
    void run(int handle) override;
    void rewind(int handle) override;
    bool takeEnded(int handle) override;
    bool playing(int handle) const override;

    // How many files are held decoded (each once, whatever its number of handles).
    std::size_t decodedFiles() const;

private:
    struct Decoded {
        std::vector<std::uint8_t> samples;
        Mix_Chunk* chunk = nullptr;   // plays `samples`
    };
    struct Sound {
        Mix_Chunk* chunk = nullptr;   // shared with the other handles of its file; none for the music
        int channel = -1;             // the mixer channel of a decoded sound
        bool started = false;         // the stream has been run at least once
    };
    bool valid(int handle) const;
    bool isMusic(int handle) const { return sounds_[static_cast<std::size_t>(handle)].chunk == nullptr; }
    int add(const Sound& sound);

    bool opened_ = false;
    SampleFormat output_;
    std::vector<Sound> sounds_;
    int channels_ = 0;
    std::size_t budgetLeft_;   // of the decoded samples of all files
    Mix_Music* music_ = nullptr;
    // The decoded samples of each file by its path; nothing for a file that cannot be
    // played (it is not tried again).
    std::map<std::string, std::unique_ptr<Decoded>> decoded_;
};

} // namespace platform
