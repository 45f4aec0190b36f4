/*
 * Keeps parallel vectors indexed by sound number: backend handle, path, plays owed, repeat count
 * and started flag. add() grows them all together, so one index addresses each. play() resets the
 * plays owed and runs or rewinds the stream. poll(), once per frame, consumes each stream's end
 * event and rewinds while plays remain. A handle of -1 keeps its index, but play and poll skip it.
 */
#include "player/sound/sound_player.h"

#include "platform/audio/mixer_audio.h"

#include <system_error>

SoundPlayer::SoundPlayer(std::unique_ptr<platform::AudioBackend> backend)
    : backend_(std::move(backend))
{
}

void SoundPlayer::initAudio()
{
    if (!backend_)
        backend_ = std::make_unique<platform::MixerAudio>();
}

int SoundPlayer::addSound(const std::filesystem::path& file)
{
    // Without a backend (initAudio() not called yet), the sound gets handle -1 and stays silent.
    return add(file, backend_ ? backend_->load(file.string()) : -1);
}

int SoundPlayer::addMusic(const std::filesystem::path& file)
{
    return add(file, backend_ ? backend_->loadStreamed(file.string()) : -1);
}

int SoundPlayer::add(const std::filesystem::path& file, int handle)
{
    handles_.push_back(handle);
    paths_.push_back(file);
    playsLeft_.push_back(-1);
    repeatCounts_.push_back(-1);
    started_.push_back(false);
    return size() - 1;
}

void SoundPlayer::setRepeatCount(int index, int count)
{
    if (valid(index))
        repeatCounts_[index] = count;
}

void SoundPlayer::play(int index)
{
    if (!valid(index))
        return;
    // Reset even for a silent sound, so playsLeft reports the count it was asked for.
    playsLeft_[index] = repeatCounts_[index];
    const int handle = handles_[index];
    if (!backend_ || handle < 0)
        return;
    if (started_[index] && !backend_->playing(handle))
        backend_->rewind(handle);   // it had finished: from its start again
    else
        backend_->run(handle);
    started_[index] = true;
}

void SoundPlayer::poll()
{
    if (!backend_)
        return;
    for (int i = 0; i < size(); ++i) {
        const int handle = handles_[i];
        if (handle < 0 || !backend_->takeEnded(handle))
            continue;
        // Example: a count of 3 becomes 2, then 1, rewinding each time; at 0 it stops. -1 is never
        // counted down and always rewinds. 0, 1 and other negative counts stop after one play.
        if (playsLeft_[i] > 0)
            --playsLeft_[i];
        if (playsLeft_[i] == -1 || playsLeft_[i] > 0)
            backend_->rewind(handle);
    }
}

void SoundPlayer::deleteFiles()
{
    for (const auto& path : paths_) {
        std::error_code ignored;
        // Only plain files: a sound name never stands for a folder.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
            std::filesystem::remove(path, ignored);
    }
}
