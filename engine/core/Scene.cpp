#include "engine/core/Scene.h"

#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {

namespace {
// An asynchronous load spends this many frames before it may replace the scene.
constexpr int kAsyncLoadFrames = 4;
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!world) return out;
    for (GameObject* g : world->AllGameObjects())
        if (g->scene() == this && !g->transform().parent()) out.push_back(g);
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    builders[name] = std::move(builder);
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, b] : builders) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        world.log().Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    pendingLoad = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        world.log().Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->framesLeft = kAsyncLoadFrames;
    asyncLoads.emplace_back(name, op);
    return op;
}

void SceneManager::EndOfFrame() {
    bool replaced = false;
    if (!pendingLoad.empty()) {
        std::string name = std::move(pendingLoad);
        pendingLoad.clear();
        Activate(name);
        replaced = true;
    }
    // Asynchronous loads run one after the other.
    if (asyncLoads.empty()) return;
    auto entry = asyncLoads.front();
    AsyncOperation& op = *entry.second;
    if (op.framesLeft > 0) {
        --op.framesLeft;
        op.loadProgress = 0.9f * static_cast<float>(kAsyncLoadFrames - op.framesLeft) / kAsyncLoadFrames;
        return;
    }
    if (!op.allowSceneActivation || replaced) return;
    asyncLoads.erase(asyncLoads.begin());
    Activate(entry.first);
    op.loadProgress = 1.0f;
    op.done = true;
}

void SceneManager::Activate(const std::string& name) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        world.log().Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    Builder builder = it->second;  // copy: the builder may register scenes
    WorldScope scope(world);
    World::Impl::SafeRaise(world, world.onSceneUnloading, "onSceneUnloading");
    World::Impl::DestroyScene(world, *active);
    auto next = std::make_unique<Scene>();
    next->sceneName = name;
    next->world = &world;
    active = std::move(next);

    World::Impl& m = *world.impl;
    Scene* savedScene = m.buildingScene;
    m.buildingScene = active.get();
    World::Impl::BeginBuild(world);
    try {
        builder(world);
    } catch (...) {
        World::Impl::ReportException(world, "in the builder of scene " + name);
    }
    m.buildingScene = savedScene;
    World::Impl::EndBuild(world);
    active->loaded = true;
    World::Impl::SafeRaise(world, world.onSceneLoaded, "onSceneLoaded");
}

}  // namespace engine
