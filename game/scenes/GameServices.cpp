/*
 * Sets the content root before any service is requested, opens the display with the caller's
 * options, then requests input, audio, UI drawing and event routing in that order.
 */
#include "game/scenes/GameServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Content.h"

namespace game {

void StartGameServices(engine::World& world, const std::string& contentRoot,
                       const engine::DisplayOptions& display) {
    SetContentRoot(world, contentRoot);
    world.Service<engine::Display>().Open(display);
    world.Service<engine::Input>();
    world.Service<engine::AudioSystem>();
    world.Service<engine::UiSystem>();
    world.Service<engine::EventSystem>();
}

}  // namespace game
