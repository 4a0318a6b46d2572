#pragma once
// Small records and a geometry test of the shared scene utilities.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game::SharedAssetsTools {

struct Vector2Byte {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
};

struct Vector3Byte {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;

    Vector3Byte() = default;
    Vector3Byte(std::uint8_t x_, std::uint8_t y_, std::uint8_t z_) : x(x_), y(y_), z(z_) {}
    // Component products, each kept modulo 256.
    static Vector3Byte Scale(Vector3Byte a, Vector3Byte b);
    bool operator==(const Vector3Byte&) const = default;
};

// A value that may change while the value it started from stays readable.
class DoubleInt {
public:
    explicit DoubleInt(int v) : value(v), _defaultvalue(v) {}
    int value;
    int defaultValue() const { return _defaultvalue; }

private:
    int _defaultvalue;
};

class Doublebool {
public:
    Doublebool(bool a_, bool b_) : a(a_), b(b_) {}

private:
    [[maybe_unused]] bool a;
    [[maybe_unused]] bool b;
};

struct Tools {
    // True when the point lies inside or on the collider (its closest point is the point).
    static bool IsPointInCollider(engine::Vector3 _point, const engine::Collider& _col);
};

}  // namespace game::SharedAssetsTools
