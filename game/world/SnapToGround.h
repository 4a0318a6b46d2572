#pragma once
// Drops its object onto the ground below when it starts (the map's colliders only take part
// in ray casts once the scene is awake, so scene set-up cannot do it). Its own colliders are
// skipped; without ground within reach the object stays where it was put.
#include "engine/core/Component.h"

namespace game {

class SnapToGround : public engine::Component {
public:
    NB_TYPENAME(SnapToGround)

    float probeAbove = 2.0f;  // the ray starts this far above the object
    float reach = 10.0f;      // and looks this far down
    float height = 0.0f;      // the object's origin sits this far above the hit

    void Start() override;
};

}  // namespace game
