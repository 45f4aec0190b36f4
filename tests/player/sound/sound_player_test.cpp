#include "player/sound/sound_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// An audio output that plays nothing: it records what it is asked and lets the test say
// when a stream reaches its end.
class RecordingAudio final : public platform::AudioBackend {
public:
    struct Stream {
        std::string file;
        bool streamed = false;  // played from its file rather than held decoded
        bool playing = false;
        bool ended = false;     // an end not yet taken
        int runs = 0;           // runs that started the stream
        int rewinds = 0;        // starts from the beginning
    };

    int load(const std::string& file) override
    {
        loads.push_back(file);
        if (file.find("missing") != std::string::npos)
            return -1;
        streams.push_back({file});
        return static_cast<int>(streams.size()) - 1;
    }
    int loadStreamed(const std::string& file) override
    {
        const int h = load(file);
        if (h >= 0)
            streams.back().streamed = true;
        return h;
    }
    void run(int h) override
    {
        Stream& s = streams.at(h);
        calls.push_back("run " + std::to_string(h));
        if (s.runs == 0 && s.rewinds == 0) {
            ++s.runs;
            s.playing = true;
        }
    }
    void rewind(int h) override
    {
        Stream& s = streams.at(h);
        calls.push_back("rewind " + std::to_string(h));
        ++s.rewinds;
        s.playing = true;
        s.ended = false;
    }
    bool takeEnded(int h) override
    {
        Stream& s = streams.at(h);
        const bool e = s.ended;
        s.ended = false;
        return e;
    }
    bool playing(int h) const override { return streams.at(h).playing; }

    // The stream has played to its end.
    void finish(int h)
    {
        streams.at(h).playing = false;
        streams.at(h).ended = true;
    }

    std::vector<std::string> loads;
    std::vector<Stream> streams;
    std::vector<std::string> calls;
};

struct Fixture {
    Fixture() : audio(new RecordingAudio), player(std::unique_ptr<platform::AudioBackend>(audio)) {}
    RecordingAudio* audio;   // owned by the player
    SoundPlayer player;
};

// Plays the sound once and lets every stream end as often as it is restarted; the
// number of plays heard.
int playsHeard(Fixture& f, int index, int limit = 20)
{
    f.player.play(index);
    int plays = 0;
    while (plays < limit && f.audio->streams[0].playing) {
        f.audio->finish(0);
        ++plays;
        f.player.poll();
    }
    return plays;
}

TEST(SoundPlayer, RepeatCountsGiveThePlaysOfOneStart)
{
    struct Case {
        int count;
        int plays;   // 20 stands for endless
    };
    const Case cases[] = {{-1, 20}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {-7, 1}};
    for (const Case& c : cases) {
        Fixture f;
        const int i = f.player.addSound("/show/a.wav");
        f.player.setRepeatCount(i, c.count);
        EXPECT_EQ(playsHeard(f, i), c.plays) << "repeat count " << c.count;
    }
}

TEST(SoundPlayer, NewSoundsRepeatEndlesslyByDefault)
{
    Fixture f;
    const int i = f.player.addSound("/show/a.wav");
    EXPECT_EQ(f.player.repeatCount(i), -1);
    EXPECT_EQ(f.player.playsLeft(i), -1);
    EXPECT_EQ(playsHeard(f, i), 20);
}

TEST(SoundPlayer, IndexesFollowLoadOrderAndAMissingFileKeepsItsIndexSilently)
{
    Fixture f;
    EXPECT_EQ(f.player.addSound("/show/a.wav"), 0);
    EXPECT_EQ(f.player.addSound("/show/missing.wav"), 1);
    EXPECT_EQ(f.player.addSound("/show/a.wav"), 2);   // a file loaded again: a stream of its own
    EXPECT_EQ(f.player.size(), 3);
    EXPECT_EQ(f.audio->loads.size(), 3u);
    ASSERT_EQ(f.audio->streams.size(), 2u);
    f.player.setRepeatCount(1, 3);
    f.player.play(1);   // silent, and harmless
    f.player.poll();
    f.player.play(2);
    EXPECT_EQ(f.audio->calls, (std::vector<std::string>{"run 1"}));   // stream 1 is sound 2
    EXPECT_FALSE(f.audio->streams[0].playing);
}

