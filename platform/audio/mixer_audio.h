#pragma once
// The audio output over SDL2_mixer: every loaded sound gets its own mixer channel, so
// several sounds (and several copies of one file) play at once and independently.

#include "platform/audio/audio_backend.h"

#include <vector>

struct Mix_Chunk;

namespace platform {

class MixerAudio final : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no audio device could be opened; every sound is then silent.
    bool opened() const { return opened_; }

    int load(const std::string& file) override;
    void run(int handle) override;
    void rewind(int handle) override;
    bool takeEnded(int handle) override;
    bool playing(int handle) const override;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        bool started = false;   // the stream has been run at least once
    };
    bool valid(int handle) const;

    bool opened_ = false;
    std::vector<Sound> sounds_;
};

} // namespace platform
