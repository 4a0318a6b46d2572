/*
 * Byte-vector scaling and a point-in-collider test, both without state.
 */
#include "game/world/SharedAssetsTools.h"

#include "engine/physics/Collider.h"

namespace game::SharedAssetsTools {

Vector3Byte Vector3Byte::Scale(Vector3Byte a, Vector3Byte b) {
    // The bytes are multiplied as int before the cut: 20 * 13 = 260 becomes 4.
    auto mul = [](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>((p * q) & 0xFF); };
    return {mul(a.x, b.x), mul(a.y, b.y), mul(a.z, b.z)};
}

bool Tools::IsPointInCollider(engine::Vector3 _point, const engine::Collider& _col) {
    return (_col.ClosestPoint(_point) - _point).sqrMagnitude() < 1e-10f;
}

}  // namespace game::SharedAssetsTools
