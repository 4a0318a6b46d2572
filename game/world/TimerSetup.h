#pragma once
// Adds the map's running clock: the object "Timer" with its Timer, showing the time in a
// text at the top of the in-game canvas (ctx.canvas; without a canvas the clock runs unseen).
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpTimer(MapSceneContext& ctx);

}  // namespace game
