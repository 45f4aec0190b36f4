// The real player program on a show whose music is a long recording: 128 MiB of 8 kHz 8-bit
// mono samples, over four and a half hours, which would take 22 times as much decoded at the
// mixer's rate. The show comes up, its music is heard, its memory stays bounded, and a key or
// a stop signal ends it in order.

#include "program_run.h"
#include "support/sound_files.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace program_run;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// 0 for a key, else the stop signal that ends the show.
class LongMusic : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(LongMusic, TheShowPlaysItsMusicWithinItsMemoryAndEndsInOrder)
{
    ASSERT_TRUE(x_.start(1024, 768));
    testshow::ShowSpec show = showOf({{"red.png", 0xFF0000FF, 8, 8}});
    show.sprites.push_back(testshow::imageSprite("first", "C:\\art\\red.png", 100, 50, 200, 100));
    const fs::path recording = root_ / "media" / "recording.wav";
    testing_support::writeWav(recording, testing_support::WavSpec{8000, 8, 1, 128 * kMiB, {}});
    show.music = "C:\\voice\\recording.wav|1";
    show.media.push_back({recording, "recording.wav"});
    const fs::path program = build(show);
    fs::remove(recording);

    // The mixer's output goes to a file, at the pace of a sound card.
    const fs::path output = root_ / "output.raw";
    environment_ = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output.string()}};
    ASSERT_NO_FATAL_FAILURE(launch(program));
    ASSERT_NO_FATAL_FAILURE(waitForShow());
    // A second of the recording's tone.
    EXPECT_TRUE(testing_support::waitUntil([&] { return testing_support::audibleFrames(output) >= 44100 || !running(); },
                                           30s, 100ms))
        << "the music was never heard\n" << readFile(stderrFile_);

    const int stop = GetParam();
    if (stop == 0)
        ASSERT_TRUE(x_.xdotool("key space"));
    else
        kill(pid_, stop);
    const Ending ending = waitForEnding(10s);
    // Status 0, nothing left behind, and under 1 GiB resident at the peak.
    expectOrderlyEnd(ending, stop == 0 ? "a key" : "signal " + std::to_string(stop));
    EXPECT_TRUE(fs::is_empty(root_ / "user"));
}

INSTANTIATE_TEST_SUITE_P(Endings, LongMusic, ::testing::Values(0, SIGTERM),
                         [](const auto& info) { return std::string(info.param == 0 ? "Key" : "Term"); });

} // namespace
