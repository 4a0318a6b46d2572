/*
 * Estimates how much of the screen height an object fills and picks the first detail level whose
 * threshold that height reaches.
 */
#include "engine/render/LODGroup.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float LODGroup::ScreenRelativeHeight(Vector3 cameraPosition, float fieldOfView, float lodBias) const {
    const Vector3 s = transform().lossyScale();
    const float largest = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    const float distance = Vector3::Distance(cameraPosition, transform().position());
    // The clamp keeps the tangent positive and finite. Size 2 at distance 10 with a 60 degree view
    // gives about 0.17.
    const float halfTan = std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    if (distance < 1e-4f) return Mathf::Infinity;
    return size * largest / (2.0f * distance * halfTan) * lodBias;
}

int LODGroup::SelectLevel(Vector3 cameraPosition, float fieldOfView, float lodBias) const {
    const float h = ScreenRelativeHeight(cameraPosition, fieldOfView, lodBias);
    // First match wins, so thresholds must fall along the list.
    for (int i = 0; i < lodCount(); ++i)
        if (h >= lods[static_cast<std::size_t>(i)].screenRelativeTransitionHeight) return i;
    return -1;
}

}  // namespace engine
