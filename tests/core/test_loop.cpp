/*
 * Drives a World through whole frames and checks its clock, the order of calls in a frame and how
 * it copes with bad input. The scaled frame length feeds physics steps of 0.02 s that run before
 * Update, so a frame can hold none, one or several steps. A Probe writes its hooks to a Trace, and
 * event subscribers write to the same Trace, which puts both in one ordered list.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using testing::Probe;
using testing::Trace;

TEST(Loop, PhysicsStepsFollowScaledTime) {
    // The expected steps are the total scaled time divided by 0.02 s: 100 frames of 0.01 s make 1
    // s, so 50 steps. In the capped case three frames of 333333 us make 999999 us, which holds 49
    // whole steps and leaves 19999 us over.
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        int frames;
        long long steps;
    };
    for (const Case& c :
         {Case{"one step a frame, long run", 0.02f, 1.0f, 5000, 5000},
          Case{"half-length frames", 0.01f, 1.0f, 100, 50}, Case{"time scale 0.5", 0.02f, 0.5f, 100, 50},
          Case{"time scale 0 stops physics", 0.02f, 0.0f, 50, 0},
          Case{"odd frame length", 1.0f / 60.0f, 1.0f, 600, 500},
          Case{"long frames capped at 1/3 s (333333 us each)", 0.5f, 1.0f, 3, 49}}) {
        World world(nbtest::QuietOptions());
        world.time().timeScale = c.timeScale;
        world.RunFrames(c.frames, c.dt);
        EXPECT_EQ(world.time().fixedStepCount, c.steps) << c.name;
        EXPECT_EQ(world.time().frameCount, c.frames) << c.name;
    }
}

TEST(Loop, TimesAndDeltaTimeOfTheCurrentCall) {
    Trace trace;
    World world(nbtest::QuietOptions());
    world.time().timeScale = 0.5f;
    Probe* p = world.CreateGameObject("P")->AddComponent<Probe>(trace, "p");
    float fixedDelta = -1, frameDelta = -1;
    p->onHook = [&](const std::string& hook) {
        if (hook == "FixedUpdate") fixedDelta = world.time().deltaTime();
        if (hook == "Update") frameDelta = world.time().deltaTime();
    };
    world.RunFrames(100, 0.02f);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(frameDelta, 0.01f);
    EXPECT_NEAR(world.time().time, 1.0f, 1e-5f);
    EXPECT_NEAR(world.time().unscaledTime, 2.0f, 1e-5f);
    EXPECT_NEAR(world.time().fixedTime, 1.0f, 1e-5f);
    EXPECT_FALSE(world.time().inFixedStep);
    // RunSeconds counts unscaled time: one second is 50 frames of 0.02 s, taking the count from
    // 100 to 150, although scaled time moves on by only half a second.
    world.RunSeconds(1.0f);
    EXPECT_EQ(world.time().frameCount, 150);
}

TEST(Loop, HooksAndEventsRunInFrameOrder) {
    Trace trace;
    World world(nbtest::QuietOptions());
    world.CreateGameObject("P")->AddComponent<Probe>(trace, "p");
    auto sub1 = world.onPhysicsStep.Subscribe([&] { trace.Add("physics"); });
    auto sub2 = world.onBeforeUpdate.Subscribe([&] { trace.Add("input"); });
    auto sub3 = world.onLateFrame.Subscribe([&] { trace.Add("render"); });
    auto sub4 = world.onQuit.Subscribe([&] { trace.Add("quit"); });
    world.RunFrames(1);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "physics",
                                        "input", "p.Update", "p.LateUpdate", "render"}));
    trace.Clear();
    world.Quit();
    // Two further frames after Quit must still give a single quit event.
    world.RunFrames(2);
    EXPECT_EQ(trace.With("quit").size(), 1u);
    EXPECT_TRUE(world.IsQuitting());
}

TEST(Loop, BadFrameLengthsAndThrowingHandlersDoNotBreakTheLoop) {
    World world(nbtest::QuietOptions());
    auto sub5 = world.onBeforeUpdate.Subscribe([] { throw std::runtime_error("input broke"); });
    world.Frame(-1.0f);
    // Negative and NaN lengths count as zero. A NaN added to the clock would stay in it for good,
    // and the exact comparison with 0 below would then fail.
    world.Frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.time().fixedStepCount, 0);
    EXPECT_EQ(world.time().unscaledTime, 0.0f);
    EXPECT_TRUE(world.log().Contains("Exception: input broke"));
    world.RunFrames(2);
    EXPECT_EQ(world.time().fixedStepCount, 2);
}

}  // namespace
}  // namespace engine
