#pragma once
// The camera mount, a child of the player's body: every frame it sits at its base position
// plus a damped shake offset and turns by the pitch and a roll. The head bob moves the base
// position; crouching, standing and size changes reset it; nextbots' shakes set the target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlayerCameraTransform : public engine::Component {
public:
    NB_TYPENAME(PlayerCameraTransform)

    float rotX = 0.0f;                 // pitch, degrees (from PlayerCamera)
    float RotZ = 0.0f;                 // roll, degrees (from the head bob)
    engine::Vector3 localPosition{};   // base local position
    engine::Vector3 shakeVelocity{};   // shake target per axis
    engine::Vector3 _shakeVelocity{};  // current shake offset per axis
    float shakeSpeed = 0.1f;           // travel of the offset, units per second
    float shakeSize = 0.01f;           // each turning point lies this much closer to 0
    bool lockX = true;
    bool lockY = true;
    bool lockZ = true;

    void Start() override;
    void Update() override;

    void Shake(engine::Vector3 force);
    // One frame of `f` seconds of the shake and the placement (Update calls it).
    void Step(float f);
};

}  // namespace game
