#pragma once
// Spins its object about its own position around a world-space axis, `speed` degrees per
// second. A zero axis leaves it still.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ObjectRotation : public engine::Component {
public:
    NB_TYPENAME(ObjectRotation)

    float speed = 1.0f;
    engine::Vector3 axis{};

    void Update() override;
};

}  // namespace game
