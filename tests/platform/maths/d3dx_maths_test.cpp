#include "platform/maths/d3dx_maths.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace d3dx;

namespace {

constexpr float kPi = 3.14159265f;

Vector3 apply(const Vector3& p, const Matrix& m)
{
    auto r = vec3TransformCoord(p, m);
    EXPECT_TRUE(r.has_value());
    return r.value_or(Vector3(NAN));
}

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const float* elements(const Matrix& m) { return &m[0][0]; }

// The show's camera, built from its figures: eye (0.553, -0.416, -1) looking along +z,
// field of view pi/4, aspect 4/3, near 1, far 200, and the frame's viewport with depths -3..3.
struct ShowCamera {
    Matrix view = matrixLookAtLH({0.553f, -0.416f, -1.0f}, {0.553f, -0.416f, 0.0f}, {0.0f, 1.0f, 0.0f});
    Matrix projection = matrixPerspectiveFovLH(0.7853982f, 1.3333334f, 1.0f, 200.0f);
    Viewport viewport{0.0f, 0.0f, 1024.0f, 768.0f, -3.0f, 3.0f};

    Vector3 unproject(float px, float py, float depth, const Matrix& world = matrixIdentity()) const
    {
        auto r = vec3Unproject({px, py, depth}, viewport, projection, view, world);
        EXPECT_TRUE(r.has_value());
        return r.value_or(Vector3(NAN));
    }
};

} // namespace

