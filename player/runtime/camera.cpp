/*
 * Builds the show's fixed camera: a left-handed view whose target shares the eye's x and y, and a
 * perspective projection from the constants in camera.h.
 */
#include "player/runtime/camera.h"

Camera showCamera()
{
    const d3dx::Vector3 eye(kCameraEyeX, kCameraEyeY, kCameraEyeZ);
    const d3dx::Vector3 at(kCameraEyeX, kCameraEyeY, 0.0f);
    Camera camera;
    camera.view = d3dx::matrixLookAtLH(eye, at, d3dx::Vector3(0.0f, 1.0f, 0.0f));
    camera.projection = d3dx::matrixPerspectiveFovLH(kCameraFieldOfView, kCameraAspect, kCameraNear, kCameraFar);
    return camera;
}
