#pragma once
// The avatar template: what the room builds for every user. A coloured body and head, two
// legs the animator swings, a capsule collider, a flashlight with its on and off clicks, a
// sound source for steps and a voice source with its low-pass filter, and the pose carrier.
#include "engine/core/World.h"

namespace game {

inline constexpr const char* kAvatarTemplateName = "Player Avatar";

engine::Prefab MakeAvatarTemplate(engine::World& world);

}  // namespace game
