// From script to running screensaver, as a user's machine does it: the sample show is
// compiled in a program folder of its own, and the screensaver file it gives is played
// full screen until a key ends it.
#include "support/private_x_server.h"
#include "support/run_program.h"
#include "support/sanitizers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::filesIn;
using testing_support::TempFolder;

constexpr std::uint32_t kBackground = 0x0A143C;   // the sample's red 10, green 20, blue 60

// Keeps a picture of the screen when BREL_ROAD_SCREENSHOT names a PNG file, to look at by eye.
void keepScreenshot(const std::vector<std::uint32_t>& screen, int width, int height)
{
    const char* file = std::getenv("BREL_ROAD_SCREENSHOT");
    if (!file || screen.empty())
        return;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(screen.size() * 3);
    for (std::uint32_t p : screen) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, file, 0, rgb.data(), 0, nullptr);
}

TEST(Road, SampleShowCompilesPlaysAndEndsOnAKey)
{
    TempFolder program;
    TempFolder user;
    TempFolder temporary;
    fs::copy_file(fs::path(BREL_PROGRAM_DIR) / "Kelbrin", program / "Kelbrin");
    fs::copy_file(fs::path(BREL_PROGRAM_DIR) / "Vantel", program / "Ostrel.scr");
    fs::copy_file(fs::path(BREL_SAMPLES) / "sample-show.scc", program / "defaultscript.scc");
    fs::create_directories(program / "samples");
    fs::copy(fs::path(BREL_SAMPLES) / "media", program / "samples" / "media");

    const auto compiled = testing_support::runProgram(program / "Kelbrin", program.path());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "");
    const fs::path saver = program / "newScreensaver.scr";
    ASSERT_TRUE(fs::is_regular_file(saver));
    for (const std::string& name : filesIn(program.path()))
        EXPECT_EQ(name.find("brelquarnscrtemp_"), std::string::npos) << name;

    testx::PrivateXServer x;
    ASSERT_TRUE(x.start(1024, 768));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(user.path().c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("TMPDIR", temporary.path().c_str(), 1);
        setenv("BREL_MESSAGE_BOX", "stderr", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(saver.c_str(), saver.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The background fills the screen, and the sprites stand out from it.
    std::vector<std::uint32_t> screen;
    std::size_t spritePixels = 0;
    const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(15s);
    while (std::chrono::steady_clock::now() < deadline) {
        screen = x.capture();
        if (!screen.empty() && x.pixel(screen, 0, 0) == kBackground && x.pixel(screen, 1023, 767) == kBackground) {
            spritePixels = static_cast<std::size_t>(
                std::count_if(screen.begin(), screen.end(), [](std::uint32_t p) { return p != kBackground; }));
            if (spritePixels > 2000)
                break;
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GT(spritePixels, 2000u) << "the sprites of the sample show are not on the screen";
    std::this_thread::sleep_for(1500ms);   // let the show run a little before the picture
    keepScreenshot(x.capture(), x.width(), x.height());

    ASSERT_TRUE(x.xdotool("key space"));
    const auto status = testing_support::waitForExit(pid, 5s);
    ASSERT_TRUE(status.has_value()) << "a key did not end the show";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fs::is_empty(user.path()));
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

} // namespace
