#pragma once
// The services every game World runs on, started as the game binary starts them: the
// content folder, the display, input, sound and the UI (drawing and event routing). Scenes
// are registered by the caller, once whatever they need (rooms, adverts) is installed.
#include <string>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace game {

void StartGameServices(engine::World& world, const std::string& contentRoot,
                       const engine::DisplayOptions& display = {});

}  // namespace game
