/*
 * Checks the seeded random generator by drawing many values from fixed seeds and testing bounds,
 * spread and repeatability. Integer ranges leave out the upper end, while float ranges may return
 * both ends and take them in either order. Each test builds its own generators, so no test depends
 * on the draws of another.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>

#include "engine/core/Random.h"

using engine::Random;
using engine::Vector2;
using engine::Vector3;

TEST(Random, IntRangeBounds) {
    struct Case {
        int a, b, lo, hi;  // results must lie in [lo, hi]
        bool everyValue;   // small spans: every value turns up
    };
    const Case cases[] = {
        {0, 10, 0, 9, true},
        {-5, 5, -5, 4, true},
        {-3, -1, -3, -2, true},
        {5, 5, 5, 5, true},     // empty range: a
        {10, 0, 10, 10, true},  // reversed: a
        {0, 1, 0, 0, true},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1, true},
        {INT_MAX - 3, INT_MAX, INT_MAX - 3, INT_MAX - 1, true},
        {INT_MAX, INT_MIN, INT_MAX, INT_MAX, true},
        {-1000000000, 2000000000, -1000000000, 1999999999, false},
    };
    Random rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        std::set<int> seen;
        bool negative = false, positive = false;
        // The small spans hold at most ten values, so 4000 draws make a missed one practically
        // impossible.
        for (int i = 0; i < 4000; ++i) {
            int v = rng.Range(c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
            negative |= v < 0;
            positive |= v > 0;
        }
        if (c.everyValue) {
            // Both limits are inclusive, hence the + 1: Range(-5, 5) must give 4 - (-5) + 1 = 10
            // distinct values.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.hi) - c.lo + 1));
        }
        // Wide spans reach both signs (no overflow folding everything to one side).
        if (c.lo < -100 && c.hi > 100) {
            EXPECT_TRUE(negative && positive);
        }
    }
}

TEST(Random, FloatRangeBounds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {
        {0, 1}, {-2, 3}, {3, -2}, {5, 5}, {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f}, {-1e6f, -1e6f + 0.5f},
    };
    Random rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        float min = INFINITY, max = -INFINITY;
        for (int i = 0; i < 4000; ++i) {
            float v = rng.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            min = std::fmin(min, v);
            max = std::fmax(max, v);
        }
        // Spread over the span, not stuck at one end.
        if (lo < hi) {
            // For the span -2 to 3 the smallest draw must be at most -1.75 and the largest at
            // least 2.75. Near -1e6 floats lie 0.0625 apart, so the 0.025 margin rounds away and
            // both ends must actually be drawn.
            EXPECT_LE(min, lo + (hi - lo) * 0.05f);
            EXPECT_GE(max, hi - (hi - lo) * 0.05f);
        }
    }
    for (int i = 0; i < 4000; ++i) {
        float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        // One equal pair may be chance, so a single difference in 100 draws is enough; c draws on
        // each pass and stays in step with a.
        differs |= x != c.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);
    a.InitState(5);
    b.InitState(5);
    EXPECT_EQ(a.value(), b.value());
    Random zero(0);  // a zero seed still produces numbers
    // A generator stuck in one state would give two equal draws here.
    EXPECT_NE(zero.Range(0, 1 << 30), zero.Range(0, 1 << 30));
}

TEST(Random, UnitShapes) {
    Random rng(3);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        Vector3 in = rng.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        Vector3 on = rng.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sum += on;
        Vector2 c = rng.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
    }
    // Directions cover the sphere evenly: their mean stays near the centre.
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}
