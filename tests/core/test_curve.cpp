#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluateAtBetweenAndOutsideKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time, expected;
    };
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    // Flat tangents: smoothstep between the keys.
    const AnimationCurve flat{Keyframe{0, 0}, Keyframe{1, 1}};
    // Tangents are slopes per unit of time, scaled by the interval (2 here).
    const AnimationCurve hill{Keyframe{0, 0, 0, 1}, Keyframe{2, 0, -1, 0}};
    const AnimationCurve three{Keyframe{0, 0}, Keyframe{1, 4}, Keyframe{3, 2}};
    const Case cases[] = {
        {"linear at first key", linear, 0, 0},
        {"linear between", linear, 1, 5},
        {"linear at last key", linear, 2, 10},
        {"linear before", linear, -1, 0},
        {"linear after", linear, 3, 10},
        {"flat middle", flat, 0.5f, 0.5f},
        {"flat quarter", flat, 0.25f, 0.15625f},
        {"hill top", hill, 1, 0.5f},
        {"three: at the middle key", three, 1, 4},
        {"three: second interval", three, 2, 3},
        {"three: after", three, 10, 2},
        {"one key", AnimationCurve{Keyframe{5, 7}}, -100, 7},
        {"one key after", AnimationCurve{Keyframe{5, 7}}, 100, 7},
        {"no key", AnimationCurve{}, 1, 0},
        {"NaN time", linear, NAN, 0},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.4f, 3},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 2, 4, 6), 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
    // Ease in-out starts and stops flat.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);
    EXPECT_GT(ease.Evaluate(0.99f), 0.999f);
}

TEST(AnimationCurve, KeysStaySortedByTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // a key at that time exists
    EXPECT_EQ(c.AddKey(NAN, 1), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 10);
    EXPECT_EQ(c.keys().back().time, 2);

    // Moving the first key past the others re-sorts it.
    EXPECT_EQ(c.MoveKey(0, Keyframe{5, 50}), 2);
    EXPECT_EQ(c[0].time, 1);
    EXPECT_EQ(c[2].value, 50);
    // Moving onto another key's time keeps the old time.
    EXPECT_EQ(c.MoveKey(0, Keyframe{2, 11}), 0);
    EXPECT_EQ(c[0].time, 1);
    EXPECT_EQ(c[0].value, 11);
    EXPECT_EQ(c.MoveKey(7, Keyframe{}), -1);
    c.RemoveKey(1);
    EXPECT_EQ(c.length(), 2);

    AnimationCurve unsorted({Keyframe{3, 3}, Keyframe{1, 1}, Keyframe{1, 2}, Keyframe{NAN, 0}});
    ASSERT_EQ(unsorted.length(), 2);
    EXPECT_EQ(unsorted[0].value, 1);  // the first of the keys at one time
}
