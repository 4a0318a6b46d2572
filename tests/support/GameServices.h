#pragma once
// A headless World set up as the game binary sets up its own: the shipped content, a display,
// input, sound, the UI and its event system, and every scene of the game registered.
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Content.h"
#include "game/scenes/Scenes.h"

namespace nbtest {

inline void StartGameServices(engine::World& world) {
    game::SetContentRoot(world, NB_CONTENT_DIR);
    world.Service<engine::Display>().Open(engine::DisplayOptions{});
    world.Service<engine::Input>();
    world.Service<engine::AudioSystem>();
    world.Service<engine::UiSystem>();
    world.Service<engine::EventSystem>();
    game::RegisterScenes(world);
}

}  // namespace nbtest
