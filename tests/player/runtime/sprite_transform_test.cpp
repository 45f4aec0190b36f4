// The world matrix, pixel sizes and the mapping between pixels and world points.

#include "player/runtime/sprite.h"
#include "sprite_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixtures;

namespace {

// Where a point of the quad lands on the screen, in pixels.
glm::vec2 onScreen(const d3dx::Matrix& world, float qx, float qy)
{
    // Projects the quad point into screen pixels through the show camera and the given world
    // matrix. A failed projection fails the test and returns NaN, so later checks fail as well.
    const auto p = d3dx::vec3Project({qx, qy, 0}, kScreenViewport, camera().projection, camera().view, world);
    EXPECT_TRUE(p.has_value());
    return p ? glm::vec2(p->x, p->y) : glm::vec2(NAN);
}

// Width and height in pixels of the quad drawn with this matrix (unrotated).
glm::vec2 pixelSize(const d3dx::Matrix& world)
{
    // The unit quad spans x 0..1 and y 0..-1, so (0, 0) is its top-left corner on screen and (1,
    // -1) its bottom-right.
    const glm::vec2 topLeft = onScreen(world, 0, 0);
    const glm::vec2 bottomRight = onScreen(world, 1, -1);
    return bottomRight - topLeft;
}

// The camera is set first, and the sprite is then placed at the world point under pixel (px, py)
// at depth 0.
Sprite imageSpriteAt(float px, float py)
{
    Sprite s;
    s.setCamera(&camera());
    const auto w = s.screenToWorld(px, py, 0);
    s.setPosition(w->x, w->y, w->z);
    return s;
}

bool finite(const d3dx::Matrix& m)
{
    // Checks all 16 entries, column by column.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

TEST(SpriteTransform, CentrePixelLiesOnTheCameraAxis)
{
    Sprite s;
    s.setCamera(&camera());
    // The centre pixel unprojects to a world point with the camera eye's x and y.
    const auto w = s.screenToWorld(512, 384, 0);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->x, kCameraEyeX, 1e-5f);
    EXPECT_NEAR(w->y, kCameraEyeY, 1e-5f);
    EXPECT_NEAR(w->z, 0.99005f, 5e-6f);
    // The scratch conversion leaves nothing pending.
    EXPECT_EQ(s.pendingScreenPosition, glm::vec2(-1, -1));
    EXPECT_EQ(s.unprojectDepth, 0.0f);
}

TEST(SpriteTransform, WithoutACameraNothingIsConverted)
{
    Sprite s;
    // Without a camera, screenToWorld returns no value. A declared pixel size stays pending, with
    // the scale at 1, until a camera is set and the matrix is computed again.
    EXPECT_FALSE(s.screenToWorld(10, 10, 0).has_value());
    s.setPixelSize(200, 100);
    s.setScreenPosition(5, 5);
    s.computeWorldMatrix(false);
    EXPECT_EQ(s.scale, d3dx::Vector3(1, 1, 1));
    EXPECT_EQ(s.pendingPixelSize, glm::vec2(200, 100));   // waits for a camera
    s.setCamera(&camera());
    s.computeWorldMatrix(false);
    EXPECT_EQ(s.pendingPixelSize, glm::vec2(-1, -1));
}

TEST(SpriteTransform, DeclaredPixelSizeShowsFromTheSecondFrame)
{
    Sprite s = imageSpriteAt(100, 50);
    s.setPixelSize(200, 100);
    // The first call draws at scale 1 and only turns the declared size into a scale for the next
    // call.
    const d3dx::Matrix first = s.computeWorldMatrix(true);
    const glm::vec2 firstSize = pixelSize(first);
    EXPECT_NEAR(firstSize.x, 466.0f, 1.0f);   // the unit quad at scale 1
    EXPECT_NEAR(firstSize.y, 466.0f, 1.0f);
    const d3dx::Matrix second = s.computeWorldMatrix(true);
    const glm::vec2 topLeft = onScreen(second, 0, 0);
    EXPECT_NEAR(topLeft.x, 100.0f, 0.01f);
    EXPECT_NEAR(topLeft.y, 50.0f, 0.01f);
    const glm::vec2 size = pixelSize(second);
    EXPECT_NEAR(size.x, 200.0f, 0.01f);
    EXPECT_NEAR(size.y, 100.0f, 0.01f);
    // The returned matrix is also kept in worldMatrix.
    EXPECT_EQ(s.worldMatrix, second);
}

TEST(SpriteTransform, PixelSizeFactorsAreAbsoluteNotCumulative)
{
    struct Case {
        const char* name;
        glm::vec2 factor;
        glm::vec2 pixels;
    };
    const Case cases[] = {
        {"half and double", {0.5f, 2.0f}, {50, 200}},
        {"as declared", {1, 1}, {100, 100}},
        {"three times", {3, 3}, {300, 300}},
    };
    Sprite s = imageSpriteAt(300, 300);
    // Running the cases twice on one sprite shows that each factor multiplies the declared 100 x
    // 100, not the previous scale. After three times, factors of 0.5 and 2 give 50 x 200, not 150
    // x 600.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            s.pixelSizeFactor = c.factor;
            s.setPixelSize(100, 100);
            // The first call measures and the second draws at the new size.
            s.computeWorldMatrix(false);
            const glm::vec2 size = pixelSize(s.computeWorldMatrix(false));
            EXPECT_NEAR(size.x, c.pixels.x, 0.02f);
            EXPECT_NEAR(size.y, c.pixels.y, 0.02f);
        }
    }
}

