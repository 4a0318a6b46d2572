#pragma once
// The World's seedable random generator: the same seed and calls give the same numbers.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0x2545F491u) { InitState(seed); }
    void InitState(std::uint32_t seed);

    // An int in [a, b); a when b <= a.
    int Range(int a, int b);
    // A float in [a, b] inclusive (either order).
    float Range(float a, float b);
    // A float in [0, 1] inclusive.
    float value();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();

private:
    std::uint32_t NextU32();
    std::uint64_t s[2] = {};
};

}  // namespace engine
