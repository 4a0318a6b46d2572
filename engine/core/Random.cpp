#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    // SplitMix64 spreads the seed over both words and never yields the all-zero state
    // that xorshift cannot leave.
    std::uint64_t x = seed;
    s[0] = SplitMix64(x);
    s[1] = SplitMix64(x);
    if (s[0] == 0 && s[1] == 0) s[1] = 1;
}

// xorshift128+; the high half of the sum is the better-mixed one.
std::uint32_t Random::NextU32() {
    std::uint64_t a = s[0];
    const std::uint64_t b = s[1];
    s[0] = b;
    a ^= a << 23;
    s[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return static_cast<std::uint32_t>((s[1] + b) >> 32);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The span fits in 32 bits even for INT_MIN..INT_MAX; reject the top sliver so that
    // every value is equally likely.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    std::uint32_t r;
    do r = NextU32();
    while (r > limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

float Random::value() {
    return static_cast<float>(static_cast<double>(NextU32()) / static_cast<double>(UINT32_MAX));
}

float Random::Range(float a, float b) {
    double t = static_cast<double>(NextU32()) / static_cast<double>(UINT32_MAX);
    // In double so that spans near the float limits neither overflow nor step outside.
    double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    float lo = std::fmin(a, b), hi = std::fmax(a, b);
    float f = static_cast<float>(v);
    return f < lo ? lo : (f > hi ? hi : f);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float m2 = p.sqrMagnitude();
        // Far from the centre so that normalising stays accurate.
        if (m2 <= 1.0f && m2 > 1e-4f) return p / std::sqrt(m2);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