TEST(SpriteTransform, ZeroScaleStaysFiniteAndRecovers)
{
    Sprite s = imageSpriteAt(200, 200);
    s.pixelSizeFactor = {0, 0};
    s.setPixelSize(100, 100);
    s.computeWorldMatrix(false);
    EXPECT_NEAR(s.scale.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.scale.y, 0.0f, 1e-5f);
    // A new size from a zero scale: no division by zero, no NaN.
    s.pixelSizeFactor = {1, 1};
    s.setPixelSize(80, 40);
    ASSERT_TRUE(finite(s.computeWorldMatrix(false)));
    const d3dx::Matrix m = s.computeWorldMatrix(false);
    ASSERT_TRUE(finite(m));
    const glm::vec2 size = pixelSize(m);
    EXPECT_NEAR(size.x, 80.0f, 0.02f);
    EXPECT_NEAR(size.y, 40.0f, 0.02f);
    // A scale set to 0 by hand, on every axis, also measures.
    s.scale = {0, 0, 0};
    s.setPixelSize(10, 10);
    s.computeWorldMatrix(false);
    EXPECT_TRUE(std::isfinite(s.scale.x) && s.scale.x > 0);
    EXPECT_TRUE(finite(s.computeWorldMatrix(false)));
}

TEST(SpriteTransform, RotationTurnsAboutTheTopLeftCorner)
{
    Sprite s = imageSpriteAt(400, 300);
    s.setPixelSize(100, 100);
    s.computeWorldMatrix(false);
    s.setRotation(2, -1.5707963f);   // a quarter turn clockwise on screen
    const d3dx::Matrix m = s.computeWorldMatrix(false);
    // The turn is about the quad's top-left corner, so that corner stays on pixel (400, 300).
    const glm::vec2 corner = onScreen(m, 0, 0);
    EXPECT_NEAR(corner.x, 400.0f, 0.01f);
    EXPECT_NEAR(corner.y, 300.0f, 0.01f);
    // The top edge now runs downward from the corner; the left edge runs to the left.
    const glm::vec2 topRight = onScreen(m, 1, 0);
    // The point (1, 0), 100 pixels to the right of the corner before the turn, lands 100 pixels
    // below it; (0, -1) lands 100 pixels to its left.
    EXPECT_NEAR(topRight.x, 400.0f, 0.05f);
    EXPECT_NEAR(topRight.y, 400.0f, 0.05f);
    const glm::vec2 bottomLeft = onScreen(m, 0, -1);
    EXPECT_NEAR(bottomLeft.x, 300.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 300.0f, 0.05f);
}

TEST(SpriteTransform, PendingScreenPositionBecomesTheWorldPosition)
{
    Sprite s;
    s.setCamera(&camera());
    s.setScreenPosition(100, 50);
    const d3dx::Matrix m = s.computeWorldMatrix(false);
    const glm::vec2 corner = onScreen(m, 0, 0);
    EXPECT_NEAR(corner.x, 100.0f, 0.01f);
    EXPECT_NEAR(corner.y, 50.0f, 0.01f);
    // The converted point takes the same depth as the centre-pixel conversion.
    EXPECT_NEAR(s.z(), 0.99005f, 5e-6f);
    // Once used, the pending position is cleared to (-1, -1).
    EXPECT_EQ(s.pendingScreenPosition, glm::vec2(-1, -1));
}

TEST(SpriteTransform, MatrixAtKeepsThePositionAndRunsNoUpdate)
{
    Sprite s = imageSpriteAt(10, 10);
    s.alphaStep = -0.1f;
    s.trailOn = true;
    const d3dx::Vector3 kept = s.position;
    // matrixAt builds a matrix for the given position, with the translation in entries [3][0..2].
    // It leaves the position, the alpha and the trail counter unchanged.
    const d3dx::Matrix m = s.matrixAt(false, 0.1f, 0.2f, 0.99f);
    EXPECT_EQ(s.position, kept);
    EXPECT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.framesSinceTrailSample, 0);
    EXPECT_EQ(m[3][0], 0.1f);
    EXPECT_EQ(m[3][1], 0.2f);
    EXPECT_EQ(m[3][2], 0.99f);
}

TEST(SpriteTransform, TextSpritesGetTheIdentityAndKeepTheirMatrix)
{
    Sprite s;
    s.setIsText(true);
    s.setCamera(&camera());
    s.setPosition(100, 200, 0);
    s.worldMatrix = d3dx::matrixTranslation(1, 2, 3);
    s.setPixelSize(50, 50);
    // A text sprite gets the identity matrix. Its stored worldMatrix and its scale are left alone,
    // and the pending pixel size is not applied.
    EXPECT_EQ(s.computeWorldMatrix(true), d3dx::matrixIdentity());
    EXPECT_EQ(s.worldMatrix, d3dx::matrixTranslation(1, 2, 3));
    EXPECT_EQ(s.scale, d3dx::Vector3(1, 1, 1));
}

TEST(SpriteTransform, AdvanceCountsTheFrameForTheTrail)
{
    Sprite s = imageSpriteAt(10, 10);
    s.computeWorldMatrix(true);
    s.computeWorldMatrix(true);
    s.computeWorldMatrix(false);
    // Only calls with true count a frame, so three calls, two of them true, give 2.
    EXPECT_EQ(s.framesSinceTrailSample, 2);
}
