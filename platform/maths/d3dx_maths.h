#pragma once
// Matrix and vector operations with the meaning of the Direct3D utility library.
//
// Convention: a point p maps to p x M (row vector on the left), and A x B applies A first.
// A `Matrix` is a glm::mat4 whose memory is the Direct3D matrix's memory element for
// element (m[i][j] is _(i+1)(j+1)), so it can be handed to OpenGL as it is:
// glm's column-vector product M * p gives the same point as Direct3D's p x M.
// Use matrixMultiply for products; glm's operator* runs the other way round.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace d3dx {

using Matrix = glm::mat4;
using Vector3 = glm::vec3;

struct Viewport {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float minZ = 0;
    float maxZ = 1;
};

Matrix matrixIdentity();
Matrix matrixScaling(float sx, float sy, float sz);
// Angles in radians. RotationZ takes (1, 0, 0) to (cos a, sin a, 0), RotationX takes (0, 1, 0)
// to (0, cos a, sin a), RotationY takes (0, 0, 1) to (sin a, 0, cos a).
Matrix matrixRotationX(float angle);
Matrix matrixRotationY(float angle);
Matrix matrixRotationZ(float angle);
Matrix matrixTranslation(float x, float y, float z);
// a x b: first a, then b.
Matrix matrixMultiply(const Matrix& a, const Matrix& b);

// Left-handed view looking from eye toward at.
Matrix matrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Left-handed perspective projection; depth 0 at the near plane, 1 at the far plane.
Matrix matrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// p x m followed by the division by w; empty when w is 0 or the result is not finite.
std::optional<Vector3> vec3TransformCoord(const Vector3& p, const Matrix& m);

// Screen point (pixels x, y and a depth within the viewport's depth range) to object space,
// through world x view x projection. Empty when the transforms cannot be inverted
// (a world matrix with a scale of 0, say) or the result is not finite.
std::optional<Vector3> vec3Unproject(const Vector3& screen, const Viewport& viewport,
                                     const Matrix& projection, const Matrix& view, const Matrix& world);
// Object space to screen: the inverse of vec3Unproject.
std::optional<Vector3> vec3Project(const Vector3& object, const Viewport& viewport,
                                   const Matrix& projection, const Matrix& view, const Matrix& world);

} // namespace d3dx
