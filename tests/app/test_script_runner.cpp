/*
 * Runs scripts against a real world and checks when each command acts and what it leaves behind.
 * ScriptRun parses the source, records touches and clicks through the hooks, and alternates
 * BeforeFrame with a world frame until the runner is done. Each touch is stamped with the frames
 * completed so far, so the tests can compare exact timing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/ScriptRunner.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

// The frame is the count of frames finished before the touch, so a touch sent ahead of the first
// frame has 0.
struct TouchRecord {
    int frame;
    int finger;
    engine::ScriptTouchPhase phase;
    engine::Vector2 at;
};

struct ScriptRun {
    engine::World world{nbtest::QuietOptions()};
    std::vector<TouchRecord> touches;
    std::vector<std::string> clicks;
    std::ostringstream out;
    int frames = 0;

    // Returns the runner's exit code. The records are not cleared between calls, so a test that
    // needs a fresh count uses a new ScriptRun.
    int Play(const std::string& source) {
        engine::WorldScope scope(world);
        auto parsed = engine::ParseScript(source);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        engine::ScriptHooks hooks;
        hooks.touch = [this](int finger, engine::ScriptTouchPhase phase, engine::Vector2 at) {
            touches.push_back({frames, finger, phase, at});
        };
        hooks.click = [this](const std::string& path) {
            clicks.push_back(path);
            // Tells the runner that the click found its target, whatever the path.
            return true;
        };
        engine::ScriptRunner runner(world, parsed.commands, hooks, out);
        // The limit ends a script that would otherwise wait forever, so a fault shows as a failed
        // check and not as a hang.
        while (runner.BeforeFrame() && frames < 10000) {
            world.Frame(0.02f);
            ++frames;
        }
        return runner.exitCode();
    }
};

using P = engine::ScriptTouchPhase;

}  // namespace

TEST(ScriptRunner, WaitsFramesStepsAndSeconds) {
    ScriptRun r;
    EXPECT_EQ(r.Play("frames 3\nsteps 5\nseconds 0.5\n"), 0);
    // Half a second at 0.02 a frame is 25 frames. Each frame here makes one fixed step, so the
    // step count is the same 33.
    EXPECT_EQ(r.frames, 3 + 5 + 25);
    EXPECT_EQ(r.world.time().fixedStepCount, 33);
}

TEST(ScriptRunner, PressHoldsTheFingerForItsFramesThenLifts) {
    ScriptRun r;
    r.Play("press 0.25 0.75 3 2\nclick A/B\n");
    // Three held frames give one Began and two Stationary touches; the lift is a fourth touch, on
    // frame 3.
    ASSERT_EQ(r.touches.size(), 4u);
    const P phases[] = {P::Began, P::Stationary, P::Stationary, P::Ended};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.touches[i].frame, i);
        EXPECT_EQ(r.touches[i].finger, 2);
        EXPECT_EQ(r.touches[i].phase, phases[i]);
        EXPECT_FLOAT_EQ(r.touches[i].at.x, 0.25f);
    }
    // The click comes after the finger lifted.
    ASSERT_EQ(r.clicks.size(), 1u);
    // The lift takes a frame of its own, and the click after it adds none.
    EXPECT_EQ(r.frames, 4);
}

TEST(ScriptRunner, BackgroundDragOverlapsTheNextGesture) {
    ScriptRun r;
    r.Play("drag 0 0 1 1 4 0 &\ndrag 1 0 0 0 2 1\n");
    // Both fingers begin on the first frame; the drag of finger 0 moves linearly.
    std::vector<TouchRecord> f0, f1;
    for (auto& t : r.touches) (t.finger == 0 ? f0 : f1).push_back(t);
    // A drag over 4 frames reports 5 points, both ends included, and the one over 2 frames reports
    // 3.
    ASSERT_EQ(f0.size(), 5u);
    ASSERT_EQ(f1.size(), 3u);
    EXPECT_EQ(f0[0].frame, 0);
    EXPECT_EQ(f1[0].frame, 0);
    EXPECT_EQ(f0[2].phase, P::Moved);
    // The third point is 2 of 4 frames along the way from 0 to 1, hence 0.5.
    EXPECT_FLOAT_EQ(f0[2].at.x, 0.5f);
    EXPECT_EQ(f0[4].phase, P::Ended);
    EXPECT_FLOAT_EQ(f0[4].at.y, 1.0f);
    EXPECT_EQ(f1[2].phase, P::Ended);
    // The longer background drag decides the length, although the foreground one is done earlier.
    EXPECT_EQ(r.frames, 5);
}

TEST(ScriptRunner, ExpectFailsTheRunAndStopsIt) {
    ScriptRun r;
    // Logged before the script starts, so expect has to look at earlier lines as well.
    r.world.log().Info("Player died");
    EXPECT_EQ(r.Play("expect Player died\nframes 2\n"), 0);
    ScriptRun s;
    EXPECT_EQ(s.Play("expect never logged\nframes 50\n"), 1);
    // The failed expect ends the run before the 50 frames that follow it.
    EXPECT_EQ(s.frames, 0);
}

TEST(ScriptRunner, PrintsObjectsAndTheTree) {
    ScriptRun r;
    {
        engine::WorldScope scope(r.world);
        auto* canvas = r.world.CreateGameObject("Canvas");
        auto* menu = r.world.CreateGameObject("Menu", &canvas->transform());
        // An inactive object must still be found by print and listed by tree.
        menu->SetActive(false);
        auto* body = r.world.CreateGameObject("Body");
        body->transform().SetPosition({1.5f, -2, 30});
        body->transform().SetEulerAngles({0, 90, 0});
    }
    r.Play("print Canvas/Menu\nprint Canvas/None\nprint Body\ntree\nquit\nframes 100\n");
    const std::string text = r.out.str();
    EXPECT_NE(text.find("PRINT Canvas/Menu active=0 pos=0.00,0.00,0.00 heading=0.0 text="), std::string::npos)
        << text;
    EXPECT_NE(text.find("PRINT Body active=1 pos=1.50,-2.00,30.00 heading=90.0 text="), std::string::npos)
        << text;
    EXPECT_NE(text.find("PRINT Canvas/None missing"), std::string::npos);
    EXPECT_NE(text.find("  Canvas\n    Menu (inactive)\n"), std::string::npos) << text;
    // Printing takes no frame, and quit ends the script before "frames 100" can run.
    EXPECT_EQ(r.frames, 0);
}
