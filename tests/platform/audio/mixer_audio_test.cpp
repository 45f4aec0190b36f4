// The mixer output on SDL's dummy audio driver (no sound card needed): sounds load from
// WAV and MP3 files, run, report their end once, and play again after a rewind.

#include "platform/audio/mixer_audio.h"
#include "support/sound_files.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testing_support::writeMp3;
using testing_support::writeWav;

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = fs::temp_directory_path() / ("mixer-audio-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Waits for the end of the stream; true when it came within the limit.
    static bool waitForEnd(platform::MixerAudio& audio, int handle, std::chrono::milliseconds limit = 3s)
    {
        return testing_support::waitUntil([&] { return audio.takeEnded(handle); }, limit, 5ms);
    }

    fs::path dir_;
};

TEST_F(MixerAudioTest, AWavRunsToItsEndReportsItOnceAndPlaysAgainAfterARewind)
{
    writeWav(dir_ / "beep.wav", 80);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const int h = audio.load((dir_ / "beep.wav").string());
    ASSERT_EQ(h, 0);
    EXPECT_FALSE(audio.playing(h));
    EXPECT_FALSE(audio.takeEnded(h));
    audio.run(h);
    EXPECT_TRUE(audio.playing(h));
    ASSERT_TRUE(waitForEnd(audio, h));
    EXPECT_FALSE(audio.takeEnded(h));   // once per end
    EXPECT_FALSE(audio.playing(h));
    audio.run(h);                        // at its end a run does not restart it
    EXPECT_FALSE(audio.playing(h));
    audio.rewind(h);
    EXPECT_TRUE(audio.playing(h));
    EXPECT_FALSE(audio.takeEnded(h));    // the restart itself is no end
    EXPECT_TRUE(waitForEnd(audio, h));
}

TEST_F(MixerAudioTest, ARunWhilePlayingGoesOnAndEachLoadHasItsOwnStream)
{
    writeWav(dir_ / "long.wav", 400);
    writeWav(dir_ / "short.wav", 60);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const int a = audio.load((dir_ / "long.wav").string());
    const int b = audio.load((dir_ / "long.wav").string());
    const int c = audio.load((dir_ / "short.wav").string());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    audio.run(a);
    audio.run(c);
    std::this_thread::sleep_for(100ms);
    audio.run(a);   // goes on where it is
    EXPECT_TRUE(waitForEnd(audio, c));
    EXPECT_TRUE(audio.playing(a));
    EXPECT_FALSE(audio.playing(b));
    EXPECT_FALSE(audio.takeEnded(a));
    EXPECT_TRUE(waitForEnd(audio, a, 1s));   // ends about 400 ms after its first run
}

// Resident memory of this process, in bytes.
std::uint64_t residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

TEST_F(MixerAudioTest, AFileLoadedManyTimesIsDecodedOnceAndEachLoadStillPlaysOnItsOwn)
{
    // Two seconds of sound: about 350 KiB decoded at the mixer's 44.1 kHz stereo.
    writeWav(dir_ / "theme.wav", 2000);
    writeWav(dir_ / "other.wav", 60);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const std::uint64_t before = residentBytes();
    std::vector<int> handles;
    for (int i = 0; i < 40; ++i)
        handles.push_back(audio.load((dir_ / "theme.wav").string()));
    const std::uint64_t after = residentBytes();
    const int other = audio.load((dir_ / "other.wav").string());
    EXPECT_EQ(audio.decodedFiles(), 2u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(handles[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(other, 40);
    // Forty decoded copies would take about 14 MiB.
    EXPECT_LT(after - std::min(after, before), 4u << 20);

    // The loads share samples, not streams: one ends while another goes on, and the one
    // that ended plays again from its start.
    writeWav(dir_ / "chime.wav", 400);
    const int first = audio.load((dir_ / "chime.wav").string());
    const int second = audio.load((dir_ / "chime.wav").string());
    EXPECT_EQ(audio.decodedFiles(), 3u);
    audio.run(first);
    std::this_thread::sleep_for(200ms);
    audio.run(second);
    audio.run(other);
    EXPECT_TRUE(waitForEnd(audio, other));
    EXPECT_TRUE(waitForEnd(audio, first, 1s));
    EXPECT_TRUE(audio.playing(second));
    EXPECT_FALSE(audio.playing(handles[0]));
    audio.rewind(first);
    EXPECT_TRUE(audio.playing(first));
    EXPECT_FALSE(audio.takeEnded(second));
    EXPECT_TRUE(waitForEnd(audio, second, 1s));
}

TEST_F(MixerAudioTest, PlaysMp3)
{
    writeMp3(dir_ / "quiet.mp3", 6);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const int h = audio.load((dir_ / "quiet.mp3").string());
    ASSERT_GE(h, 0);
    audio.run(h);
    EXPECT_TRUE(waitForEnd(audio, h));
}

TEST_F(MixerAudioTest, MissingAndUnplayableFilesGiveNoHandleAndCallsOnThemDoNothing)
{
    std::ofstream(dir_ / "noise.wav") << "this is not a sound";
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    EXPECT_EQ(audio.load((dir_ / "gone.wav").string()), -1);
    EXPECT_EQ(audio.load((dir_ / "noise.wav").string()), -1);
    EXPECT_EQ(audio.load((dir_ / "noise.wav").string()), -1);
    EXPECT_EQ(audio.decodedFiles(), 0u);
    audio.run(-1);
    audio.rewind(5);
    EXPECT_FALSE(audio.takeEnded(-1));
    EXPECT_FALSE(audio.playing(3));
}

} // namespace
