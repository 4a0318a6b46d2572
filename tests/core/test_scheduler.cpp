/*
 * Checks in which frame the scheduler calls delayed methods and resumes coroutine routines. A test
 * builds a World, adds a component, starts an invoke or a routine on it and then steps time with
 * RunFrames. The expected numbers rest on frames of 0.02 s unscaled time, so 0.1 s at scale 1 is 5
 * frames. Invoked methods and routines report through recorded frame numbers, text lines, counters
 * or flags, which the test compares after stepping.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Records the frame number of each call, so a test can compare both how often and exactly when its
// methods were called. The two Stop methods cancel from inside a running call, where the scheduler
// is still busy with the entry being removed.
class Clock : public Component {
public:
    // Invoke, InvokeRepeating and CancelInvoke take these names as strings. A name without an
    // entry here, such as the "Nope" used below, cannot be called and leads to a logged warning.
    NB_METHODS(Clock, Component, {"Tick", &Clock::Tick}, {"StopAfterTwo", &Clock::StopAfterTwo},
               {"StopAll", &Clock::StopAll}, {"Throw", &Clock::Throw})
    NB_TYPENAME(Clock)

    std::vector<int> frames;  // frame of each call
    void Tick() { frames.push_back(world().time().frameCount); }
    void StopAfterTwo() {
        Tick();
        if (frames.size() == 2) CancelInvoke("StopAfterTwo");
    }
    void StopAll() {
        Tick();
        CancelInvoke();
    }
    void Throw() { throw std::runtime_error("thrown by an invoke"); }
};

struct InvokeCase {
    const char* name;
    float delay;
    float rate;  // < 0: Invoke, else InvokeRepeating
    float timeScale;
    int frames;
    std::vector<int> expected;
};

TEST(Invoke, TimingTable) {
    const std::vector<InvokeCase> cases = {
        {"once after 0.1 s", 0.1f, -1, 1.0f, 20, {5}},
        {"once at 0 s", 0.0f, -1, 1.0f, 5, {1}},
        {"repeating 0.1 then 0.2", 0.1f, 0.2f, 1.0f, 30, {5, 15, 25}},
        {"repeating every frame at rate 0", 0.0f, 0.0f, 1.0f, 4, {1, 2, 3, 4}},
        {"rate 0 after a delay", 0.05f, 0.0f, 1.0f, 5, {3, 4, 5}},
        {"scaled time: 0.1 s at scale 0.5", 0.1f, -1, 0.5f, 20, {10}},
        {"rate smaller than a frame catches up", 0.0f, 0.01f, 1.0f, 2, {1, 1, 1, 2, 2}},
        {"time scale 0 holds calls", 0.1f, -1, 0.0f, 30, {}},
    };
    for (const InvokeCase& c : cases) {
        // A fresh World for each case restarts the frame count, so the expected frames can be
        // absolute numbers.
        World world(nbtest::QuietOptions());
        world.time().timeScale = c.timeScale;
        Clock* clock = world.CreateGameObject("Clock")->AddComponent<Clock>();
        if (c.rate < 0)
            clock->Invoke("Tick", c.delay);
        else
            clock->InvokeRepeating("Tick", c.delay, c.rate);
        world.RunFrames(c.frames);
        EXPECT_EQ(clock->frames, c.expected) << c.name;
    }
}

// Covers cancelling by name and cancelling everything, both from inside a call and from outside.
// Frame numbers carry on across the three parts because they share one World: the second part
// starts after frame 10 and the third after frame 50.
TEST(Invoke, CancelFromInsideTheCallAndIsInvoking) {
    World world(nbtest::QuietOptions());
    Clock* clock = world.CreateGameObject("Clock")->AddComponent<Clock>();
    clock->InvokeRepeating("StopAfterTwo", 0.02f, 0.02f);
    EXPECT_TRUE(clock->IsInvoking());
    EXPECT_TRUE(clock->IsInvoking("StopAfterTwo"));
    EXPECT_FALSE(clock->IsInvoking("Tick"));
    world.RunFrames(10);
    EXPECT_EQ(clock->frames, (std::vector<int>{1, 2}));
    EXPECT_FALSE(clock->IsInvoking());

    Clock* other = world.CreateGameObject("Other")->AddComponent<Clock>();
    other->InvokeRepeating("StopAll", 0.0f, 0.0f);
    // Due 0.5 s after frame 10, in frame 35, well within the 40 frames run below. It never runs
    // because StopAll, called in frame 11, cancels every invoke of the component and not just its
    // own.
    other->Invoke("Tick", 0.5f);
    world.RunFrames(40);
    EXPECT_EQ(other->frames, (std::vector<int>{11}));

    // Without the cancel this would run 5 frames later and make the recorded count 2.
    other->Invoke("Tick", 0.1f);
    other->CancelInvoke("Tick");
    world.RunFrames(10);
    EXPECT_EQ(other->frames.size(), 1u);
}

TEST(Invoke, UnknownMethodWarnsAndThrowingMethodIsLogged) {
    World world(nbtest::QuietOptions());
    Clock* clock = world.CreateGameObject("Clock")->AddComponent<Clock>();
    clock->InvokeRepeating("Nope", 0.0f, 0.1f);
    clock->Invoke("Throw", 0.0f);
    EXPECT_NO_THROW(world.RunFrames(10));
    EXPECT_TRUE(world.log().Contains("Warning: Trying to Invoke method: Clock.Nope couldn't be called."));
    // The 10 frames cover 0.2 s, long enough for a 0.1 s repeat to come due more than once. A
    // count of exactly 1 shows that the bad name is reported once and not on each repeat.
    EXPECT_EQ(std::count(world.log().History().begin(), world.log().History().end(),
                         "Warning: Trying to Invoke method: Clock.Nope couldn't be called."),
              1);
    EXPECT_TRUE(world.log().Contains("Exception: thrown by an invoke"));
    EXPECT_FALSE(clock->IsInvoking());
}

TEST(Invoke, DestroyedTargetIsNotCalled) {
    World world(nbtest::QuietOptions());
    Clock* clock = world.CreateGameObject("Clock")->AddComponent<Clock>();
    clock->InvokeRepeating("Tick", 0.1f, 0.1f);
    // Destroyed before the first call is due at 0.1 s. The check reads the scheduler's pending
    // count, since the component must not be touched once its object is gone.
    world.Destroy(&clock->gameObject());
    world.RunFrames(20);
    EXPECT_EQ(world.scheduler().PendingInvokes(), 0u);
}

// ---- Routines ----

class Runner : public Component {
public:
    NB_TYPENAME(Runner)
};

// Placed as a local in a routine, it turns the destruction of the coroutine frame into something a
// test can read: the flag becomes true when the routine's locals are destroyed, however the
// routine ends.
struct Flag {
    bool* target;
    ~Flag() { *target = true; }
};

Routine WaitThenMark(World& world, float seconds, bool realtime, int& doneFrame) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    doneFrame = world.time().frameCount;
}

TEST(Routines, WaitForSecondsInScaledAndRealTime) {
    struct Case {
        const char* name;
        float seconds;
        bool realtime;
        float timeScale;
        int expectedFrame;
    };
    // At scale 0.5 a frame adds 0.01 s of scaled time, so 0.5 s needs 50 frames. The real-time
    // wait ignores the scale and takes 0.5 / 0.02 = 25 frames even when scaled time stands still.
    for (const Case& c : {Case{"0.5 s scaled at scale 0.5 takes 1 s", 0.5f, false, 0.5f, 50},
                          Case{"0.5 s scaled at scale 1", 0.5f, false, 1.0f, 25},
                          Case{"0.5 s real at scale 0.5", 0.5f, true, 0.5f, 25},
                          Case{"0.5 s real at scale 0", 0.5f, true, 0.0f, 25}}) {
        World world(nbtest::QuietOptions());
        world.time().timeScale = c.timeScale;
        Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
        int doneFrame = -1;
        r->StartCoroutine(WaitThenMark(world, c.seconds, c.realtime, doneFrame));
        // Stops one frame short, then runs a single frame more, so that resuming too early fails
        // as surely as resuming too late.
        world.RunFrames(c.expectedFrame - 1);
        EXPECT_EQ(doneFrame, -1) << c.name;
        world.RunFrames(1);
        EXPECT_EQ(doneFrame, c.expectedFrame) << c.name;
        EXPECT_NEAR(world.time().unscaledTime, c.expectedFrame * 0.02f, 1e-4f) << c.name;
    }
}

Routine Steps(World& world, std::vector<std::string>& out, bool& ready) {
    out.push_back("begin@" + std::to_string(world.time().frameCount));
    co_await NextFrame{};
    out.push_back("next@" + std::to_string(world.time().frameCount));
    co_await WaitForFixedUpdate{};
    out.push_back(std::string("fixed") + (world.time().inFixedStep ? " in step@" : "@") +
                  std::to_string(world.time().frameCount));
    co_await WaitUntil{[&] { return ready; }};
    out.push_back("until@" + std::to_string(world.time().frameCount));
    co_await WaitWhile{[&] { return ready; }};
    out.push_back("while@" + std::to_string(world.time().frameCount));
}

// The list fixes the order within a frame as well as the frame numbers. NextFrame resumes after
// that frame's physics step, while WaitForFixedUpdate resumes after physics but still inside the
// fixed step. Frame 4 holds only a physics line because ready is still false; the flips before
// frames 5 and 6 then release WaitUntil and WaitWhile in turn.
TEST(Routines, RunsAtOnceThenResumesOnEachKindOfWait) {
    World world(nbtest::QuietOptions());
    std::vector<std::string> out;
    bool ready = false;
    auto sub1 = world.onPhysicsStep.Subscribe(
        [&] { out.push_back("physics@" + std::to_string(world.time().frameCount)); });
    world.RunFrames(1);
    Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
    RoutineId id = r->StartCoroutine(Steps(world, out, ready));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(out, (std::vector<std::string>{"physics@1", "begin@1"}));
    world.RunFrames(3);
    ready = true;
    world.RunFrames(1);
    ready = false;
    world.RunFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"physics@1", "begin@1", "physics@2", "next@2", "physics@3",
                                             "fixed in step@3", "physics@4", "physics@5", "until@5",
                                             "physics@6", "while@6"}));
    EXPECT_FALSE(world.scheduler().IsRunning(id));
}

Routine Child(World& world, std::vector<std::string>& out) {
    out.push_back("child begins@" + std::to_string(world.time().frameCount));
    co_await NextFrame{};
    co_await NextFrame{};
    out.push_back("child ends@" + std::to_string(world.time().frameCount));
}
Routine Parent(World& world, std::vector<std::string>& out) {
    out.push_back("parent begins");
    co_await Child(world, out);
    out.push_back("parent resumes@" + std::to_string(world.time().frameCount));
}

// The child's first part runs inside the parent's co_await, still in frame 0. Its two waits end it
// in frame 2, and the parent goes on in that same frame without losing one.
TEST(Routines, AwaitingAChildRunsItToItsEnd) {
    World world(nbtest::QuietOptions());
    std::vector<std::string> out;
    Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
    r->StartCoroutine(Parent(world, out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins@0"}));
    world.RunFrames(3);
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins@0", "child ends@2",
                                             "parent resumes@2"}));
}

// Counts once inside StartCoroutine and then once per frame, so after n frames ticks is n + 1.
Routine Forever(int& ticks, bool& unwound) {
    Flag flag{&unwound};
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

// Each way of stopping must both destroy the coroutine frame at once and keep it from resuming
// later. The runner sits under a parent so that the deactivation case reaches it through the
// hierarchy, not through its own object.
TEST(Routines, EndWhenObjectIsDestroyedDeactivatedOrStopped) {
    struct Case {
        const char* name;
        std::function<void(World&, Runner&, RoutineId)> stop;
    };
    const std::vector<Case> cases = {
        {"Destroy", [](World& w, Runner& r, RoutineId) { w.Destroy(&r.gameObject()); }},
        {"SetActive(false) on the parent",
         [](World&, Runner& r, RoutineId) { r.transform().parent()->gameObject().SetActive(false); }},
        {"StopCoroutine", [](World&, Runner& r, RoutineId id) { r.StopCoroutine(id); }},
        {"StopAllCoroutines", [](World&, Runner& r, RoutineId) { r.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        World world(nbtest::QuietOptions());
        GameObject* parent = world.CreateGameObject("Parent");
        Runner* r = world.CreateGameObject("R", &parent->transform())->AddComponent<Runner>();
        int ticks = 0;
        bool unwound = false;
        RoutineId id = r->StartCoroutine(Forever(ticks, unwound));
        world.RunFrames(3);
        EXPECT_EQ(ticks, 4) << c.name;
        c.stop(world, *r, id);
        EXPECT_TRUE(unwound) << c.name;  // the frame is gone at once, its locals destroyed
        world.RunFrames(3);
        EXPECT_EQ(ticks, 4) << c.name;
        EXPECT_EQ(world.scheduler().RunningRoutines(), 0u) << c.name;
    }
}

// Unlike deactivating the game object, disabling the component does not stop its routines: one
// tick at the start plus two frames gives 3.
TEST(Routines, DisablingTheComponentAloneKeepsThemRunning) {
    World world(nbtest::QuietOptions());
    Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
    int ticks = 0;
    bool unwound = false;
    r->StartCoroutine(Forever(ticks, unwound));
    r->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(ticks, 3);
}

Routine StopsItself(Runner& r, int& after) {
    co_await NextFrame{};
    r.StopAllCoroutines();
    ++after;  // stopping takes effect at the next wait: the routine runs on until then
    co_await NextFrame{};
    ++after;
}

Routine Throws(World& world) {
    co_await NextFrame{};
    if (world.time().frameCount > 0) throw std::runtime_error("routine failed");
}

// The line after the co_await is not reached when the child throws, so resumed staying false shows
// that the failure ended the parent too.
Routine ChildThrows(World& world, bool& resumed) {
    co_await Throws(world);
    resumed = true;
}

TEST(Routines, StopFromInsideExceptionsAndInactiveObjects) {
    World world(nbtest::QuietOptions());
    Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
    int after = 0;
    r->StartCoroutine(StopsItself(*r, after));
    bool resumed = false;
    Runner* other = world.CreateGameObject("Other")->AddComponent<Runner>();
    other->StartCoroutine(ChildThrows(world, resumed));
    EXPECT_NO_THROW(world.RunFrames(3));
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(world.log().Contains("Exception: routine failed"));

    r->gameObject().SetActive(false);
    int ticks = 0;
    bool unwound = false;
    // Id 0 means that no routine was started. The body must not run even up to its first wait, so
    // ticks stays 0.
    EXPECT_EQ(r->StartCoroutine(Forever(ticks, unwound)), 0u);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(
        world.log().Contains("Error: Coroutine couldn't be started because the game object 'R' is inactive"));
}

TEST(Routines, DestroyFromInsideItsOwnRoutine) {
    World world(nbtest::QuietOptions());
    Runner* r = world.CreateGameObject("R")->AddComponent<Runner>();
    int steps = 0;
    // The lambda captures nothing and takes its references as parameters, because parameters are
    // kept in the coroutine frame while captures stay in the lambda object.
    auto selfDestroy = [](World& w, Runner& self, int& n) -> Routine {
        co_await NextFrame{};
        w.Destroy(&self.gameObject());
        // Still runs after Destroy, since the routine goes on to its next wait. The second
        // increment is never reached, which leaves steps at 1.
        ++n;
        co_await NextFrame{};
        ++n;
    };
    r->StartCoroutine(selfDestroy(world, *r, steps));
    world.RunFrames(4);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(world.AllGameObjects().empty());
}

}  // namespace
}  // namespace engine
