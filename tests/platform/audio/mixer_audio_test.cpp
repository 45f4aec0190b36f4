// The mixer output on SDL's dummy audio driver (no sound card needed): sounds load from
// WAV and MP3 files, run, report their end once, and play again after a rewind; the music
// streams from its file whatever its length, and a point sound is loaded only while it stays
// within the bound once decoded.

#include "platform/audio/mixer_audio.h"
#include "support/sound_files.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testing_support::WavSpec;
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

// Loaded whole (true) or streamed from its file as the music (false).
class MixerAudioLoads : public MixerAudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MixerAudioLoads, AWavRunsToItsEndReportsItOnceAndPlaysAgainAfterARewind)
{
    writeWav(dir_ / "beep.wav", 80);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const std::string file = (dir_ / "beep.wav").string();
    const int h = GetParam() ? audio.load(file) : audio.loadStreamed(file);
    ASSERT_EQ(h, 0);
    EXPECT_FALSE(audio.playing(h));
    EXPECT_FALSE(audio.takeEnded(h));
    audio.run(h);
    ASSERT_TRUE(waitForEnd(audio, h));   // it ran, to its end
    EXPECT_FALSE(audio.takeEnded(h));    // once per end
    EXPECT_FALSE(audio.playing(h));
    audio.run(h);                        // at its end a run does not restart it
    EXPECT_FALSE(audio.playing(h));
    EXPECT_FALSE(audio.takeEnded(h));
    audio.rewind(h);
    EXPECT_TRUE(waitForEnd(audio, h));   // a rewind plays it again to its end
}

TEST_P(MixerAudioLoads, ARunPlaysAtOnceAndARewindWhilePlayingIsNoEnd)
{
    // Far longer than any pause a loaded machine gives the test between two calls.
    writeWav(dir_ / "long.wav", 30000);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const std::string file = (dir_ / "long.wav").string();
    const int h = GetParam() ? audio.load(file) : audio.loadStreamed(file);
    ASSERT_EQ(h, 0);
    audio.run(h);
    EXPECT_TRUE(audio.playing(h));
    audio.rewind(h);
    EXPECT_TRUE(audio.playing(h));
    EXPECT_FALSE(audio.takeEnded(h));    // the restart itself is no end
}

INSTANTIATE_TEST_SUITE_P(Ways, MixerAudioLoads, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Decoded" : "Streamed"); });

TEST_F(MixerAudioTest, ARunWhilePlayingGoesOnAndEachLoadHasItsOwnStream)
{
    constexpr auto kLength = 3000ms;
    constexpr auto kGap = 1000ms;
    writeWav(dir_ / "long.wav", static_cast<int>(kLength.count()));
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
    std::this_thread::sleep_for(kGap);
    const auto secondRun = std::chrono::steady_clock::now();
    audio.run(a);   // goes on where it is
    EXPECT_TRUE(waitForEnd(audio, c));
    EXPECT_TRUE(audio.playing(a));
    EXPECT_FALSE(audio.playing(b));
    EXPECT_FALSE(audio.takeEnded(a));
    // The device plays no faster than real time, so a stream started again by the second
    // run could not end before its whole length had passed since then; one that went on
    // ends a gap's length sooner, however slowly a loaded machine mixes.
    ASSERT_TRUE(waitForEnd(audio, a, kLength));
    EXPECT_LT(std::chrono::steady_clock::now() - secondRun, kLength);
}

// A figure of this process's memory from /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
std::uint64_t memoryFigure(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(std::strlen(key))) * 1024;
    return 0;
}

