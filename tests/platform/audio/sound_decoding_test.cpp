// Point sounds decoded whole into the mixer's format: the whole sound and no more, at any
// rate and layout, and nothing for what is no plain sound file or would pass the bound.

#include "platform/audio/sound_decoding.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using testing_support::WavSpec;

const platform::SampleFormat kMixer{44100, AUDIO_S16SYS, 2};
constexpr std::size_t kMixerFrameBytes = 4;

struct LengthCase {
    WavSpec spec;
    std::size_t frames;   // of the file
};

TEST(SoundDecoding, ASoundComesOutWholeAtTheMixersRateWhateverItsOwn)
{
    testing_support::TempFolder folder;
    const LengthCase cases[] = {
        {{8000, 8, 1, 4000, {}}, 4000},       {{8000, 16, 2, 4000 * 4, {}}, 4000},
        {{11025, 8, 2, 3000 * 2, {}}, 3000},  {{22050, 16, 1, 22050 * 2, {}}, 22050},
        {{44100, 16, 2, 1000 * 4, {}}, 1000}, {{48000, 16, 1, 48000 * 2, {}}, 48000},
        {{96000, 8, 1, 9600, {}}, 9600},      {{100, 8, 1, 50, {}}, 50},
    };
    for (const LengthCase& c : cases) {
        const std::string what = std::to_string(c.spec.rate) + " Hz, " + std::to_string(c.spec.bits) + " bits, " +
                                 std::to_string(c.spec.channels) + " channels";
        const fs::path file = folder / "sound.wav";
        testing_support::writeWav(file, c.spec);
        const auto samples = platform::decodeSoundWithin(file.string(), kMixer, platform::kMaxDecodedSoundBytes);
        ASSERT_TRUE(samples.has_value()) << what;
        const std::size_t frames = static_cast<std::size_t>(std::llround(c.frames * 44100.0 / c.spec.rate));
        EXPECT_EQ(samples->size(), frames * kMixerFrameBytes) << what;
        // The tone reaches the last frames: none of its end is lost.
        const std::size_t tail = std::min<std::size_t>(frames, 200) * kMixerFrameBytes;
        bool heard = false;
        for (std::size_t i = samples->size() - tail; i + 1 < samples->size(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, samples->data() + i, 2);
            heard = heard || std::abs(v) > 500;
        }
        EXPECT_TRUE(heard) << what;
    }
}

TEST(SoundDecoding, Mp3FramesComeOutAtTheirLength)
{
    testing_support::TempFolder folder;
    testing_support::writeMp3(folder / "quiet.mp3", 20);
    const auto samples = platform::decodeSoundWithin((folder / "quiet.mp3").string(), kMixer, platform::kMaxDecodedSoundBytes);
    ASSERT_TRUE(samples.has_value());
    // The decoder drops the first frames' delay: at most the whole frames, at least most of them.
    EXPECT_LE(samples->size(), 20 * testing_support::kMp3FrameSamples * kMixerFrameBytes);
    EXPECT_GE(samples->size(), 18 * testing_support::kMp3FrameSamples * kMixerFrameBytes);
}

TEST(SoundDecoding, TheBoundIsKeptWhateverTheHeaderSays)
{
    testing_support::TempFolder folder;
    // One second at 8 kHz: 176,400 bytes at the mixer's format.
    testing_support::writeWav(folder / "second.wav", WavSpec{8000, 8, 1, 8000, {}});
    const std::string second = (folder / "second.wav").string();
    EXPECT_TRUE(platform::decodeSoundWithin(second, kMixer, 176400).has_value());
    EXPECT_FALSE(platform::decodeSoundWithin(second, kMixer, 176396).has_value());
    // A header that gives less than the file holds: the sound is what it gives.
    testing_support::writeWav(folder / "modest.wav", WavSpec{8000, 8, 1, 8000, 800});
    const auto modest = platform::decodeSoundWithin((folder / "modest.wav").string(), kMixer, 176400);
    ASSERT_TRUE(modest.has_value());
    EXPECT_EQ(modest->size(), 17640u);
}

TEST(SoundDecoding, WhatIsNoPlainSoundFileGivesNothingAndNeverWaits)
{
    testing_support::TempFolder folder;
    fs::create_directory(folder / "folder.wav");
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    std::ofstream(folder / "text.wav") << "this is not a sound";
    std::ofstream(folder / "empty.wav");
    testing_support::writeWav(folder / "silent.wav", WavSpec{8000, 8, 1, 0, {}});
    for (const char* name : {"gone.wav", "folder.wav", "pipe.wav", "text.wav", "empty.wav", "silent.wav"})
        EXPECT_FALSE(platform::decodeSoundWithin((folder / name).string(), kMixer, platform::kMaxDecodedSoundBytes))
            << name;
}

} // namespace
