#include "platform/window/frame_fit.h"

#include <cmath>

namespace platform {

FitRect fitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight)
{
    FitRect r;
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return r;
    // Compare the two aspect ratios in integers so that an exact fit stays exact.
    const long long lhs = static_cast<long long>(windowWidth) * frameHeight;
    const long long rhs = static_cast<long long>(windowHeight) * frameWidth;
    if (lhs >= rhs) {
        // Window wider than the frame: full height, bars left and right.
        r.height = windowHeight;
        r.width = static_cast<int>(static_cast<long long>(windowHeight) * frameWidth / frameHeight);
    } else {
        r.width = windowWidth;
        r.height = static_cast<int>(static_cast<long long>(windowWidth) * frameHeight / frameWidth);
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

FramePoint windowToFrame(const FitRect& fit, int windowX, int windowY, int frameWidth,
                         int frameHeight)
{
    if (fit.width <= 0 || fit.height <= 0)
        return {windowX, windowY};
    // The frame pixel whose area covers the window pixel's centre.
    const double fx = (windowX - fit.x + 0.5) * frameWidth / fit.width;
    const double fy = (windowY - fit.y + 0.5) * frameHeight / fit.height;
    return {static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy))};
}

} // namespace platform
