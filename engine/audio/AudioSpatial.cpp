/*
 * Turns distance and direction into the numbers a voice is played with. RolloffGain gives the
 * distance gain, which the caller passes into Place; Place blends it and the direction between
 * flat stereo and full 3D. Neither function keeps state.
 */
#include "engine/audio/AudioSpatial.h"

#include <algorithm>

namespace engine::audio {

float RolloffGain(AudioRolloffMode mode, const AnimationCurve& curve, float distance, float minDistance,
                  float maxDistance) {
    const float minD = std::max(minDistance, 0.0f);
    const float maxD = std::max(maxDistance, minD);
    const float d = std::max(distance, 0.0f);
    switch (mode) {
        case AudioRolloffMode::Logarithmic:
            // Minimum 1, maximum 500: distance 4 gives 1/4 = 0.25, and past 500 the gain holds at
            // 0.002 rather than falling to zero.
            if (d <= minD || minD <= 0.0f) return 1.0f;
            return minD / std::min(d, std::max(maxD, minD));
        case AudioRolloffMode::Linear:
            if (d <= minD) return 1.0f;
            // With equal minimum and maximum, one of these two returns is taken, so the division
            // below never sees zero.
            if (d >= maxD) return 0.0f;
            return (maxD - d) / (maxD - minD);
        case AudioRolloffMode::Custom:
            if (d > maxD || maxD <= 0.0f) return 0.0f;
            return Mathf::Clamp01(curve.Evaluate(d / maxD));
    }
    return 1.0f;
}

Placement Place(Vector3 offset, float spatialBlend, float panStereo, float rolloffGain) {
    const float blend = Mathf::Clamp01(spatialBlend);
    const float panAngle = Mathf::Clamp(panStereo, -1.0f, 1.0f) * 90.0f * Mathf::Deg2Rad;
    const Vector3 flat{std::sin(panAngle), 0.0f, std::cos(panAngle)};
    Vector3 spatial = offset.normalized();
    if (spatial == Vector3::zero()) spatial = Vector3::forward();  // at the ears: centred

    Vector3 dir = Vector3::Lerp(flat, spatial, blend).normalized();
    if (dir == Vector3::zero()) dir = blend >= 0.5f ? spatial : flat;  // the two point apart

    Placement p;
    p.attenuation = Mathf::Lerp(1.0f, Mathf::Clamp01(rolloffGain), blend);
    p.pan = Mathf::Clamp(dir.x, -1.0f, 1.0f);
    p.alPosition = {dir.x, dir.y, -dir.z};
    return p;
}

}  // namespace engine::audio
