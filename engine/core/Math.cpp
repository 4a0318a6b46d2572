/*
 * Holds the longer rotation and colour conversions. LookRotation builds three perpendicular axes
 * and turns them into a quaternion through FromBasis, while Slerp and RotateTowards share
 * SlerpUnclamped and differ in how they choose t. Degenerate input, such as a zero vector or
 * quaternion, gives the identity or zero angles instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would fall outside
    // the range.
    return d >= 360.0f ? 0.0f : d;
}

// Quaternion of the rotation whose columns are the images of x, y and z.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes its square root for a component that is well away from zero, since the
    // others are divided by it. Here s is 4w: for the identity the trace is 3, s is 4, w comes out
    // as 1 and the rest as 0.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// t is used as given; callers limit it. The inputs are expected to be of unit length.
Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float cosTheta = Quaternion::Dot(a, b);
    // Take the short way round.
    if (cosTheta < 0.0f) {
        // q and -q are the same rotation, so negating b changes only which arc is followed.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // For nearly equal rotations sinTheta approaches 0 and the division below would lose its
    // precision. Plain linear weights are close enough there, and the final normalisation restores
    // the length.
    if (cosTheta > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(std::fmin(cosTheta, 1.0f));
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // In double: near the poles the angles come from small matrix entries.
    double m = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (m < 1e-12) return Vector3::zero();
    double qx = x / m, qy = y / m, qz = z / m, qw = w / m;
    // Entries of the rotation matrix of q; the rotation is Ry * Rx * Rz.
    double sinX = std::clamp(-2.0 * (qy * qz - qw * qx), -1.0, 1.0);
    double ex, ey, ez;
    // Past this the float inputs' rounding outweighs what z could still tell apart
    // (about 0.02 degrees either way).
    if (std::fabs(sinX) > 1.0 - 5e-8) {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        ex = std::copysign(std::asin(1.0), sinX);
        // With z taken as 0, the image of the x axis depends on y alone: r00 is cos(y) and r20 is
        // -sin(y).
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double r20 = 2.0 * (qx * qz - qw * qy);
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * toDeg)), WrapDegrees(static_cast<float>(ey * toDeg)),
            WrapDegrees(static_cast<float>(ez * toDeg))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // Cross(up, forward) points right in this frame. Its length shrinks to 0 as the two become
    // parallel, which the next test catches.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // `up` is parallel to `forward`: any roll will do; take the shortest turn from z.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        // When `from` lies along x the first cross product vanishes, so the y axis is used
        // instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalises to the
    // half-angle form without trigonometry. From x to y this gives (0, 0, 1, 1), normalised to
    // about (0, 0, 0.707, 0.707): a quarter turn about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flips b when it lies in the opposite half, so the blend takes the shorter arc.
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                      a.w + (s * b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this both snaps to the target and
    // protects the division below. With 90 degrees to go and a step of 30, t is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    // Seven characters are '#' and three pairs; nine add the alpha pair. Without it alpha keeps
    // its preset 1, so "#FF8000" gives 1, 128/255, 0 and 1.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHtmlRGB() const {
    auto byte = [](float v) {
        // NaN counts as 0.
        return static_cast<unsigned>(std::lround((v == v ? Mathf::Clamp01(v) : 0.0f) * 255.0f));
    };
    // Each channel is at most 255, so six digits and the terminator fit. Alpha is not written.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

}  // namespace engine
