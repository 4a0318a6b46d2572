/*
 * Start settles the scene name and schedules DelayLoad, which runs LoadScene as a coroutine.
 * Update shares asyncOperation with it and does nothing until the load has begun.
 */
#include "game/frontend/SceneLoader.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendKeys.h"

namespace game {

void SceneLoader::Start() {
    if (sceneName.empty()) sceneName = world().prefs().GetString(FrontendKeys::Scene);
    // The check covers a name set in the scene as well as one from the preference.
    if (!mapScenes.empty() && std::find(mapScenes.begin(), mapScenes.end(), sceneName) == mapScenes.end()) {
        world().log().Warning("Loading: \"" + sceneName + "\" is no map of this game; loading " +
                              mapScenes.front() + " instead");
        sceneName = mapScenes.front();
    }
    Invoke("DelayLoad", delay);
}

void SceneLoader::DelayLoad() {
    StartCoroutine(LoadScene());
}

engine::Routine SceneLoader::LoadScene() {
    asyncOperation = world().scenes().LoadSceneAsync(sceneName);
    if (!asyncOperation) co_return;
    while (!asyncOperation->isDone()) co_await engine::NextFrame{};
}

void SceneLoader::Update() {
    if (!asyncOperation) return;
    const float progress = asyncOperation->progress();
    if (loadingImage) loadingImage->anchorMax = {progress, loadingImage->anchorMax.y};
    // Adding 0.5 before the cast rounds to the nearest per cent: 0.456 gives 46.1 and shows 46%.
    if (progressText) progressText->text = std::to_string(static_cast<int>(progress * 100.0f + 0.5f)) + "%";
}

}  // namespace game
