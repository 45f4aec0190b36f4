// The start of a screensaver as a user meets it: from starting the process to its first
// frame on the screen, for a show of one 40 MB PNG of 5000 x 3100 pixels, side by side with
// a minimal SDL and OpenGL program doing the same work (minimal_start.cpp). Whole processes,
// each run a fresh one, the two taking turns, on an X server of the benchmark's own. Prints
// the medians, their spread, the ratio and the load average. A measurement, not a test:
//   build/tests/player_start_benchmark [RUNS]

#include "show_package.h"
#include "support/private_x_server.h"
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 5000;
constexpr int kHeight = 3100;
constexpr std::uint32_t kRed = 0xFF0000;

// Noise, which does not compress, with a red block at the top left that the first frame
// shows at the screen's corner.
void writePicture(const fs::path& file)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::mt19937 random(7);
    for (auto& byte : rgb)
        byte = static_cast<std::uint8_t>(random());
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
        }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = kHeight;
    png.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&png, file.c_str(), 0, rgb.data(), 0, nullptr);
}

// Starts the program and waits until the screen's corner is red; the milliseconds it took,
// or -1. The program is ended afterwards.
double timeToFirstFrame(const testx::PrivateXServer& x, const std::vector<std::string>& command,
                        const fs::path& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("BREL_MESSAGE_BOX", "stderr", 1);
        testing_support::execIn(folder, command);
    }
    double took = -1;
    while (std::chrono::steady_clock::now() - start < 60s) {
        const auto screen = x.capture();
        if (!screen.empty() && x.pixel(screen, 5, 5) == kRed) {
            took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The screen goes back to black before the next run.
    while (true) {
        const auto screen = x.capture();
        if (screen.empty() || x.pixel(screen, 5, 5) != kRed)
            break;
        std::this_thread::sleep_for(10ms);
    }
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    testing_support::TempFolder folder;
    const fs::path picture = folder / "picture.png";
    writePicture(picture);
    testshow::ShowSpec show;
    show.sprites.push_back(testshow::imageSprite("picture", "C:\\art\\picture.png", 0, 0, 1024, 768));
    show.media.push_back({picture, "picture.png"});
    const fs::path screensaver = folder / "show.scr";
    testshow::buildScreensaver(fs::path(BREL_PROGRAM_DIR) / "Vantel", screensaver, show);
    fs::permissions(screensaver, fs::perms::owner_all);
    fs::create_directories(folder / "run");

    testx::PrivateXServer x;
    if (!x.start(1024, 768)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const std::string before = testing_support::loadAverage();
    std::vector<double> player;
    std::vector<double> minimal;
    for (int i = 0; i < runs; ++i) {
        // Taking turns, and each going first every other run.
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + i) % 2 == 0)
                player.push_back(timeToFirstFrame(x, {screensaver.string()}, folder / "run"));
            else
                minimal.push_back(timeToFirstFrame(
                    x, {MINIMAL_START, screensaver.string(), "picture.png", (folder / "run").string()}, folder / "run"));
        }
    }
    if (std::count(player.begin(), player.end(), -1.0) + std::count(minimal.begin(), minimal.end(), -1.0) > 0) {
        std::fprintf(stderr, "a run never showed its picture\n");
        return 1;
    }
    const testing_support::Spread p = testing_support::spreadOf(player);
    const testing_support::Spread m = testing_support::spreadOf(minimal);
    std::printf("picture %s: %ju bytes, %d x %d\n", picture.filename().c_str(), fs::file_size(picture), kWidth,
                kHeight);
    std::printf("start to first frame, %d runs each, taking turns:\n", runs);
    std::printf("  Vantel            median %7.0f ms  (%.0f to %.0f)\n", p.median, p.least, p.most);
    std::printf("  minimal SDL+GL    median %7.0f ms  (%.0f to %.0f)\n", m.median, m.least, m.most);
    std::printf("  ratio %.2f\n", p.median / m.median);
    std::printf("load average before %s, after %s\n", before.c_str(), testing_support::loadAverage().c_str());
    return 0;
}
