// The time to draw one frame of 100 image sprites, each with a trail of 50 ghosts, on the
// real device (under Xvfb: Mesa's software rasteriser), against the 30 ms frame budget; one
// sprite size per process.

#include "player/render/renderer.h"

#include "platform/device/gl_device.h"
#include "platform/window/message_box.h"
#include "platform/window/show_window.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kSprites = 100;
constexpr int kGhosts = 50;
constexpr double kBudgetMs = 30.0;

// Median milliseconds of one frame whose sprites are `kSpriteSide` pixels square.
void measure(int kSpriteSide)
{
    const fs::path media = fs::temp_directory_path() / ("renderer-benchmark-" + std::to_string(getpid()));
    fs::create_directories(media);
    {
        std::ofstream out(media / "ball.ppm", std::ios::binary);
        out << "P6\n" << kSpriteSide << " " << kSpriteSide << "\n255\n";
        for (int i = 0; i < kSpriteSide * kSpriteSide; ++i)
            out << char(200) << char(60 + i % 100) << char(30);
    }

    // A start-up message must not wait for an answer here.
    platform::setMessageBoxHook([](const std::string&, const std::string&) {});
    platform::ShowWindow window;
    ASSERT_TRUE(window.create(" ")) << window.error();
    Renderer renderer;
    ASSERT_TRUE(renderer.initDevice(window));
    renderer.setMediaFolder(media);
    renderer.loadTexture("ball.ppm");
    renderer.setClearColor(0xFF000000);

    std::vector<Sprite> sprites(kSprites);
    Sprite scratch;
    scratch.setCamera(&renderer.camera());
    for (int i = 0; i < kSprites; ++i) {
        Sprite& s = sprites[static_cast<std::size_t>(i)];
        const float px = static_cast<float>(40 + (i % 10) * 95);
        const float py = static_cast<float>(30 + (i / 10) * 70);
        const auto at = scratch.screenToWorld(px, py, 0.0f);
        ASSERT_TRUE(at.has_value());
        s.setPixelSize(kSpriteSide, kSpriteSide);
        s.trailOn = true;
        s.trailFade = 2.0f;
        for (int k = 0; k < kGhosts; ++k) {
            const auto g = scratch.screenToWorld(px - (kGhosts - k), py - (kGhosts - k) / 2.0f, 0.0f);
            s.trail.push_back(*g);
        }
        renderer.addSprite(&s, at->x, at->y, at->z, "ball.ppm");
    }

    // The first frames set the sprites' sizes; then measure.
    for (int i = 0; i < 3; ++i)
        renderer.renderFrame();
    constexpr int kFrames = 30;
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer.renderFrame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    double mean = 0;
    for (double t : times)
        mean += t;
    mean /= static_cast<double>(times.size());

    auto* device = dynamic_cast<platform::GlDevice*>(renderer.getDevice());
    ASSERT_NE(device, nullptr);
    const platform::Image frame = device->readFrame();
    // Every trail stays at 50 ghosts and the sprites really were drawn.
    EXPECT_EQ(sprites[0].trail.size(), static_cast<std::size_t>(kGhosts));
    const std::uint8_t* inside = frame.pixel(40 + 10, 30 + 10);
    EXPECT_EQ(inside[0], 200);

    std::cout << "renderer " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << ": one frame of " << kSprites << " sprites x " << kGhosts << " ghosts (" << kSprites * (kGhosts + 1)
              << " quads of " << kSpriteSide << " x " << kSpriteSide << " px): median " << median << " ms, mean "
              << mean << " ms, budget " << kBudgetMs << " ms" << std::endl;
    ::testing::Test::RecordProperty("frame_ms_median_" + std::to_string(kSpriteSide), std::to_string(median));
    platform::setMessageBoxHook(nullptr);
    fs::remove_all(media);
}

TEST(RendererBenchmark, HundredSpritesWithFiftyGhostTrailsAgainstTheFrameBudget)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // The cost is mostly filling pixels, so it is given for three sprite sizes, each in a
    // process of its own: a window and GL context each, as the player has (a third window
    // in one process could not be had on a loaded display).
    for (int side : {16, 32, 64}) {
        SCOPED_TRACE(side);
        std::cout.flush();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            measure(side);
            std::cout.flush();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the measure of size " << side << " failed";
    }
}

} // namespace