TEST(SoundPlayer, TheMusicIsStreamedFromItsFileAndTakesTheNextIndexLikeAnyOtherSound)
{
    Fixture f;
    EXPECT_EQ(f.player.addSound("/show/a.wav"), 0);
    EXPECT_EQ(f.player.addMusic("/show/missing.wav"), 1);   // silent, indexed all the same
    EXPECT_EQ(f.player.addMusic("/show/theme.wav"), 2);
    ASSERT_EQ(f.audio->streams.size(), 2u);
    EXPECT_FALSE(f.audio->streams[0].streamed);
    EXPECT_TRUE(f.audio->streams[1].streamed);
    EXPECT_EQ(f.audio->streams[1].file, "/show/theme.wav");
    // It repeats as any sound does: once with a count of 0, endlessly by default.
    f.player.setRepeatCount(2, 0);
    f.player.play(2);
    f.audio->finish(1);
    f.player.poll();
    EXPECT_EQ(f.audio->streams[1].rewinds, 0);
    EXPECT_FALSE(f.audio->streams[1].playing);
}

TEST(SoundPlayer, SettingTheCountOfNoSoundChangesNothing)
{
    Fixture f;
    f.player.addSound("/show/a.wav");
    f.player.setRepeatCount(-1, 5);
    f.player.setRepeatCount(7, 5);
    EXPECT_EQ(f.player.repeatCount(0), -1);
    f.player.play(-1);
    f.player.play(3);
    EXPECT_TRUE(f.audio->calls.empty());
}

TEST(SoundPlayer, OnlyTheSoundThatEndedIsCountedAndRewound)
{
    Fixture f;
    f.player.addSound("/show/a.wav");
    f.player.addSound("/show/b.wav");
    f.player.setRepeatCount(0, 3);
    f.player.setRepeatCount(1, 3);
    f.player.play(0);
    f.player.play(1);
    f.audio->finish(1);
    f.player.poll();
    EXPECT_EQ(f.player.playsLeft(0), 3);
    EXPECT_EQ(f.player.playsLeft(1), 2);
    EXPECT_EQ(f.audio->streams[0].rewinds, 0);
    EXPECT_EQ(f.audio->streams[1].rewinds, 1);
}

TEST(SoundPlayer, ASoundPlayedAgainWhilePlayingGoesOnWhereItIs)
{
    Fixture f;
    f.player.addSound("/show/a.wav");
    f.player.setRepeatCount(0, 2);
    f.player.play(0);
    f.audio->finish(0);
    f.player.poll();   // first play done, one owed: rewound
    EXPECT_EQ(f.player.playsLeft(0), 1);
    f.player.play(0);  // while playing: owed plays reset, no restart
    EXPECT_EQ(f.player.playsLeft(0), 2);
    EXPECT_EQ(f.audio->streams[0].rewinds, 1);
    EXPECT_EQ(f.audio->calls.back(), "run 0");
}

TEST(SoundPlayer, AFinishedSoundPlaysAgainFromItsStartWhenPlayedAgain)
{
    Fixture f;
    f.player.addSound("/show/a.wav");
    f.player.setRepeatCount(0, 0);
    EXPECT_EQ(playsHeard(f, 0), 1);
    EXPECT_FALSE(f.audio->streams[0].playing);
    f.player.play(0);   // its point is reached again
    EXPECT_TRUE(f.audio->streams[0].playing);
    EXPECT_EQ(f.audio->streams[0].rewinds, 1);
    EXPECT_EQ(f.player.playsLeft(0), 0);
}

TEST(SoundPlayer, WithoutAnOutputEverySoundIsSilentButIndexed)
{
    SoundPlayer player;
    EXPECT_EQ(player.addSound("/show/a.wav"), 0);
    player.setRepeatCount(0, 3);
    player.play(0);
    player.poll();
    EXPECT_EQ(player.repeatCount(0), 3);
}

TEST(SoundPlayer, DeleteFilesRemovesTheLoadedSoundFilesOnly)
{
    const auto dir = std::filesystem::temp_directory_path() / ("sound-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "folder.wav");
    std::ofstream(dir / "a.wav") << "RIFF";
    std::ofstream(dir / "keep.wav") << "RIFF";
    Fixture f;
    f.player.addSound(dir / "a.wav");
    f.player.addSound(dir / "folder.wav");   // not a file: left alone
    f.player.addSound(dir / "gone.wav");
    f.player.deleteFiles();
    EXPECT_FALSE(std::filesystem::exists(dir / "a.wav"));
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.wav"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.wav"));
    std::filesystem::remove_all(dir);
}

} // namespace
