#pragma once
// 4x4 matrices for the renderer, column-major like GL. View space keeps the engine's
// left-handed axes (x right, y up, z forward into the screen); the projection maps z to
// GL's -1..1 depth range.
#include "engine/core/Math.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);
    // World to view for an eye at `position` with rotation `rotation` (scale ignored).
    static Matrix4x4 View(Vector3 position, Quaternion rotation);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // (x, y, z, w) without the divide.
    void Transform(Vector3 p, float out[4]) const;
    Matrix4x4 Inverse() const;
};

}  // namespace engine
