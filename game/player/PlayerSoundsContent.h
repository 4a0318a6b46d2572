#pragma once
// The player's shipped sound tables (content/sounds/, see content/CONTENT.md): one step set
// per ground tag of the maps ("Default" first, the fallback, then "Concrete", "Grass",
// "Wood", "Metal"), each with its own footsteps and the shared jump and landing sounds; and
// the named sounds ("Hurt" first, then the respawn and item sounds). Decoded once per World
// and shared by every map scene; a missing file is logged and left out.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/player/PlayerSounds.h"

namespace game {

struct PlayerSoundTables {
    std::vector<std::shared_ptr<StepSoundsAttributes>> steps;
    std::vector<std::shared_ptr<PlayerSoundsAttributes>> named;
    bool loaded = false;
};

// The ground tags with a step set of their own, in table order after "Default".
const std::vector<std::string>& StepSurfaceTags();

PlayerSoundTables& LoadPlayerSoundTables(engine::World& world);

}  // namespace game
