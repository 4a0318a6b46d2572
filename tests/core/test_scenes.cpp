/*
 * Checks how a World swaps scenes, by comparing a shared trace of callbacks and component messages
 * with the exact expected order. The fixture registers two small scenes, whose builders write to
 * the same trace as the probes they create and the two scene events. A load request only takes
 * effect while frames run, so the tests request, call RunFrames and then look objects up by name.
 * Asynchronous loads, unregistered names and a builder that throws are covered as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using testing::Probe;
using testing::Trace;
using Lines = std::vector<std::string>;

// Fixture with scenes "A" and "B"; each builds a root "InA" or "InB" with a child that carries a
// Probe tracing under the scene's name.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B"})
            world.scenes().RegisterScene(name, [this, name](World& w) {
                GameObject* root = w.CreateGameObject(std::string("In") + name);
                w.CreateGameObject("Child", &root->transform())->AddComponent<Probe>(trace, name);
                trace.Add(std::string("built ") + name);
            });
        // The callback reads the active scene's name when it fires, so the trace shows that the
        // outgoing scene is still active during unloading and the new one by the loaded event.
        unloadingLink = world.onSceneUnloading.Subscribe(
            [this] { trace.Add("unloading " + world.scenes().activeScene().name()); });
        loadedLink = world.onSceneLoaded.Subscribe(
            [this] { trace.Add("loaded " + world.scenes().activeScene().name()); });
    }
    // Members are destroyed in reverse order: the connections go first, then the world, and the
    // trace last, so it outlives the probes that write to it.
    Trace trace;
    World world{nbtest::QuietOptions()};
    Connection unloadingLink, loadedLink;
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameKeepingDontDestroyOnLoad) {
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.CreateGameObject("KeeperChild", &keeper->transform());
    world.DontDestroyOnLoad(keeper);
    world.CreateGameObject("Loose");
    EXPECT_EQ(world.scenes().SceneNames(), (Lines{"A", "B"}));

    world.scenes().LoadScene("A");
    // The request alone builds nothing; the swap waits for the end of the next frame.
    EXPECT_EQ(world.Find("InA"), nullptr);
    world.RunFrames(1);
    // "built A" comes before "A.Awake" although the probe is added earlier, so waking is held back
    // until the builder returns. There is no "A.Start" yet, because the load comes after that
    // frame's updates.
    EXPECT_EQ(trace.lines, (Lines{"unloading Untitled", "built A", "A.Awake", "A.OnEnable", "loaded A"}));
    GameObject* inA = world.Find("InA");
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->scene(), &world.scenes().activeScene());
    EXPECT_EQ(world.Find("InA/Child")->scene(), &world.scenes().activeScene());
    EXPECT_EQ(world.scenes().activeScene().name(), "A");
    // Keeper is missing from the roots because it moved to the persistent scene, and its child
    // moved with it.
    EXPECT_EQ(world.scenes().activeScene().GetRootGameObjects(), (std::vector<GameObject*>{inA}));
    EXPECT_EQ(world.Find("Loose"), nullptr);

    trace.Clear();
    world.scenes().LoadScene("B");
    world.RunFrames(1);
    // The old scene gets its whole frame, Start included, before it is unloaded, and its probe is
    // disabled and destroyed before the new builder runs.
    EXPECT_EQ(trace.lines,
              (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "unloading A", "A.OnDisable",
                     "A.OnDestroy", "built B", "B.Awake", "B.OnEnable", "loaded B"}));
    EXPECT_EQ(world.Find("InA"), nullptr);
    EXPECT_NE(world.Find("InB"), nullptr);
    ASSERT_NE(world.Find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(keeper->scene(), &world.scenes().persistentScene());
    EXPECT_EQ(world.Find("KeeperChild")->scene(), &world.scenes().persistentScene());
}

TEST_F(Scenes, AsyncLoadReportsProgressThenReplacesTheScene) {
    std::shared_ptr<AsyncOperation> op = world.scenes().LoadSceneAsync("A");
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    // The limit of six frames ends the loop even if the load never finishes; five are expected.
    for (int i = 0; i < 6 && !op->isDone(); ++i) {
        EXPECT_EQ(world.Find("InA"), nullptr);
        world.RunFrames(1);
        progress.push_back(op->progress());
    }
    ASSERT_EQ(progress.size(), 5u);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    // Index 3 is the fourth frame: progress reaches 0.9 there, and the fifth frame activates the
    // scene and reports 1.
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(world.Find("InA"), nullptr);
}

TEST_F(Scenes, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    std::shared_ptr<AsyncOperation> op = world.scenes().LoadSceneAsync("B");
    // Must be cleared before the frames run: 20 frames are far more than the five an unhindered
    // load takes.
    op->allowSceneActivation = false;
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.Find("InB"), nullptr);
    op->allowSceneActivation = true;
    world.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(world.Find("InB"), nullptr);
}

TEST_F(Scenes, UnknownNameIsLoggedAndChangesNothing) {
    world.scenes().LoadScene("A");
    world.RunFrames(1);
    GameObject* inA = world.Find("InA");
    world.scenes().LoadScene("Nowhere");
    EXPECT_EQ(world.scenes().LoadSceneAsync("Nowhere"), nullptr);
    world.RunFrames(5);
    EXPECT_EQ(world.scenes().activeScene().name(), "A");
    // The same pointer shows that the scene was left alone, not rebuilt.
    EXPECT_EQ(world.Find("InA"), inA);
    // Counts whole log lines: one from LoadScene and one from LoadSceneAsync, which also returns
    // null.
    EXPECT_EQ(std::count(world.log().History().begin(), world.log().History().end(),
                         "Error: Scene 'Nowhere' couldn't be loaded because it has not been registered"),
              2);
}

TEST_F(Scenes, ThrowingBuilderIsLoggedAndWhatItBuiltStillWakes) {
    world.scenes().RegisterScene("Broken", [this](World& w) {
        w.CreateGameObject("Half")->AddComponent<Probe>(trace, "half");
        throw std::runtime_error("builder failed");
    });
    world.scenes().LoadScene("Broken");
    // The first frame ends with the load and the throw; the second lets the object built before
    // the throw reach Start, once.
    EXPECT_NO_THROW(world.RunFrames(2));
    EXPECT_TRUE(world.log().Contains("Exception: builder failed"));
    EXPECT_EQ(world.scenes().activeScene().name(), "Broken");
    EXPECT_EQ(trace.With("half.Start").size(), 1u);
}

}  // namespace
}  // namespace engine
