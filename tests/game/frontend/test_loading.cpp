// The loading scene: its delay, the bar following a load prepared off the main thread, the
// fallback for a stored scene name that names no map, and a map that fails going back to the
// menu with the reason.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/SceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> finished{false};
};

struct LoadingFixture : ::testing::Test {
    nbtest::QuietWorld q;
    World& world = q.world;
    Gate gate;
    game::SceneLoader* loader = nullptr;
    RectTransform* bar = nullptr;

    // One frame, with a moment of real time for the worker.
    void Frame() {
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void SetUp() override {
        world.scenes().SetWaitForPreparations(false);
        // "Target" is prepared on a worker that waits for the gate, reporting half way.
        world.scenes().RegisterPreparedScene("Target", [this](World&) -> SceneManager::Work {
            return [this](LoadProgress& progress) -> SceneManager::Builder {
                progress = 0.5f;
                while (!gate.open) std::this_thread::yield();
                gate.finished = true;
                return [](World& w) { w.CreateGameObject("Built"); };
            };
        });
        world.scenes().RegisterScene("Loading", [this](World& w) {
            GameObject* g = w.CreateGameObject("Loader");
            bar = g->AddComponent<RectTransform>();
            bar->anchorMax = {0, 1};
            loader = g->AddComponent<game::SceneLoader>();
            loader->loadingImage = bar;
            loader->mapScenes = {"Target"};
        });
    }
};

TEST_F(LoadingFixture, WaitsItsDelayThenFollowsTheLoadAndSwitchesOnTheMainThread) {
    world.prefs().SetString("SCENE", "Target");
    world.scenes().LoadScene("Loading");
    world.RunFrames(1);
    world.RunFrames(8);  // 0.16 s: still within the 0.2 s delay
    EXPECT_EQ(loader->asyncOperation, nullptr);
    world.RunFrames(3);
    ASSERT_NE(loader->asyncOperation, nullptr);
    // The worker waits at half way: the bar shows it and the scene stays.
    for (int i = 0; i < 5000 && bar->anchorMax.x < 0.4f; ++i) Frame();
    EXPECT_NEAR(bar->anchorMax.x, 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->anchorMax.y, 1.0f);
    EXPECT_EQ(world.scenes().activeScene().name(), "Loading");
    gate.open = true;
    for (int i = 0; i < 5000 && world.scenes().activeScene().name() != "Target"; ++i) Frame();
    EXPECT_EQ(world.scenes().activeScene().name(), "Target");
    EXPECT_NE(world.Find("Built"), nullptr);
}

TEST_F(LoadingFixture, AStoredNameThatIsNoMapFallsBackToTheFirstMap) {
    for (const char* stored : {"", "Nowhere", "Loading"}) {
        world.prefs().SetString("SCENE", stored);
        world.scenes().LoadScene("Loading");
        world.RunFrames(2);
        EXPECT_EQ(loader->sceneName, "Target") << stored;
    }
    gate.open = true;
}

TEST_F(LoadingFixture, ASceneNameSetInTheSceneIgnoresThePreference) {
    world.scenes().RegisterScene("Loading", [this](World& w) {
        loader = w.CreateGameObject("Loader")->AddComponent<game::SceneLoader>();
        loader->sceneName = "Target";
    });
    world.prefs().SetString("SCENE", "Elsewhere");
    world.scenes().LoadScene("Loading");
    world.RunFrames(2);
    EXPECT_EQ(loader->sceneName, "Target");
    gate.open = true;
}

}  // namespace
