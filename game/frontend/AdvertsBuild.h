#pragma once
// Puts the game's adverts into the scene being built: the object "Ads" with the service's
// initialiser and, with `banner`, the banner at the bottom of the screen (the main menu's
// choice: in a map the banner would cover the player's controls). Returns "Ads".
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

engine::GameObject* BuildAdverts(engine::World& world, bool banner);

}  // namespace game
