#pragma once
// A camera to look around a map when no player is in it: drag the right half of the
// screen to turn, hold the left half (or W/A/S/D) to move.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class FreeLookCamera : public engine::Component {
public:
    NB_TYPENAME(FreeLookCamera)
    float moveSpeed = 6.0f;
    float turnDegreesPerPixel = 0.2f;

    void Update() override;

private:
    float yaw = 0, pitch = 0;
    bool initialised = false;
};

}  // namespace game
