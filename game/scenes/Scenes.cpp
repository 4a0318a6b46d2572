#include "game/scenes/Scenes.h"

#include "game/scenes/MapScene.h"

namespace game {

void RegisterScenes(engine::World& world) {
    // Where a map that cannot be read sends the game, so it never loops on a broken map.
    world.scenes().RegisterScene("Empty", [](engine::World& w) { ShowMapLoadFailure(w); });
    for (const std::string& name : MapSceneNames())
        world.scenes().RegisterScene(name, [name](engine::World& w) { BuildMapScene(w, name); });
}

// Until the menu exists the game starts on the first map.
std::string FirstSceneName() {
    return MapSceneNames().front();
}

}  // namespace game
