/*
 * Builds and combines the transforms that take a point from model space to clip space. Factories
 * start from the identity that a default matrix holds and fill in only the entries that differ.
 * Vectors are columns, so in a product the right-hand matrix acts first: projection * view *
 * model.
 */
#include "engine/render/Matrix.h"

#include <cmath>

namespace engine {

// Equals translation * rotation * scale: each rotation column is multiplied by one scale axis, so
// scaling happens along the object's own axes before it turns.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // The formulas below give a pure rotation only for a unit quaternion.
    q = q.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.at(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
    r.at(1, 0) = (2 * (x * y + w * z)) * s.x;
    r.at(2, 0) = (2 * (x * z - w * y)) * s.x;
    r.at(0, 1) = (2 * (x * y - w * z)) * s.y;
    r.at(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
    r.at(2, 1) = (2 * (y * z + w * x)) * s.y;
    r.at(0, 2) = (2 * (x * z + w * y)) * s.z;
    r.at(1, 2) = (2 * (y * z - w * x)) * s.z;
    r.at(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Maps z = n to -1 and z = f to 1 after the divide. With n = 1 and f = 3, clip z is 2z - 3, giving
// -1 / 1 at the near plane and 3 / 3 at the far one. `n` must be above zero for depth to vary.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Matrix4x4 r;
    const float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    if (aspect <= 0.0f) aspect = 1.0f;
    // Avoids a zero or negative depth span, which would divide by zero or flip the depth order.
    if (f <= n) f = n + 1.0f;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Puts view z into w. The sign is positive because view space looks along +z, unlike the usual
    // GL convention.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

// Maps the box linearly to -1..1 on each axis and leaves w at 1. Opposite sides must differ, as
// each span is a divisor.
Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 p, Quaternion q) {
    // Inverse of a rigid transform: transposed rotation, rotated negative translation.
    Matrix4x4 rot = TRS({}, q, {1, 1, 1});
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.at(i, j) = rot.at(j, i);
    // Reads the transposed rotation just stored in `r`, so it must follow the loop above. The eye
    // position itself then maps to the origin.
    for (int i = 0; i < 3; ++i) r.at(i, 3) = -(r.at(i, 0) * p.x + r.at(i, 1) * p.y + r.at(i, 2) * p.z);
    return r;
}

// Collects the result in a separate matrix, so assigning the product back to either operand works.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rw = 0; rw < 4; ++rw) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rw, k) * o.at(k, c);
            r.at(rw, c) = s;
        }
    return r;
}

void Matrix4x4::Transform(Vector3 p, float out[4]) const {
    for (int rw = 0; rw < 4; ++rw) out[rw] = at(rw, 0) * p.x + at(rw, 1) * p.y + at(rw, 2) * p.z + at(rw, 3);
}

// Points behind a perspective eye have negative w and come out mirrored, so callers that care must
// check w through Transform() first.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float v[4];
    Transform(p, v);
    // Keeps the division finite; a w this close to zero yields very large coordinates instead.
    const float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

// Drops w, so it is right only for matrices whose bottom row is 0, 0, 0, 1, such as TRS and View.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    float v[4];
    Transform(p, v);
    return {v[0], v[1], v[2]};
}

// Ignores translation, as suits directions. Under uneven scale it does not keep normals
// perpendicular to their surface.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Builds the adjugate from cofactors and divides it by the determinant, which works for
// projections as well as rigid transforms.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors already computed for the first column of `m`.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix returns the identity, with no other signal. The limit is absolute: a
    // uniform scale of 1e-7 has determinant 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

}  // namespace engine
