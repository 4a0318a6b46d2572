#pragma once
// Adds the world settings of a map scene: the object "Settings" with its WorldSettingsManager,
// the fog skybox of the hardest difficulty (its "_Tint" is the fog colour), the sky, and the
// objects the game modes switch: "Obstacles" (coins and escape), "Box links" (survival) and
// "Escape mode" (where the items step puts the key controller and the exit signs).
//
// Runs after the player's step (the settings reach the Player by name when they start) and
// before SetUpItems, which links its controllers and counter text to the settings.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpWorldSettings(MapSceneContext& ctx);

}  // namespace game
