/*
 * Keeps scene builders by name and swaps the active scene; a load request is only recorded when
 * made and takes effect in EndOfFrame. Three sources feed that step: one pending name, prepared
 * loads whose work runs on a worker thread, and loads that count down frames. Each ends in the
 * two-argument Activate, which tears down the old scene, builds the new one and raises the World's
 * events around it. One EndOfFrame replaces the scene at most once, and the pending name goes
 * first.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>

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

SceneManager::~SceneManager() {
    // A worker still preparing finishes before the manager goes (its future waits).
    for (PreparedLoad& p : preparedLoads)
        if (p.result.valid()) p.result.wait();
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    // A name registered earlier with a preparer must lose it, or LoadSceneAsync would still find
    // it there and pass over the new builder.
    preparers.erase(name);
    builders[name] = std::move(builder);
}

void SceneManager::RegisterPreparedScene(const std::string& name, Preparer preparer) {
    // The plain builder runs the preparation and the finish back to back, so LoadScene and
    // HasScene need no special case. An exception from the work surfaces in Activate's handler.
    builders[name] = [preparer](World& w) {
        LoadProgress progress{0.0f};
        Work work = preparer(w);
        Builder finish = work ? work(progress) : Builder();
        if (finish) finish(w);
    };
    preparers[name] = std::move(preparer);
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
    // There is one slot, so of several calls before EndOfFrame the last name wins.
    pendingLoad = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        world.log().Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    if (auto it = preparers.find(name); it != preparers.end()) {
        Work work = it->second(world);
        // Shared with the worker, which writes it while StepPrepared reads it.
        auto progress = std::make_shared<LoadProgress>(0.0f);
        PreparedLoad load{name, op, progress, {}};
        load.result = std::async(std::launch::async, [work = std::move(work), progress]() -> Builder {
            return work ? work(*progress) : Builder();
        });
        preparedLoads.push_back(std::move(load));
        return op;
    }
    op->framesLeft = kAsyncLoadFrames;
    asyncLoads.emplace_back(name, op);
    return op;
}

// Polls the oldest prepared load; true when it replaced the scene.
bool SceneManager::StepPrepared() {
    if (preparedLoads.empty()) return false;
    PreparedLoad& load = preparedLoads.front();
    AsyncOperation& op = *load.op;
    if (waitForPreparations.value_or(world.options().headless)) load.result.wait();
    const bool ready = load.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    const float p = std::clamp(load.progress->load(), 0.0f, 1.0f);
    // The preparation covers the first 0.9 of the progress: a worker at 0.5 shows as 0.45. The max
    // keeps the value from falling back.
    op.loadProgress = std::max(op.loadProgress, 0.9f * p);
    if (!ready) return false;
    op.loadProgress = 0.9f;
    if (!op.allowSceneActivation) return false;
    // Taken out of the queue before building, since a builder may start further loads and make the
    // vector reallocate. `done` also keeps `op` alive.
    PreparedLoad done = std::move(load);
    preparedLoads.erase(preparedLoads.begin());
    Builder finish;
    try {
        // get() rethrows what the worker threw. `finish` then stays empty, an empty scene is
        // activated and the operation still completes.
        finish = done.result.get();
    } catch (...) {
        World::Impl::ReportException(world, "while preparing scene " + done.name);
    }
    Activate(done.name, finish ? finish : Builder([](World&) {}));
    op.loadProgress = 1.0f;
    op.done = true;
    return true;
}

void SceneManager::EndOfFrame() {
    bool replaced = false;
    if (!pendingLoad.empty()) {
        // Emptied before Activate, so a LoadScene made by the builder is kept for the next
        // EndOfFrame.
        std::string name = std::move(pendingLoad);
        pendingLoad.clear();
        Activate(name);
        replaced = true;
    }
    if (!replaced && StepPrepared()) return;
    // Asynchronous loads run one after the other.
    if (asyncLoads.empty()) return;
    // A copy, so the operation outlives the erase below.
    auto entry = asyncLoads.front();
    AsyncOperation& op = *entry.second;
    if (op.framesLeft > 0) {
        --op.framesLeft;
        // Four calls give 0.225, 0.45, 0.675 and 0.9; the fifth is the first that may activate.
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
    Activate(name, builder);
}

void SceneManager::Activate(const std::string& name, const Builder& builder) {
    WorldScope scope(world);
    // Handlers still find the old scene active here.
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
    // Reached after a throwing builder too: the scene stays, with whatever was built up to then.
    m.buildingScene = savedScene;
    World::Impl::EndBuild(world);
    // Set after EndBuild, so isLoaded() is false during the build and true for onSceneLoaded
    // handlers.
    active->loaded = true;
    World::Impl::SafeRaise(world, world.onSceneLoaded, "onSceneLoaded");
}

}  // namespace engine
