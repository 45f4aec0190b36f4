#pragma once
// The audio output over SDL2_mixer: every loaded sound gets its own mixer channel, so
// several sounds (and several loads of one file) play at once and independently. A file
// is decoded once however often it is loaded: its loads share the decoded samples.

#include "platform/audio/audio_backend.h"

#include <map>
#include <string>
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

    // How many files are held decoded (each once, whatever its number of handles).
    std::size_t decodedFiles() const;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;   // shared with the other handles of its file
        bool started = false;         // the stream has been run at least once
    };
    bool valid(int handle) const;

    bool opened_ = false;
    std::vector<Sound> sounds_;
    // The decoded samples of each file by its path; nothing for a file that cannot be
    // played (it is not tried again).
    std::map<std::string, Mix_Chunk*> decoded_;
};

} // namespace platform
