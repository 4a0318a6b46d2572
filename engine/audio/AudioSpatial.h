#pragma once
// The arithmetic of hearing a source: distance roll-off and the 2D/3D placement. Pure
// functions, shared by the real and headless backends.
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

namespace engine::audio {

// Gain of a fully 3D source at `distance` (see AudioSource.h for the three modes).
float RolloffGain(AudioRolloffMode mode, const AnimationCurve& curve, float distance, float minDistance,
                  float maxDistance);

struct Placement {
    float attenuation = 1.0f;  // Lerp(1, rolloff, spatialBlend)
    float pan = 0.0f;          // -1 left .. 1 right
    Vector3 alPosition{};      // listener-relative unit direction in OpenAL's frame (-z ahead)
};

// `offset` is the source's position in the listener's frame (x right, y up, z ahead).
Placement Place(Vector3 offset, float spatialBlend, float panStereo, float rolloffGain);

}  // namespace engine::audio