TEST(D3dxMaths, ElementaryMatricesMoveKnownPoints)
{
    struct Case {
        const char* name;
        Matrix m;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {"identity", matrixIdentity(), {1, 2, 3}, {1, 2, 3}},
        {"scaling", matrixScaling(2, -3, 0.5f), {1, 1, 4}, {2, -3, 2}},
        {"translation", matrixTranslation(1, -2, 3), {1, 1, 1}, {2, -1, 4}},
        {"rotation x quarter", matrixRotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
        {"rotation y quarter", matrixRotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
        {"rotation z quarter", matrixRotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
        {"rotation z half", matrixRotationZ(kPi), {1, 2, 3}, {-1, -2, 3}},
        {"rotation x keeps x", matrixRotationX(0.7f), {5, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(apply(c.in, c.m), c.out);
    }
}

TEST(D3dxMaths, MatricesHaveTheDirect3DMemoryLayout)
{
    // _41, _42, _43 (elements 12, 13, 14) hold a translation; _12 holds sin of a Z rotation.
    const Matrix translation = matrixTranslation(7, 8, 9);
    const float* t = elements(translation);
    EXPECT_EQ(t[12], 7.0f);
    EXPECT_EQ(t[13], 8.0f);
    EXPECT_EQ(t[14], 9.0f);
    EXPECT_EQ(t[3], 0.0f);
    const Matrix rotation = matrixRotationZ(0.5f);
    const float* r = elements(rotation);
    EXPECT_FLOAT_EQ(r[1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(r[4], -std::sin(0.5f));
    // The zero entries of an elementary rotation stay exactly zero.
    EXPECT_EQ(r[2], 0.0f);
    EXPECT_EQ(r[8], 0.0f);
}

TEST(D3dxMaths, ProductAppliesTheLeftMatrixFirst)
{
    const Matrix scaleThenMove = matrixMultiply(matrixScaling(2, 2, 2), matrixTranslation(1, 0, 0));
    const Matrix moveThenScale = matrixMultiply(matrixTranslation(1, 0, 0), matrixScaling(2, 2, 2));
    expectNear(apply({1, 1, 0}, scaleThenMove), {3, 2, 0});
    expectNear(apply({1, 1, 0}, moveThenScale), {4, 2, 0});
    // Rotate about the origin, then move: the corner-pivot order of a sprite's world matrix.
    const Matrix turnThenMove = matrixMultiply(matrixRotationZ(kPi / 2), matrixTranslation(10, 0, 0));
    expectNear(apply({1, 0, 0}, turnThenMove), {10, 1, 0});
}

TEST(D3dxMaths, LookAtMatchesTheLeftHandedDefinition)
{
    const Vector3 eye(1, 2, -3), at(0, 0, 0), up(0, 1, 0);
    const Matrix v = matrixLookAtLH(eye, at, up);
    // Left-handed: the eye goes to the origin and the target onto +z at its distance.
    expectNear(apply(eye, v), {0, 0, 0});
    expectNear(apply(at, v), {0, 0, std::sqrt(14.0f)}, 1e-5f);
    // Row 1 (elements 0, 4, 8) is the x axis = normalize(cross(up, zaxis)).
    const Vector3 z = glm::normalize(at - eye);
    const Vector3 x = glm::normalize(glm::cross(up, z));
    const float* e = elements(v);
    EXPECT_NEAR(e[0], x.x, 1e-6f);
    EXPECT_NEAR(e[4], x.y, 1e-6f);
    EXPECT_NEAR(e[8], x.z, 1e-6f);
    EXPECT_NEAR(e[2], z.x, 1e-6f);
    EXPECT_NEAR(e[14], -glm::dot(z, eye), 1e-5f);
}

TEST(D3dxMaths, PerspectiveMapsNearToZeroAndFarToOne)
{
    const Matrix p = matrixPerspectiveFovLH(0.7853982f, 4.0f / 3.0f, 1.0f, 200.0f);
    const float* e = elements(p);
    const float yScale = 1.0f / std::tan(0.7853982f / 2);
    EXPECT_NEAR(e[5], yScale, 1e-5f);
    EXPECT_NEAR(e[0], yScale / (4.0f / 3.0f), 1e-5f);
    EXPECT_EQ(e[11], 1.0f);   // _34: w takes the view depth
    EXPECT_NEAR(apply({0, 0, 1}, p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(apply({0, 0, 200}, p).z, 1.0f, 1e-5f);
    // The top edge of the field of view at depth 2 lands on clip y 1.
    EXPECT_NEAR(apply({0, 2 * std::tan(0.7853982f / 2), 2}, p).y, 1.0f, 1e-5f);
}

TEST(D3dxMaths, ShowCameraPinsTheFrameFigures)
{
    const ShowCamera cam;
    const Vector3 centre = cam.unproject(512, 384, 0);
    EXPECT_NEAR(centre.x, 0.553f, 1e-5f);
    EXPECT_NEAR(centre.y, -0.416f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.99005f, 5e-6f);

    // One pixel, averaged over the whole frame (a single pixel is near float resolution).
    const float pixelX = (cam.unproject(1024, 384, 0).x - cam.unproject(0, 384, 0).x) / 1024.0f;
    const float pixelY = (cam.unproject(512, 0, 0).y - cam.unproject(512, 768, 0).y) / 768.0f;
    EXPECT_NEAR(pixelX, 0.0021466f, 1e-7f);
    EXPECT_NEAR(pixelY, 0.0021466f, 1e-7f);   // pixels grow downward, world y upward
    EXPECT_NEAR(1.0f / pixelX, 466.0f, 0.5f);   // the unit quad in pixels

    // Every pixel at depth 0 lies on the same world plane.
    for (const auto& [px, py] : {std::pair{0.0f, 0.0f}, {1023.0f, 767.0f}, {100.0f, 650.0f}})
        EXPECT_NEAR(cam.unproject(px, py, 0).z, 0.99005f, 5e-6f);
}

TEST(D3dxMaths, ProjectUndoesUnproject)
{
    const ShowCamera cam;
    const Matrix world = matrixMultiply(matrixMultiply(matrixScaling(0.3f, 0.7f, 1), matrixRotationZ(0.4f)),
                                        matrixTranslation(-0.2f, 0.1f, 0.99f));
    for (const Vector3& screen : {Vector3(0, 0, 0), Vector3(1023, 767, 0), Vector3(300, 200, -2), Vector3(800, 50, 2.5f)}) {
        const Vector3 object = cam.unproject(screen.x, screen.y, screen.z, world);
        const auto back = vec3Project(object, cam.viewport, cam.projection, cam.view, world);
        ASSERT_TRUE(back.has_value());
        expectNear(*back, screen, 2e-3f);
    }
}

TEST(D3dxMaths, UnprojectThroughASingularWorldGivesNothing)
{
    const ShowCamera cam;
    for (const Matrix& world : {matrixScaling(0, 1, 1), matrixScaling(1, 0, 1), matrixScaling(1, 1, 0)}) {
        EXPECT_FALSE(vec3Unproject({10, 10, 0}, cam.viewport, cam.projection, cam.view, world).has_value());
    }
    const Viewport empty{0, 0, 0, 0, 0, 1};
    EXPECT_FALSE(vec3Unproject({10, 10, 0}, empty, cam.projection, cam.view, matrixIdentity()).has_value());
}
