// The world matrix and the mapping between screen pixels and world points.

#include "player/runtime/sprite.h"

#include "player/runtime/number_text.h"

#include <cmath>

namespace {

// Multiplies in the fixed order scale, then X, Y and Z rotation; with two or more non-zero angles,
// a different order gives a different orientation.
d3dx::Matrix scaleAndRotation(const d3dx::Vector3& scale, const d3dx::Vector3& rotation)
{
    using namespace d3dx;
    return matrixMultiply(matrixMultiply(matrixMultiply(matrixScaling(scale.x, scale.y, scale.z),
                                                        matrixRotationX(rotation.x)),
                                         matrixRotationY(rotation.y)),
                          matrixRotationZ(rotation.z));
}

// A scale of 0 cannot be measured through (its matrix has no inverse); the extent in world
// units is the same whatever scale it is measured at, so such an axis is measured at 1.
float measurableScale(float s) { return std::isfinite(s) && s != 0.0f ? s : 1.0f; }

} // namespace

// With advance set, bumps the trail counter and runs update() before anything else. It then
// consumes any queued screen-to-world position and pixel-size request, but only while a camera
// exists; otherwise they stay queued.
d3dx::Matrix Sprite::computeWorldMatrix(bool advance)
{
    if (advance) {
        framesSinceTrailSample = saturatingIncrement(framesSinceTrailSample);
        update();
    }
    // Text sprites return here, before any queued conversion is looked at, so those requests wait.
    if (isText)
        return d3dx::matrixIdentity();

    const d3dx::Matrix scaleRotation = scaleRotationMatrix();

    // Without a camera a pending conversion waits for one.
    if ((pendingScreenPosition.x >= 0.0f || pendingScreenPosition.y >= 0.0f) && camera) {
        // Unprojecting with an identity world gives the world point under the queued screen
        // position. If that fails, position is kept, but the request is still cleared below.
        if (const auto world = unproject(d3dx::matrixIdentity()))
            position = *world;
        pendingScreenPosition = {-1.0f, -1.0f};
    }

    // scaleRotation x Translation(position): the last row of scaleRotation is (0, 0, 0, 1).
    d3dx::Matrix m = scaleRotation;
    // Writes the position into slot 3 as the translation, with w = 1.
    m[3] = glm::vec4(position, 1.0f);

    if ((pendingPixelSize.x >= 0.0f || pendingPixelSize.y >= 0.0f) && camera) {
        // Borrows the screen-position slot to find the world point under pixel (0, 0). That point
        // becomes the origin the pixel size is measured from, and the slot is reset to "none"
        // straight after.
        pendingScreenPosition = {0.0f, 0.0f};
        const auto topLeft = unproject(d3dx::matrixIdentity());
        pendingScreenPosition = {-1.0f, -1.0f};
        if (topLeft) {
            const d3dx::Vector3 measured(measurableScale(scale.x), measurableScale(scale.y), measurableScale(scale.z));
            // The cached matrix is reused when no axis needed replacing. Example: scale (0, 2, 1)
            // is measured as (1, 2, 1), and scale keeps that replacement.
            const d3dx::Matrix measuring = measured == scale ? scaleRotation : scaleAndRotation(measured, rotation);
            scale = measured;
            pixelSizeToScale(d3dx::matrixMultiply(measuring, d3dx::matrixTranslation(topLeft->x, topLeft->y, topLeft->z)));
        }
        pendingPixelSize = {-1.0f, -1.0f};
    }

    // m was built before the pixel-size step changed scale, so the new scale shows only from the
    // next call.
    worldMatrix = m;
    return m;
}

// Recomputes only when scale or rotation differ exactly from the last values used.
// computeWorldMatrix copies the result, so a later recomputation leaves that copy unchanged.
const d3dx::Matrix& Sprite::scaleRotationMatrix()
{
    if (!(scale == cachedScale_ && rotation == cachedRotation_)) {
        cachedScaleRotation_ = scaleAndRotation(scale, rotation);
        cachedScale_ = scale;
        cachedRotation_ = rotation;
    }
    return cachedScaleRotation_;
}

// The real position is restored afterwards. worldMatrix, update() and any queued conversions are
// still affected as by a normal call.
d3dx::Matrix Sprite::matrixAt(bool advance, float px, float py, float pz)
{
    const d3dx::Vector3 kept = position;
    position = {px, py, pz};
    const d3dx::Matrix m = computeWorldMatrix(advance);
    position = kept;
    return m;
}

std::optional<d3dx::Vector3> Sprite::unproject(const d3dx::Matrix& world)
{
    const d3dx::Vector3 screen(pendingScreenPosition.x, pendingScreenPosition.y, unprojectDepth);
    // The depth applies to one call only; it is reset even when there is no camera.
    unprojectDepth = 0.0f;
    if (!camera)
        return std::nullopt;
    return d3dx::vec3Unproject(screen, kScreenViewport, camera->projection, camera->view, world);
}

std::optional<d3dx::Vector3> Sprite::screenToWorld(float px, float py, float depth)
{
    // Saving and restoring the slot lets a queued conversion survive this query.
    const glm::vec2 kept = pendingScreenPosition;
    pendingScreenPosition = {px, py};
    unprojectDepth = depth;
    const auto world = unproject(d3dx::matrixIdentity());
    pendingScreenPosition = kept;
    unprojectDepth = 0.0f;
    return world;
}

void Sprite::pixelSizeToScale(const d3dx::Matrix& world)
{
    if (!camera)
        return;
    // The pixel size, times pixelSizeFactor, is treated as a screen point and unprojected through
    // a world whose origin is the top-left point; only x and y change. Example: an x extent of 0.5
    // turns scale.x 2 into 1.
    const d3dx::Vector3 screen(pendingPixelSize.x * pixelSizeFactor.x, pendingPixelSize.y * pixelSizeFactor.y, 0.0f);
    const auto extent = d3dx::vec3Unproject(screen, kScreenViewport, camera->projection, camera->view, world);
    if (!extent)
        return;
    scale.x *= std::fabs(extent->x);
    scale.y *= std::fabs(extent->y);
}