// Resident memory of this process, in bytes.
std::uint64_t residentBytes()
{
    return memoryFigure("VmRSS:");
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
    // Both are mixed in the same passes, so the second one is still a gap's length from its
    // end when the first ends, however slowly a loaded machine mixes.
    writeWav(dir_ / "chime.wav", 2000);
    const int first = audio.load((dir_ / "chime.wav").string());
    const int second = audio.load((dir_ / "chime.wav").string());
    EXPECT_EQ(audio.decodedFiles(), 3u);
    audio.run(first);
    std::this_thread::sleep_for(1000ms);
    audio.run(second);
    audio.run(other);
    EXPECT_TRUE(waitForEnd(audio, other));
    EXPECT_TRUE(waitForEnd(audio, first));
    EXPECT_TRUE(audio.playing(second));
    EXPECT_FALSE(audio.playing(handles[0]));
    audio.rewind(first);
    EXPECT_TRUE(audio.playing(first));
    EXPECT_FALSE(audio.takeEnded(second));
    EXPECT_TRUE(waitForEnd(audio, second));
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

// The decoded sounds of a show together stay within the budget: a file that would pass it is
// refused as a sound that cannot be loaded, while files already decoded still load again.
TEST_F(MixerAudioTest, DecodedSoundsTogetherStayWithinTheirBudget)
{
    // Each file takes 1 MiB in the mixer's 44.1 kHz 16-bit stereo; the budget holds two and a half.
    constexpr std::uint64_t kMiB = 1u << 20;
    for (const char* name : {"first.wav", "second.wav", "third.wav"})
        writeWav(dir_ / name, WavSpec{44100, 16, 2, kMiB, {}});
    writeWav(dir_ / "short.wav", WavSpec{44100, 16, 2, kMiB / 4, {}});
    platform::MixerAudio audio(5 * kMiB / 2);
    ASSERT_TRUE(audio.opened());
    const int first = audio.load((dir_ / "first.wav").string());
    const int second = audio.load((dir_ / "second.wav").string());
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_EQ(audio.load((dir_ / "third.wav").string()), -1);
    // What is left of the budget still takes a sound that fits in it.
    EXPECT_GE(audio.load((dir_ / "short.wav").string()), 0);
    const int again = audio.load((dir_ / "first.wav").string());
    ASSERT_GE(again, 0);
    EXPECT_EQ(audio.decodedFiles(), 3u);
    audio.run(again);
    EXPECT_TRUE(audio.playing(again));
}

// The sound files of the table below, written in the test's folder.
class SoundFiles {
public:
    explicit SoundFiles(const fs::path& dir) : dir_(dir) {}
    static constexpr std::uint64_t kMiB = 1u << 20;

    fs::path wav(const std::string& name, const WavSpec& spec)
    {
        const fs::path file = dir_ / name;
        if (!fs::exists(file))
            writeWav(file, spec);
        return file;
    }
    // 128 MiB of 8 kHz 8-bit mono samples: over four and a half hours, 22 times as large at
    // the mixer's 44.1 kHz 16-bit stereo.
    fs::path longRecording() { return wav("recording.wav", WavSpec{8000, 8, 1, 128 * kMiB, {}}); }
    // Samples already in the mixer's format, decoded to exactly `bytes`.
    fs::path mixerFormat(const std::string& name, std::uint64_t bytes) { return wav(name, WavSpec{44100, 16, 2, bytes, {}}); }
    // A tenth of a second of samples under a header that gives 2 GiB.
    fs::path lyingLength() { return wav("liar.wav", WavSpec{8000, 8, 1, 800, 0x80000000u}); }
    // The file cut short in its header, or in its samples (a tenth of a second is left).
    fs::path cutShort(std::uint64_t keep)
    {
        const fs::path whole = wav("whole.wav", WavSpec{8000, 8, 1, 8000, {}});
        const fs::path file = dir_ / ("cut-" + std::to_string(keep) + ".wav");
        fs::copy_file(whole, file, fs::copy_options::overwrite_existing);
        fs::resize_file(file, keep);
        return file;
    }
    fs::path mp3(const std::string& name, int frames)
    {
        const fs::path file = dir_ / name;
        if (!fs::exists(file))
            writeMp3(file, frames);
        return file;
    }

private:
    fs::path dir_;
};

// One sound of the table: how it is loaded, and what must come of it.
struct SoundCase {
    const char* name;
    std::function<fs::path(SoundFiles&)> file;
    bool streamed;          // loaded as the music
    bool loads;
    bool endsSoon;          // plays to its end within seconds (else it plays on)
    std::uint64_t mostMemory;   // the most the load and start may add to the resident peak
};

// Named in the test's output by its name, not by its bytes.
void PrintTo(const SoundCase& c, std::ostream* out)
{
    *out << c.name;
}

class MixerAudioSounds : public MixerAudioTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MixerAudioSounds, LoadsWithinItsMemoryAndPlaysOrIsRefusedSilently)
{
    const SoundCase& c = GetParam();
    SoundFiles files(dir_);
    const fs::path file = c.file(files);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    // The peak from here on: the decoding and its conversion included, not only what stays.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::uint64_t before = memoryFigure("VmHWM:");
    const int h = c.streamed ? audio.loadStreamed(file.string()) : audio.load(file.string());
    ASSERT_EQ(h >= 0, c.loads) << c.name;
    audio.run(h);
    // A sound that ends soon may be over before the next call: its end shows it ran.
    if (!c.loads || !c.endsSoon) {
        EXPECT_EQ(audio.playing(h), c.loads) << c.name;
    }
    if (c.loads && c.endsSoon) {
        EXPECT_TRUE(waitForEnd(audio, h)) << c.name;
    } else if (c.loads) {
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(audio.playing(h)) << c.name;
        EXPECT_FALSE(audio.takeEnded(h)) << c.name;
    }
    const std::uint64_t peak = memoryFigure("VmHWM:");
    EXPECT_LT(peak - std::min(peak, before), c.mostMemory) << c.name;
    if (!c.streamed) {
        EXPECT_EQ(audio.decodedFiles(), c.loads ? 1u : 0u) << c.name;
    }
}

