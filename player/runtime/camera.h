#pragma once
// The show's fixed camera and the screen that pixels are measured on. The sprites map pixels
// to world points through the view and projection alone, so they need no device.

#include "platform/maths/d3dx_maths.h"

struct Camera {
    d3dx::Matrix view{1.0f};
    d3dx::Matrix projection{1.0f};
};

// The camera the renderer sets on its device: looking along +z at the 1024 x 768 frame, so
// that the frame's centre pixel lies on the axis through (0.553, -0.416).
inline constexpr float kCameraEyeX = 0.553f;
inline constexpr float kCameraEyeY = -0.416f;
inline constexpr float kCameraEyeZ = -1.0f;
inline constexpr float kCameraFieldOfView = 0.7853982f;   // pi / 4
inline constexpr float kCameraAspect = 1.3333334f;        // 4 / 3
inline constexpr float kCameraNear = 1.0f;
inline constexpr float kCameraFar = 200.0f;

Camera showCamera();

// Screen pixels are unprojected on the whole frame with this depth range; screen depth 0
// then lies on the world plane z = 0.99005, where one pixel is about 0.0021466 world units.
inline constexpr d3dx::Viewport kScreenViewport{0.0f, 0.0f, 1024.0f, 768.0f, -3.0f, 3.0f};
