#include <gtest/gtest.h>

#include "engine/audio/AudioSpatial.h"

using engine::AnimationCurve;
using engine::AudioRolloffMode;
using engine::Vector3;
using engine::audio::Place;
using engine::audio::RolloffGain;

TEST(AudioRolloff, ModesOverDistance) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 1, 1, 0.5f);  // 1 at the ears, 0.5 at max
    struct Case {
        AudioRolloffMode mode;
        float distance, expected;
    };
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0f},  // inside minDistance
        {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},  // min 2 / 4
        {AudioRolloffMode::Logarithmic, 400, 0.02f},  // held at min / max beyond max
        {AudioRolloffMode::Linear, 2.0f, 1.0f},       //
        {AudioRolloffMode::Linear, 51.0f, 0.5f},      // halfway from 2 to 100
        {AudioRolloffMode::Linear, 100.0f, 0.0f},     //
        {AudioRolloffMode::Linear, 150.0f, 0.0f},     // beyond max: silent
        {AudioRolloffMode::Custom, 0.0f, 1.0f},       //
        {AudioRolloffMode::Custom, 50.0f, 0.75f},     // the curve at 0.5
        {AudioRolloffMode::Custom, 100.0f, 0.5f},     //
        {AudioRolloffMode::Custom, 100.5f, 0.0f},     // beyond max: silent whatever the curve
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RolloffGain(c.mode, curve, c.distance, 2.0f, 100.0f), c.expected, 1e-4f)
            << static_cast<int>(c.mode) << " at " << c.distance;
}

TEST(AudioPlacement, BlendsBetweenStereoPanAndDirection) {
    // Fully 3D: the direction alone pans; attenuation is the roll-off.
    auto right = Place({10, 0, 0}, 1.0f, 0.0f, 0.25f);
    EXPECT_NEAR(right.pan, 1.0f, 1e-5f);
    EXPECT_NEAR(right.attenuation, 0.25f, 1e-6f);
    EXPECT_NEAR(right.alPosition.x, 1.0f, 1e-5f);
    auto ahead = Place({0, 0, 3}, 1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(ahead.alPosition.z, -1.0f, 1e-5f);  // OpenAL looks down -z
    // 2D: distance and direction are ignored, panStereo places it.
    auto flat = Place({-10, 0, 0}, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(flat.pan, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(flat.attenuation, 1.0f);
    EXPECT_NEAR(Place({-10, 0, 0}, 0.0f, -1.0f, 0.0f).pan, -1.0f, 1e-5f);
    // Half and half.
    auto half = Place({10, 0, 0}, 0.5f, 0.0f, 0.0f);
    EXPECT_NEAR(half.attenuation, 0.5f, 1e-6f);
    EXPECT_GT(half.pan, 0.5f);
    EXPECT_LT(half.pan, 1.0f);
    // At the listener's position: centred, never NaN.
    auto here = Place({0, 0, 0}, 1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(here.pan, 0.0f, 1e-6f);
    // Behind, half blended: the two directions cancel; still a unit direction.
    auto behind = Place({0, 0, -5}, 0.5f, 0.0f, 1.0f);
    EXPECT_NEAR(Vector3(behind.alPosition.x, behind.alPosition.y, behind.alPosition.z).magnitude(), 1.0f,
                1e-5f);
}