constexpr std::uint64_t kMiB = SoundFiles::kMiB;
constexpr std::uint64_t kBound = platform::kMaxDecodedSoundBytes;

INSTANTIATE_TEST_SUITE_P(
    Files, MixerAudioSounds,
    ::testing::Values(
        SoundCase{"ShortWavAsPointSound", [](SoundFiles& f) { return f.wav("beep.wav", WavSpec{22050, 16, 1, 4000, {}}); },
                  false, true, true, 16 * kMiB},
        SoundCase{"ShortWavAsMusic", [](SoundFiles& f) { return f.wav("beep.wav", WavSpec{22050, 16, 1, 4000, {}}); },
                  true, true, true, 16 * kMiB},
        SoundCase{"LongRecordingAsMusic", [](SoundFiles& f) { return f.longRecording(); }, true, true, false, 32 * kMiB},
        SoundCase{"LongRecordingAsPointSound", [](SoundFiles& f) { return f.longRecording(); }, false, false, false,
                  16 * kMiB},
        SoundCase{"PointSoundOfExactlyTheBound", [](SoundFiles& f) { return f.mixerFormat("bound.wav", kBound); },
                  false, true, false, kBound + 32 * kMiB},
        SoundCase{"PointSoundOneFramePastTheBound",
                  [](SoundFiles& f) { return f.mixerFormat("past.wav", kBound + 4); }, false, false, false, 16 * kMiB},
        SoundCase{"LyingLengthAsPointSound", [](SoundFiles& f) { return f.lyingLength(); }, false, true, true, 16 * kMiB},
        SoundCase{"LyingLengthAsMusic", [](SoundFiles& f) { return f.lyingLength(); }, true, true, true, 16 * kMiB},
        SoundCase{"CutInItsHeaderAsPointSound", [](SoundFiles& f) { return f.cutShort(30); }, false, false, false,
                  16 * kMiB},
        SoundCase{"CutInItsHeaderAsMusic", [](SoundFiles& f) { return f.cutShort(30); }, true, false, false, 16 * kMiB},
        SoundCase{"CutInItsSamplesAsPointSound", [](SoundFiles& f) { return f.cutShort(44 + 800); }, false, true, true,
                  16 * kMiB},
        SoundCase{"CutInItsSamplesAsMusic", [](SoundFiles& f) { return f.cutShort(44 + 800); }, true, true, true,
                  16 * kMiB},
        SoundCase{"Mp3AsPointSound", [](SoundFiles& f) { return f.mp3("quiet.mp3", 6); }, false, true, true, 16 * kMiB},
        SoundCase{"Mp3AsMusic", [](SoundFiles& f) { return f.mp3("quiet.mp3", 6); }, true, true, true, 16 * kMiB},
        // Over six and a half minutes of frames: past the bound once decoded.
        SoundCase{"LongMp3AsPointSound", [](SoundFiles& f) { return f.mp3("long.mp3", 15000); }, false, false, false,
                  16 * kMiB},
        SoundCase{"LongMp3AsMusic", [](SoundFiles& f) { return f.mp3("long.mp3", 15000); }, true, true, false, 16 * kMiB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerAudioTest, TheMusicPlaysBesidePointSoundsAndASecondStreamedLoadIsHeldDecoded)
{
    writeWav(dir_ / "theme.wav", 150);
    writeWav(dir_ / "beep.wav", 400);
    platform::MixerAudio audio;
    ASSERT_TRUE(audio.opened());
    const int beep = audio.load((dir_ / "beep.wav").string());
    const int music = audio.loadStreamed((dir_ / "theme.wav").string());
    EXPECT_EQ(beep, 0);
    EXPECT_EQ(music, 1);
    audio.run(beep);
    audio.run(music);
    ASSERT_TRUE(waitForEnd(audio, music));
    EXPECT_TRUE(audio.playing(beep));   // the point sound goes on
    EXPECT_FALSE(audio.takeEnded(beep));
    // The mixer has one music stream: a second streamed load is held decoded, on a channel.
    const int second = audio.loadStreamed((dir_ / "beep.wav").string());
    EXPECT_EQ(second, 2);
    EXPECT_EQ(audio.decodedFiles(), 1u);   // the file the first sound holds
    audio.rewind(music);
    audio.run(second);
    EXPECT_TRUE(audio.playing(second));
    EXPECT_TRUE(audio.playing(music));
    EXPECT_TRUE(waitForEnd(audio, music));
    EXPECT_TRUE(waitForEnd(audio, second));
}

} // namespace
