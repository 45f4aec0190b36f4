// What a long recording as a show's music costs the player: shows whose music is a WAV of
// 8 kHz 8-bit mono samples (16, 32 and 128 MiB of them: one to four and a half hours), each
// started as a whole process on an X server of the benchmark's own, its output sent to a file
// by SDL's disk audio driver. For each it prints how the run went (the show came up, the music
// was heard, the process ended at SIGTERM or died), its peak resident memory, and the load
// average. Give another player core to measure it instead of the one built beside this one:
//   build/tests/player_music_benchmark [CORE]

#include "show_package.h"
#include "support/private_x_server.h"
#include "support/process_timing.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kBackground = 0x20A040;   // red 0x20, green 0xA0, blue 0x40
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct Outcome {
    bool shown = false;
    double heardSeconds = 0;
    std::string ending;
    std::uint64_t peakResident = 0;
};

// Starts the screensaver, lets it play for a few seconds once its show is up, and stops it.
Outcome play(const testx::PrivateXServer& x, const fs::path& screensaver, const fs::path& folder)
{
    const fs::path output = folder / "output.raw";
    fs::remove(output);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("BREL_MESSAGE_BOX", "stderr", 1);
        // The disk driver says where it writes; the program's words are kept out of the figures.
        const int quiet = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (quiet >= 0)
            dup2(quiet, 2);
        testing_support::execIn(folder, {screensaver.string()});
    }
    Outcome outcome;
    int status = 0;
    rusage usage = {};
    bool ended = false;
    const auto start = std::chrono::steady_clock::now();
    while (!ended && std::chrono::steady_clock::now() - start < 60s) {
        const auto screen = x.capture();
        if (!screen.empty() && x.pixel(screen, x.width() - 2, x.height() - 2) == kBackground) {
            outcome.shown = true;
            break;
        }
        ended = wait4(pid, &status, WNOHANG, &usage) == pid;
        std::this_thread::sleep_for(20ms);
    }
    if (outcome.shown) {
        for (int i = 0; i < 40 && !ended; ++i) {
            std::this_thread::sleep_for(100ms);
            ended = wait4(pid, &status, WNOHANG, &usage) == pid;
        }
    }
    if (!ended) {
        kill(pid, SIGTERM);
        wait4(pid, &status, 0, &usage);
        outcome.ending = "ended at SIGTERM with status " + std::to_string(WEXITSTATUS(status));
    } else {
        outcome.ending = WIFSIGNALED(status) ? "died by signal " + std::to_string(WTERMSIG(status))
                                             : "ended by itself with status " + std::to_string(WEXITSTATUS(status));
    }
    outcome.peakResident = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    outcome.heardSeconds = static_cast<double>(testing_support::audibleFrames(output)) / 44100;
    // The screen goes back to black before the next run.
    for (int i = 0; i < 500; ++i) {
        const auto screen = x.capture();
        if (screen.empty() || x.pixel(screen, x.width() - 2, x.height() - 2) != kBackground)
            break;
        std::this_thread::sleep_for(10ms);
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path core = argc > 1 ? fs::path(argv[1]) : fs::path(BREL_PROGRAM_DIR) / "Vantel";
    testing_support::TempFolder folder;
    fs::create_directories(folder / "run");
    testx::PrivateXServer x;
    if (!x.start(1024, 768)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const std::string before = testing_support::loadAverage();
    std::printf("player core %s\n", core.c_str());
    for (const std::uint64_t mib : {16u, 32u, 128u}) {
        const fs::path recording = folder / "recording.wav";
        testing_support::writeWav(recording, testing_support::WavSpec{8000, 8, 1, mib * kMiB, {}});
        testshow::ShowSpec show;
        show.red = 0x20;
        show.green = 0xA0;
        show.blue = 0x40;
        show.music = "C:\\voice\\recording.wav|1";
        show.media.push_back({recording, "recording.wav"});
        const fs::path screensaver = folder / "show.scr";
        testshow::buildScreensaver(core, screensaver, show);
        fs::permissions(screensaver, fs::perms::owner_all);
        fs::remove(recording);
        const Outcome o = play(x, screensaver, folder / "run");
        std::printf("music of %3ju MiB (%.1f hours): %s, %.1f s of it heard, %s, peak resident %ju MiB\n", mib,
                    static_cast<double>(mib * kMiB) / 8000 / 3600, o.shown ? "show came up" : "show never came up",
                    o.heardSeconds, o.ending.c_str(), o.peakResident / kMiB);
        fs::remove(screensaver);
    }
    std::printf("load average before %s, after %s\n", before.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
