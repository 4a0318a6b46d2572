/*
 * Turns the "Speed" parameter into a sine swing of the two legs, in opposite directions.
 */
#include "game/multiplayer/AvatarAnimator.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

float AvatarAnimator::GetFloat(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0.0f : it->second;
}

void AvatarAnimator::Update() {
    const float speed = GetFloat("Speed");
    // Wrapped at a full turn so phase stays small and precise; at speed 0.5 it gains 4 radians a
    // second and the legs peak at 15 degrees.
    phase = std::fmod(phase + swingRate * speed * world().time().deltaTime(), 6.2831853f);
    const float angle = std::sin(phase) * swingDegrees * speed;
    if (engine::Transform* l = leftLeg.get()) l->SetLocalRotation(engine::Quaternion::Euler(angle, 0, 0));
    if (engine::Transform* r = rightLeg.get()) r->SetLocalRotation(engine::Quaternion::Euler(-angle, 0, 0));
}

}  // namespace game
