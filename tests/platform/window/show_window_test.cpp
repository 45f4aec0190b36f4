// The show window on a real display (Xvfb in the test run): desktop-sized, and input
// taken one event per call, translated, with positions in frame pixels.

#include "platform/window/show_window.h"

#include "raw_key_event.h"
#include "support/sanitizers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using platform::InputEvent;
using platform::InputKind;
using platform::MouseButton;

namespace {

class ShowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_TRUE(window_.create(" ")) << window_.error();
        window_.show();
        // Let the window's own start-up events through.
        InputEvent e;
        for (int i = 0; i < 1000 && window_.takeEvent(e); ++i) {
        }
    }

    void push(SDL_Event e)
    {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    platform::ShowWindow window_;
};

TEST_F(ShowWindowTest, CoversTheDesktop)
{
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int w = 0;
    int h = 0;
    window_.drawableSize(w, h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
}

TEST_F(ShowWindowTest, TakesOneEventPerCallAndTranslatesIt)
{
    // Keys come as the window system reports them; the library's own key events, which
    // also stand for keys held when the window gained focus, are passed over.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    push(e);
    push(rawKeyEvent(true, 38));
    e.type = SDL_KEYUP;
    push(e);
    push(rawKeyEvent(false, 38));
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_MIDDLE;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 200;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    push(e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);

    const platform::FitRect fit = window_.inputFit();
    const platform::FramePoint at10 = platform::windowToFrame(fit, 10, 20);
    const platform::FramePoint at300 = platform::windowToFrame(fit, 300, 200);
    struct Expected {
        InputKind kind;
        MouseButton button;
        int x;
        int y;
    };
    const Expected expected[] = {
        {InputKind::KeyDown, MouseButton::None, 0, 0},
        {InputKind::KeyUp, MouseButton::None, 0, 0},
        {InputKind::ButtonDown, MouseButton::Right, at10.x, at10.y},
        {InputKind::ButtonUp, MouseButton::Middle, at10.x, at10.y},
        {InputKind::MouseMove, MouseButton::None, at300.x, at300.y},
        {InputKind::Wheel, MouseButton::None, 0, 0},
        {InputKind::Close, MouseButton::None, 0, 0},
    };
    for (const Expected& x : expected) {
        InputEvent got;
        // Other events may interleave (the window's own); each still counts as one.
        do {
            ASSERT_TRUE(window_.takeEvent(got));
        } while (got.kind == InputKind::Other);
        EXPECT_EQ(got.kind, x.kind);
        EXPECT_EQ(got.button, x.button);
        EXPECT_EQ(got.x, x.x);
        EXPECT_EQ(got.y, x.y);
    }
    InputEvent none;
    while (window_.takeEvent(none))
        EXPECT_EQ(none.kind, InputKind::Other);
}

TEST_F(ShowWindowTest, TicksAdvanceInMilliseconds)
{
    const std::uint32_t start = platform::tickCount();
    SDL_Delay(20);
    const std::uint32_t elapsed = platform::tickCount() - start;
    EXPECT_GE(elapsed, 19u);
    // Milliseconds, not a finer unit, however long a loaded machine keeps the test waiting.
    EXPECT_LT(elapsed, static_cast<std::uint32_t>(testing_support::generous(std::chrono::milliseconds(1000)).count()));
}

TEST(ShowWindowWithout, ADestroyedWindowTakesNoEventsAndIgnoresTheCursor)
{
    platform::ShowWindow window;
    InputEvent e;
    EXPECT_FALSE(window.takeEvent(e));
    window.showCursor(false);   // nothing to do, and no crash
    EXPECT_FALSE(window.exists());
}

} // namespace
