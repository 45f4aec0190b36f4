// The start of a screensaver as a user meets it: from starting the process to its first
// frame on the screen, for a show of one picture of 5000 x 3100 pixels of noise, a 40 MB PNG
// or a JPEG of the same pixels, side by side with a minimal SDL and OpenGL program doing the
// same work (minimal_start.cpp). Whole processes, each run a fresh one, all four taking turns
// in one run, on an X server of the benchmark's own. Prints the medians per picture, their
// spread, the ratios and the load average. Give another player core to measure it instead of
// the one built beside this one. A measurement, not a test:
//   build/tests/player_start_benchmark [RUNS [CORE]]

#include "show_package.h"
#include "support/private_x_server.h"
#include "support/process_timing.h"
#include "support/temp_folder.h"

#include <png.h>
#include <jpeglib.h>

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
// The red block as shown: a JPEG gives it back within a few steps of pure red.
bool isRed(std::uint32_t rgb)
{
    return (rgb >> 16) >= 0xF0 && ((rgb >> 8) & 0xFF) <= 0x10 && (rgb & 0xFF) <= 0x10;
}

// Noise, which does not compress, with a red block at the top left that the first frame
// shows at the screen's corner.
std::vector<std::uint8_t> picturePixels()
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
    return rgb;
}

void writePng(const fs::path& file, const std::vector<std::uint8_t>& rgb)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = kHeight;
    png.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&png, file.c_str(), 0, rgb.data(), 0, nullptr);
}

// At a camera's usual quality.
void writeJpeg(const fs::path& file, const std::vector<std::uint8_t>& rgb)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(info.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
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
        if (!screen.empty() && isRed(x.pixel(screen, 5, 5))) {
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
        if (screen.empty() || !isRed(x.pixel(screen, 5, 5)))
            break;
        std::this_thread::sleep_for(10ms);
    }
    return took;
}

} // namespace

// One picture of the benchmark: its file, the screensaver that shows it, the times taken.
struct Case {
    std::string record;
    fs::path screensaver;
    std::vector<double> player;
    std::vector<double> minimal;
};

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path core = argc > 2 ? fs::path(argv[2]) : fs::path(BREL_PROGRAM_DIR) / "Vantel";
    testing_support::TempFolder folder;
    const std::vector<std::uint8_t> rgb = picturePixels();
    writePng(folder / "picture.png", rgb);
    writeJpeg(folder / "picture.jpg", rgb);
    std::vector<Case> cases;
    for (const char* record : {"picture.png", "picture.jpg"}) {
        testshow::ShowSpec show;
        show.sprites.push_back(testshow::imageSprite("picture", std::string("C:\\art\\") + record, 0, 0, 1024, 768));
        show.media.push_back({folder / record, record});
        const fs::path screensaver = folder / (std::string(record) + ".scr");
        testshow::buildScreensaver(core, screensaver, show);
        fs::permissions(screensaver, fs::perms::owner_all);
        cases.push_back({record, screensaver, {}, {}});
    }
    fs::create_directories(folder / "run");

    testx::PrivateXServer x;
    if (!x.start(1024, 768)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const std::string before = testing_support::loadAverage();
    for (int i = 0; i < runs; ++i) {
        // Taking turns, and each going first every other run.
        for (Case& c : cases)
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn + i) % 2 == 0)
                    c.player.push_back(timeToFirstFrame(x, {c.screensaver.string()}, folder / "run"));
                else
                    c.minimal.push_back(timeToFirstFrame(
                        x, {MINIMAL_START, c.screensaver.string(), c.record, (folder / "run").string()}, folder / "run"));
            }
    }
    std::printf("player core %s\nstart to first frame, %d runs each, all taking turns:\n", core.c_str(), runs);
    bool allShown = true;
    for (const Case& c : cases) {
        if (std::count(c.player.begin(), c.player.end(), -1.0) + std::count(c.minimal.begin(), c.minimal.end(), -1.0) > 0) {
            std::fprintf(stderr, "a run of %s never showed its picture\n", c.record.c_str());
            allShown = false;
            continue;
        }
        const testing_support::Spread p = testing_support::spreadOf(c.player);
        const testing_support::Spread m = testing_support::spreadOf(c.minimal);
        std::printf("%s: %ju bytes, %d x %d\n", c.record.c_str(), fs::file_size(folder / c.record), kWidth, kHeight);
        std::printf("  Vantel            median %7.0f ms  (%.0f to %.0f)\n", p.median, p.least, p.most);
        std::printf("  minimal SDL+GL    median %7.0f ms  (%.0f to %.0f)\n", m.median, m.least, m.most);
        std::printf("  ratio %.2f\n", p.median / m.median);
    }
    std::printf("load average before %s, after %s\n", before.c_str(), testing_support::loadAverage().c_str());
    return allShown ? 0 : 1;
}
