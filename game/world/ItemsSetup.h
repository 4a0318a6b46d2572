#pragma once
// Adds the map's pick-ups: the coin controller "Coins" (marks from "CoinMarks"), the key
// controller "Keys" under the escape-mode object (marks from "KeyMarks", doors from
// "ExitDoors"), the medkit controller "Medkits" ("MedkitMarks"), their item templates (each
// with a first child whose MeshRenderer takes the highlight), the pick-up sounds in the
// player's sound bank, and on the in-game canvas the counters, the "go to the exit" notice
// and the win panel. Also the click sound that outlives scene loads ("Click sound").
//
// Needs from earlier steps: "Player" (its transform, Player and PlayerSounds), "Settings"
// (SetUpWorldSettings: the controllers and the counter panel are linked to it) and the
// in-game canvas; the nextbots controller and the timer are reached when a win comes.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpItems(MapSceneContext& ctx);

}  // namespace game
