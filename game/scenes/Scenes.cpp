#include "game/scenes/Scenes.h"

#include "game/scenes/MapScene.h"

namespace game {

void RegisterScenes(engine::World& world) {
    // Until the menu exists the game starts on an empty scene.
    world.scenes().RegisterScene("Empty", [](engine::World&) {});
    for (const std::string& name : MapSceneNames())
        world.scenes().RegisterScene(name, [name](engine::World& w) { BuildMapScene(w, name); });
}

std::string FirstSceneName() { return "Empty"; }

}  // namespace game
