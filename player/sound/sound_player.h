#pragma once
// The point sounds and the background music of a show. Every loaded file gets a stream
// of its own, kept for the whole run; the frame loop starts sounds when sprites ask for
// them and polls once per frame for the end of each stream, counting plays and
// restarting sounds that are to repeat.

#include "platform/audio/audio_backend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SoundPlayer {
public:
    // No output yet: initAudio() opens the system's.
    SoundPlayer() = default;
    // Plays through the output given (tests hand in a recording one).
    explicit SoundPlayer(std::unique_ptr<platform::AudioBackend> backend);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the system's audio output unless one was handed in; without a sound card
    // every sound is silent.
    void initAudio();

    // Loads the file and returns its sound index (from 0, in load order). A file that is
    // missing or cannot be played still takes an index and stays silent.
    int addSound(const std::filesystem::path& file);
    // The same for the show's music: played straight from its file, however long it is.
    int addMusic(const std::filesystem::path& file);
    // Plays per start: -1 endless (the default), 0 or 1 once, n > 1 n times; other
    // negative counts once. An index of -1 (no sound) changes nothing.
    void setRepeatCount(int index, int count);
    // Owes the sound its repeat count again and runs it: a sound that is playing goes on
    // where it is, one that has finished starts again from its beginning.
    void play(int index);
    // Handles the end of each stream: counts the play and rewinds while plays are owed.
    void poll();
    // Deletes every loaded sound file.
    void deleteFiles();

    int size() const { return static_cast<int>(paths_.size()); }
    int repeatCount(int index) const { return repeatCounts_.at(index); }
    int playsLeft(int index) const { return playsLeft_.at(index); }
    const std::vector<std::filesystem::path>& paths() const { return paths_; }

private:
    bool valid(int index) const { return index >= 0 && index < size(); }
    int add(const std::filesystem::path& file, int handle);

    std::unique_ptr<platform::AudioBackend> backend_;
    std::vector<int> handles_;          // -1 for a sound that could not be loaded
    std::vector<std::filesystem::path> paths_;
    std::vector<int> playsLeft_;
    std::vector<int> repeatCounts_;
    std::vector<bool> started_;
};
