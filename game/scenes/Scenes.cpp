#include "game/scenes/Scenes.h"

namespace game {

void RegisterScenes(engine::World& world) {
    // Until the menu exists the game starts on an empty scene.
    world.scenes().RegisterScene("Empty", [](engine::World&) {});
}

std::string FirstSceneName() {
    return "Empty";
}

}  // namespace game
