#pragma once
// The component of "Loading Scene": after `delay` seconds it loads the map scene named by
// `sceneName` (or, when that is empty, by the preference "SCENE") asynchronously, and each
// frame stretches the bar `loadingImage` to the load's progress.
//
// Only the maps of `mapScenes` are loaded: an empty, unknown or edited "SCENE" falls back to
// the first of them with a Warning line, so the loading screen never waits on nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AsyncOperation;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SceneLoader : public engine::Component {
public:
    NB_TYPENAME(SceneLoader)
    NB_METHODS(SceneLoader, engine::Component, {"DelayLoad", &SceneLoader::DelayLoad})

    engine::Ref<engine::RectTransform> loadingImage;
    engine::Ref<engine::Text> progressText;  // the progress in per cent, when set
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    std::string sceneName;
    float delay = 0.2f;
    // The scenes "SCENE" may name, the first being the fallback; empty accepts any scene.
    std::vector<std::string> mapScenes;

    void Start() override;
    void Update() override;

    void DelayLoad();
    engine::Routine LoadScene();
};

}  // namespace game
