#pragma once
// Head bob on the player's object: each physics step it moves the camera mount's base
// position up and down and sideways while the player walks, rolls the camera against the
// sideways input, and plays a footstep at the low turn of each bob cycle (not crouched).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Player;
class PlayerCameraTransform;
class PlayerSounds;

class PlayerHeadBob : public engine::Component {
public:
    NB_TYPENAME(PlayerHeadBob)

    engine::Ref<PlayerCameraTransform> headBob;
    float animationSpeedMultiplier = 1.0f;
    float startBobVertical = 0.0f;
    static constexpr float maxVerticalCornerBob = 0.04f;
    static constexpr float maxHorizontalCornerBob = 0.05f;
    static constexpr float bobHorizontalSpeed = 0.006f;
    static constexpr float bobSpeed = 0.006f;
    static constexpr float bobRotation = 2.0f;
    static constexpr float runAcceleration = 1.6f;
    static constexpr float crouchDeceleration = 0.66f;
    float playerCleanSpeed = 0.0f;
    float _bobUpSpeed = 0.0f;
    float moveX = 0.0f;
    float _bobSpeed = 0.0f;
    bool bobEnabled = true;
    bool bobUp = false;
    bool bobRight = false;
    engine::Ref<Player> scr_Player;
    engine::Ref<PlayerSounds> scr_PlayerSteps;

    void Start() override;
    void FixedUpdate() override;

private:
    void Footstep();
};

}  // namespace game
