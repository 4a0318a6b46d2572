#pragma once
// The front end of a map scene: the in-game menu (its button, the settings panel with the
// settings screen, the hide-interface switch, restart, return to the menu), the canvas
// control and scene restarts on "Settings", the interstitial advert the player controller
// shows after a death, the log console and the frame counter. Runs after every other set-up
// step: it links what they made.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpInGameMenu(MapSceneContext& ctx);

}  // namespace game
