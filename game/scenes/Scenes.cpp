/*
 * Ties scene names to their builder functions, with the menu scene as the one the game starts in.
 */
#include "game/scenes/Scenes.h"

#include "game/scenes/MapScene.h"
#include "game/scenes/MenuScene.h"

namespace game {

void RegisterScenes(engine::World& world) {
    world.scenes().RegisterScene(MenuSceneName, BuildMenuScene);
    world.scenes().RegisterScene(LoadingSceneName, BuildLoadingScene);
    RegisterMapScenes(world);
}

std::string FirstSceneName() {
    return MenuSceneName;
}

}  // namespace game
