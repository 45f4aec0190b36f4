/*
 * Builds Direct3D-style matrices on glm matrices whose memory matches Direct3D's layout; each
 * builder starts from an identity and writes only the entries it needs. Every product goes through
 * matrixMultiply, which reverses the operands for glm. Projection and unprojection compose world,
 * then view, then projection in the same way. Both pass through vec3TransformCoord, which divides
 * by w and refuses a zero w or a non-finite result, so each returns empty rather than NaN or
 * infinity.
 */
#include "platform/maths/d3dx_maths.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace d3dx {

namespace {

// True only when no component is NaN or infinite; used after the division by w, where a very small
// w can overflow.
bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Matrix matrixIdentity() { return Matrix(1.0f); }

Matrix matrixScaling(float sx, float sy, float sz)
{
    // Starting from the identity keeps the off-diagonal entries 0 and m[3][3] 1, so only the
    // diagonal is written.
    Matrix m(1.0f);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    return m;
}

// The rotations are written out element by element (rather than through glm::rotate's
// general axis form) so that the zero entries stay exactly zero.
Matrix matrixRotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix m(1.0f);
    m[1][1] = c;
    // Row 1 is the image of (0, 1, 0): (0, c, s); for an angle of pi/2 it goes to (0, 0, 1).
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return m;
}

Matrix matrixRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix m(1.0f);
    m[0][0] = c;
    // Row 2, the image of (0, 0, 1), is (s, 0, c); for pi/2 it goes to (1, 0, 0).
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return m;
}

Matrix matrixRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix m(1.0f);
    // Row 0, the image of (1, 0, 0), is (c, s, 0).
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

Matrix matrixTranslation(float x, float y, float z)
{
    Matrix m(1.0f);
    // Row 3 is added once for the point's w of 1: a translation of (5, 0, 0) takes (1, 2, 3) to
    // (6, 2, 3).
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

Matrix matrixMultiply(const Matrix& a, const Matrix& b)
{
    // Same memory, opposite vector side: Direct3D's a x b is glm's b * a.
    return b * a;
}

Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    return glm::lookAtLH(eye, at, up);
}

Matrix matrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    // The _ZO form maps depth to 0 at the near plane and 1 at the far plane, as the header
    // promises; the _NO form would give -1 to 1.
    return glm::perspectiveLH_ZO(fovY, aspect, zNear, zFar);
}

std::optional<Vector3> vec3TransformCoord(const Vector3& p, const Matrix& m)
{
    // Because of the shared layout, glm's M * (p, 1) is Direct3D's (p, 1) x M.
    const glm::vec4 r = m * glm::vec4(p, 1.0f);
    // Only an exact zero is refused here; a tiny w that overflows the division is caught by finite
    // below.
    if (r.w == 0.0f)
        return std::nullopt;
    const Vector3 out = Vector3(r) / r.w;
    if (!finite(out))
        return std::nullopt;
    return out;
}

std::optional<Vector3> vec3Unproject(const Vector3& screen, const Viewport& viewport,
                                     const Matrix& projection, const Matrix& view, const Matrix& world)
{
    // Width, height and the depth range are divisors below.
    if (viewport.width == 0 || viewport.height == 0 || viewport.maxZ == viewport.minZ)
        return std::nullopt;
    const Matrix all = matrixMultiply(matrixMultiply(world, view), projection);
    const float det = glm::determinant(all);
    // A zero or non-finite determinant leaves no usable inverse for glm::inverse.
    if (det == 0.0f || !std::isfinite(det))
        return std::nullopt;
    const Matrix inverse = glm::inverse(all);
    // With x 0 and width 800, screen x 400 gives 2*400/800 - 1 = 0, the centre. y is flipped, so
    // screen y 0 gives clip y 1. Depth is rescaled: with 0..1, a depth of 0.5 stays 0.5.
    const Vector3 clip(2.0f * (screen.x - viewport.x) / viewport.width - 1.0f,
                       1.0f - 2.0f * (screen.y - viewport.y) / viewport.height,
                       (screen.z - viewport.minZ) / (viewport.maxZ - viewport.minZ));
    return vec3TransformCoord(clip, inverse);
}

std::optional<Vector3> vec3Project(const Vector3& object, const Viewport& viewport,
                                   const Matrix& projection, const Matrix& view, const Matrix& world)
{
    const Matrix all = matrixMultiply(matrixMultiply(world, view), projection);
    const std::optional<Vector3> clip = vec3TransformCoord(object, all);
    if (!clip)
        return std::nullopt;
    // Undoes the mapping of vec3Unproject: clip x -1 lands on viewport.x and +1 on viewport.x +
    // width.
    return Vector3(viewport.x + (clip->x + 1.0f) * viewport.width / 2.0f,
                   viewport.y + (1.0f - clip->y) * viewport.height / 2.0f,
                   viewport.minZ + clip->z * (viewport.maxZ - viewport.minZ));
}

} // namespace d3dx
