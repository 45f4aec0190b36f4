#pragma once
// Where the fixed show frame lands inside a window of another size: scaled to fit with
// its shape kept and centred, bars on the two remaining sides.

namespace platform {

inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;

struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the frame's shape that fits the window, centred in it.
FitRect fitFrame(int windowWidth, int windowHeight, int frameWidth = kFrameWidth,
                 int frameHeight = kFrameHeight);

struct FramePoint {
    int x = 0;
    int y = 0;
};

// A window pixel mapped back to the frame pixel shown there; points on the bars map
// outside 0..frame size.
FramePoint windowToFrame(const FitRect& fit, int windowX, int windowY,
                         int frameWidth = kFrameWidth, int frameHeight = kFrameHeight);

} // namespace platform
