/*
 * Start takes the mount's scene placement as the base, Shake sets only a target and a flag, and
 * each Update moves the offset at constant speed toward that target, which changes sign at every
 * turn until the swing dies out.
 */
#include "game/player/PlayerCameraTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void PlayerCameraTransform::Start() {
    localPosition = transform().localPosition();
}

void PlayerCameraTransform::Update() {
    Step(world().time().deltaTime());
}

void PlayerCameraTransform::Shake(engine::Vector3 force) {
    shakeVelocity = force;
    lockY = true;
}

void PlayerCameraTransform::Step(float f) {
    bool* locks[3] = {&lockX, &lockY, &lockZ};
    const float S = shakeSize;
    const float V = shakeSpeed;
    for (int axis = 0; axis < 3; ++axis) {
        // With T 0.1, S 0.01 and L true, the first pass raises T to 0.11; once O passes 0.10, T
        // becomes -0.10, and when O drops below -0.09 it becomes 0.09.
        float& T = shakeVelocity[axis];
        float& O = _shakeVelocity[axis];
        bool& L = *locks[axis];
        // Head for the turning point; each turn moves the next one S closer to 0.
        if (O < T + S) {
            O += f * V;
            if (L) {
                T = std::fabs(T + S);
                L = false;
            }
        }
        if (O > T - S) {
            O -= f * V;
            if (!L) {
                T = -std::fabs(T - S);
                L = true;
            }
        }
    }
    transform().SetLocalPosition(localPosition + _shakeVelocity);
    transform().SetLocalRotation(engine::Quaternion::Euler(rotX, 0.0f, RotZ));
}

}  // namespace game
