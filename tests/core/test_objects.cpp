/*
 * Checks the life of game objects and components in a World, from creation through the frame hooks
 * to teardown, and how they are found. Probes write their hooks to a Trace, so most tests compare
 * that list with the exact order expected. Creation, enabling and disabling call their hooks at
 * once, Start waits for a frame, and Destroy hides its target at once but leaves the hooks and the
 * removal to the end of a frame. The later tests check that singletons, statics, services and the
 * current World stay separate per World, also across threads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using testing::Probe;
using testing::Trace;
using Lines = std::vector<std::string>;

TEST(Lifecycle, InstantiateWakesWholeHierarchyAfterBuilderThenRunsFixedOrder) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    Prefab prefab{"Root", [&](GameObject& root) {
                      // While the builder runs, AddComponent must not wake anything; outside a
                      // builder it wakes the component before returning. This lets a prefab finish
                      // its hierarchy before the first Awake can look at it.
                      root.AddComponent<Probe>(trace, "a");
                      trace.Add("built a");
                      GameObject* child = world.CreateGameObject("Child", &root.transform());
                      child->AddComponent<Probe>(trace, "c");
                      root.AddComponent<Probe>(trace, "b");
                      trace.Add("builder done");
                  }};
    GameObject* root = world.Instantiate(prefab);
    ASSERT_NE(root, nullptr);
    // Awake and OnEnable run as a pair for one component before the next is touched. The order is
    // that in which components were added, a, c, b, even though a and b share an object and c sits
    // on a child.
    EXPECT_EQ(trace.lines, (Lines{"built a", "builder done", "a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable",
                                  "b.Awake", "b.OnEnable"}));
    trace.Clear();
    world.RunFrames(1);
    EXPECT_EQ(trace.lines,
              (Lines{"a.Start", "c.Start", "b.Start", "a.FixedUpdate", "c.FixedUpdate", "b.FixedUpdate",
                     "a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate", "b.LateUpdate"}));
    trace.Clear();
    world.Destroy(root);
    EXPECT_TRUE(trace.lines.empty());  // hooks wait for the end of the frame
    world.RunFrames(1);
    // Teardown goes by object instead: both components of the root come before the child's, and
    // the OnDisable calls are finished before the first OnDestroy. No Update shows up, because a
    // destroyed object takes no part in the frame.
    EXPECT_EQ(trace.lines, (Lines{"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy",
                                  "c.OnDestroy"}));
}

TEST(Lifecycle, AddComponentAtRunTimeWakesAtOnceAndStartsBeforeFirstStep) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* go = world.CreateGameObject("Go");
    go->AddComponent<Probe>(trace, "p");
    EXPECT_EQ(trace.lines, (Lines{"p.Awake", "p.OnEnable"}));
    trace.Clear();
    world.Frame(0.02f);
    // Start is held back to the next frame but still comes ahead of the first FixedUpdate, so a
    // component may rely on Start having run by then. The second frame must not repeat it.
    EXPECT_EQ(trace.lines.front(), "p.Start");
    EXPECT_EQ(trace.With("Start").size(), 1u);
    world.Frame(0.02f);
    EXPECT_EQ(trace.With("Start").size(), 1u);
}

TEST(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstStepOrUpdate) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* spawner = world.CreateGameObject("Spawner");
    Probe* p = spawner->AddComponent<Probe>(trace, "s");
    bool inStep = false, inUpdate = false;
    p->onHook = [&](const std::string& hook) {
        // One object made during the first physics step, one during the first Update.
        bool& done = hook == "FixedUpdate" ? inStep : inUpdate;
        if ((hook == "FixedUpdate" || hook == "Update") && !done) {
            // The flag is set before the object is created, and one flag per hook limits the test
            // to one object from FixedUpdate and one from Update, although FixedUpdate runs
            // several times.
            done = true;
            world.CreateGameObject("New")->AddComponent<Probe>(trace, hook == "FixedUpdate" ? "f" : "u");
        }
    };
    // The object made in the first step is too late for that step, starts before the second and
    // joins it, so its trace holds exactly one FixedUpdate.
    world.Frame(0.04f);  // two physics steps in this frame
    Lines fLines = trace.With("f.");
    EXPECT_EQ(fLines,
              (Lines{"f.Awake", "f.OnEnable", "f.Start", "f.FixedUpdate", "f.Update", "f.LateUpdate"}));
    // Made during Update: no Update or LateUpdate before its Start next frame.
    EXPECT_EQ(trace.With("u."), (Lines{"u.Awake", "u.OnEnable"}));
    world.Frame(0.02f);
    Lines uLines = trace.With("u.");
    // Stops the test here if lines are missing, since the checks below index the list directly.
    ASSERT_GE(uLines.size(), 4u);
    EXPECT_EQ(uLines[2], "u.Start");
    EXPECT_EQ(uLines[3], "u.FixedUpdate");
}

TEST(Lifecycle, DestroyEmptiesHandlesAtOnceAndRemovesObjectAfterTheFrame) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* target = world.CreateGameObject("Target");
    Probe* probe = target->AddComponent<Probe>(trace, "t");
    GameObject* child = world.CreateGameObject("Kid", &target->transform());
    // Handles are taken for the object, a component, its child and its transform, because
    // destroying the object has to empty all four, not just the handle to the object itself.
    Ref<GameObject> handle(target);
    Ref<Probe> probeHandle(probe);
    Ref<GameObject> childHandle(child);
    Ref<Transform> transformHandle(&target->transform());

    GameObject* killer = world.CreateGameObject("Killer");
    Probe* k = killer->AddComponent<Probe>(trace, "k");
    bool checkedAtOnce = false;
    k->onHook = [&](const std::string& hook) {
        if (hook != "Update" || checkedAtOnce) return;
        world.Destroy(target);
        checkedAtOnce = true;
        EXPECT_FALSE(handle);
        EXPECT_FALSE(probeHandle);
        EXPECT_FALSE(childHandle);
        EXPECT_FALSE(transformHandle);
        EXPECT_EQ(world.Find("Target"), nullptr);
        EXPECT_EQ(world.Find("Kid"), nullptr);
        // The destroyed probe was created first and would have been found first, so getting k
        // shows that the search skips it while it still waits for removal.
        EXPECT_EQ(world.FindObjectOfType<Probe>(), k);
    };
    world.RunFrames(1);
    // Without this, a hook that was not called would skip the checks inside it and the test would
    // still pass.
    ASSERT_TRUE(checkedAtOnce);
    // Its hooks ran at the end of that frame, after every LateUpdate.
    Lines order = trace.With("LateUpdate");
    auto destroyAt = std::find(trace.lines.begin(), trace.lines.end(), "t.OnDestroy");
    auto lateAt = std::find(trace.lines.begin(), trace.lines.end(), "k.LateUpdate");
    ASSERT_NE(destroyAt, trace.lines.end());
    // The iterators compare as positions in the trace. If k.LateUpdate were missing, lateAt would
    // be the end and this check would fail too.
    EXPECT_GT(destroyAt, lateAt);
    // Kid was not destroyed by name; it goes together with its parent.
    EXPECT_EQ(world.AllGameObjects(), (std::vector<GameObject*>{killer}));
}

TEST(Lifecycle, DestroyWithDelayAndDestroyImmediate) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* later = world.CreateGameObject("Later");
    later->AddComponent<Probe>(trace, "l");
    GameObject* now = world.CreateGameObject("Now");
    now->AddComponent<Probe>(trace, "n");
    world.RunFrames(1);

    world.Destroy(later, 0.5f);
    // At 0.02 s a frame, 24 frames are 0.48 s, short of the 0.5 s delay, so the object can still
    // be found. The 25th frame reaches the delay, and both the hooks and the removal happen within
    // that frame.
    world.RunFrames(24);
    EXPECT_NE(world.Find("Later"), nullptr);
    world.RunFrames(1);
    EXPECT_EQ(world.Find("Later"), nullptr);
    EXPECT_EQ(trace.With("l.OnDestroy").size(), 1u);

    // No frame runs between this call and the check, so OnDestroy has to be called before
    // DestroyImmediate returns.
    world.DestroyImmediate(now);
    EXPECT_EQ(trace.lines.back(), "n.OnDestroy");
    EXPECT_EQ(world.AllGameObjects().size(), 0u);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* go = world.CreateGameObject("Go");
    Probe* a = go->AddComponent<Probe>(trace, "a");
    Probe* b = go->AddComponent<Probe>(trace, "b");
    world.Destroy(a);
    // GetComponent passes over a component as soon as it is destroyed, although its OnDestroy has
    // not run yet, so b is now the first match.
    EXPECT_EQ(go->GetComponent<Probe>(), b);
    world.RunFrames(1);
    EXPECT_EQ(trace.With("a.OnDestroy").size(), 1u);
    EXPECT_EQ(go->components().size(), 1u);
    // Destroyed before its first frame, a gets no Update at all, while b on the same object
    // carries on as usual.
    EXPECT_EQ(trace.With("a.Update").size(), 0u);
    EXPECT_EQ(trace.With("b.Update").size(), 1u);
}

TEST(Lifecycle, SetActiveDisablesChildrenAndWakesLateComponents) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* parent = world.CreateGameObject("Parent");
    GameObject* child = world.CreateGameObject("Child", &parent->transform());
    child->AddComponent<Probe>(trace, "c");
    world.RunFrames(1);
    trace.Clear();

    parent->SetActive(false);
    EXPECT_EQ(trace.lines, (Lines{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and stays on. activeInHierarchy also depends on its
    // parents, and that is what decides whether hooks run.
    EXPECT_TRUE(child->activeSelf());
    // A component added while inactive does not wake yet.
    child->AddComponent<Probe>(trace, "late");
    world.RunFrames(2);
    EXPECT_EQ(trace.lines, (Lines{"c.OnDisable"}));

    trace.Clear();
    parent->SetActive(true);
    // Waking happens only once: c was awake before and gets just OnEnable, while the component
    // added in the meantime now catches up with Awake and then OnEnable.
    EXPECT_EQ(trace.lines, (Lines{"c.OnEnable", "late.Awake", "late.OnEnable"}));
    world.RunFrames(1);
    // c had its Start in the first frame and is not started again when it is enabled a second
    // time.
    EXPECT_EQ(trace.With("Start"), (Lines{"late.Start"}));

    // Disabling one component: OnDisable only, no more updates; enabling again: OnEnable.
    trace.Clear();
    Probe* c = child->GetComponent<Probe>();
    // SetEnabled calls OnDisable and OnEnable itself. The frame in between leaves no line from c,
    // and no frame follows the second call.
    c->SetEnabled(false);
    world.RunFrames(1);
    c->SetEnabled(true);
    EXPECT_EQ(trace.With("c."), (Lines{"c.OnDisable", "c.OnEnable"}));
}

TEST(Lifecycle, WhatAnEarlierHookChangesDecidesWhoRunsTheRestOfThePass) {
    // During a's Update something happens to b (made later, so it comes later in the pass);
    // b's Update and LateUpdate follow at once, and undoing it brings b back the next frame.
    struct Case {
        const char* name;
        // apply runs inside a's Update, in the middle of a pass, while undo runs between frames.
        // Both get the same three objects, and a case uses only those it needs.
        std::function<void(GameObject&b, GameObject&parent, GameObject&shelf)> apply, undo;
    };
    const Case cases[] = {
        {"disabled",
         [](GameObject& b, GameObject&, GameObject&) { b.GetComponent<Probe>()->SetEnabled(false); },
         [](GameObject& b, GameObject&, GameObject&) { b.GetComponent<Probe>()->SetEnabled(true); }},
        {"deactivated", [](GameObject& b, GameObject&, GameObject&) { b.SetActive(false); },
         [](GameObject& b, GameObject&, GameObject&) { b.SetActive(true); }},
        {"parent deactivated", [](GameObject&, GameObject& parent, GameObject&) { parent.SetActive(false); },
         [](GameObject&, GameObject& parent, GameObject&) { parent.SetActive(true); }},
        {"moved under an inactive object",
         [](GameObject& b, GameObject&, GameObject& shelf) { b.transform().SetParent(&shelf.transform()); },
         [](GameObject& b, GameObject& parent, GameObject&) {
             b.transform().SetParent(&parent.transform());
         }},
    };
    for (const Case& c : cases) {
        Trace trace;
        World world(nbtest::QuietOptions());
        auto* a = world.CreateGameObject("A")->AddComponent<Probe>(trace, "a");
        GameObject* shelf = world.CreateGameObject("Shelf");
        // The shelf is inactive from the start, so moving b under it switches b off through its
        // parents without touching b's own flag.
        shelf->SetActive(false);
        GameObject* parent = world.CreateGameObject("Parent");
        GameObject* b = world.CreateGameObject("B", &parent->transform());
        b->AddComponent<Probe>(trace, "b");
        world.RunFrames(1);
        a->onHook = [&](const std::string& hook) {
            if (hook == "Update") c.apply(*b, *parent, *shelf);
        };
        trace.Clear();
        world.RunFrames(1);
        // b's FixedUpdate is there because the physics step comes before a's Update. Its own
        // Update would come after a's in the same pass and must be skipped, which shows that the
        // pass looks at the state of b again just before calling it.
        EXPECT_EQ(trace.With("b."), (Lines{"b.FixedUpdate", "b.OnDisable"})) << c.name;
        // The hook has to go before undo, or a's next Update would apply the change again and b
        // would miss its Update once more.
        a->onHook = nullptr;
        trace.Clear();
        c.undo(*b, *parent, *shelf);
        world.RunFrames(1);
        EXPECT_EQ(trace.With("b."), (Lines{"b.OnEnable", "b.FixedUpdate", "b.Update", "b.LateUpdate"}))
            << c.name;
    }
    // Destroyed during the pass: gone at once, for good.
    Trace trace;
    World world(nbtest::QuietOptions());
    auto* a = world.CreateGameObject("A")->AddComponent<Probe>(trace, "a");
    auto* b = world.CreateGameObject("B")->AddComponent<Probe>(trace, "b");
    world.RunFrames(1);
    a->onHook = [&](const std::string& hook) {
        // std::exchange sets b to null while handing the pointer over, so the second frame does
        // not pass an object that has already been removed to Destroy. The change comes in
        // FixedUpdate here, so b gets not even that hook.
        if (hook == "FixedUpdate" && b) world.Destroy(std::exchange(b, nullptr));
    };
    trace.Clear();
    world.RunFrames(2);
    EXPECT_EQ(trace.With("b."), (Lines{"b.OnDisable", "b.OnDestroy"}));
}

TEST(Lifecycle, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* go = world.CreateGameObject("Go");
    Probe* bad = go->AddComponent<Probe>(trace, "bad");
    go->AddComponent<Probe>(trace, "good");
    bad->onHook = [](const std::string& hook) {
        if (hook == "Update") throw std::runtime_error("boom in update");
    };
    EXPECT_NO_THROW(world.RunFrames(2));
    EXPECT_TRUE(world.log().Contains("Exception: boom in update"));
    EXPECT_EQ(trace.With("good.Update").size(), 2u);
    // A throw costs only the call it came from: bad still gets its LateUpdate in both frames and
    // is not disabled, and good, which comes after it, keeps its Update.
    EXPECT_EQ(trace.With("bad.LateUpdate").size(), 2u);
}

// ---- Finding objects and components ----

struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Hit() = 0;
};
// IDamageable does not derive from Component, so finding a Crate through it needs a cast across to
// the second base, not just a walk up the Component line.
class Crate : public Component, public IDamageable {
public:
    int Hit() override { return 7; }
};

TEST(Objects, FindByNameAndPathSeesActiveObjectsOnly) {
    World world(nbtest::QuietOptions());
    GameObject* canvas = world.CreateGameObject("Canvas");
    GameObject* menu = world.CreateGameObject("Menu", &canvas->transform());
    GameObject* play = world.CreateGameObject("Play", &menu->transform());
    play->SetTag("Button");
    GameObject* other = world.CreateGameObject("Play");
    other->SetTag("Button");

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A path may begin at any depth, so Menu/Play matches, but a leading slash ties it to the top
    // level, where there is no Menu. Two objects are called Play, and the nested one, created
    // first, is the one found. An empty query finds nothing.
    for (const Case& c : {Case{"Canvas", canvas}, Case{"Canvas/Menu/Play", play}, Case{"/Canvas/Menu", menu},
                          Case{"Menu/Play", play}, Case{"/Menu", nullptr}, Case{"Play", play},
                          Case{"Nope", nullptr}, Case{"Canvas/Nope", nullptr}, Case{"", nullptr}})
        EXPECT_EQ(world.Find(c.query), c.expected) << c.query;
    EXPECT_EQ(play->Path(), "Canvas/Menu/Play");
    EXPECT_EQ(canvas->transform().Find("Menu/Play"), &play->transform());

    menu->SetActive(false);
    EXPECT_EQ(world.Find("Canvas/Menu/Play"), nullptr);
    // With its parent inactive the nested Play no longer counts, and the search goes on to the
    // top-level one. The tag search leaves it out in the same way.
    EXPECT_EQ(world.Find("Play"), other);
    EXPECT_EQ(world.FindGameObjectsWithTag("Button"), (std::vector<GameObject*>{other}));
    // Transform::Find sees inactive children.
    EXPECT_EQ(canvas->transform().Find("Menu/Play"), &play->transform());
}

TEST(Objects, GetComponentByTypeInterfaceAndInChildren) {
    Trace trace;  // outlives the World: teardown still writes to it
    World world(nbtest::QuietOptions());
    GameObject* root = world.CreateGameObject("Root");
    GameObject* child = world.CreateGameObject("Child", &root->transform());
    Crate* crate = child->AddComponent<Crate>();
    child->AddComponent<Probe>(trace, "p");
    EXPECT_EQ(root->GetComponent<Crate>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Crate>(), crate);
    ASSERT_NE(child->GetComponent<IDamageable>(), nullptr);
    EXPECT_EQ(child->GetComponent<IDamageable>()->Hit(), 7);
    // The two are the Crate and the Probe; transforms are not counted as components here.
    EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 2u);
    // Despite its name, the search begins on the component's own object and would go up only from
    // there.
    EXPECT_EQ(crate->gameObject().GetComponentInParent<Crate>(), crate);
    // The handle is made from a pointer to the interface, yet it has to follow the life of the
    // component behind it and become empty when the crate is destroyed.
    Ref<IDamageable> ref(child->GetComponent<IDamageable>());
    EXPECT_TRUE(ref);
    world.Destroy(crate);
    EXPECT_FALSE(ref);
    child->SetActive(false);
    // Searching the children skips inactive objects unless true is passed, so the same probe is
    // missed by the first call and found by the second.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

// ---- Singletons, statics and several Worlds ----

class Manager : public Component {
public:
    int value = 0;
};

// A plain struct is enough for Statics: a World that has not used it before gets one with its
// initial values, so the count starts at 0.
struct Counters {
    int spawned = 0;
};

TEST(Worlds, SingletonIsLookedUpAgainOnceDestroyed) {
    World world(nbtest::QuietOptions());
    GameObject* first = world.CreateGameObject("GameManager");
    Manager* m1 = first->AddComponent<Manager>();
    EXPECT_EQ(world.Singleton<Manager>("GameManager"), m1);
    // Without a name there is only the remembered instance to return. Once that is destroyed the
    // answer is null and not a stale pointer, and a call with the name finds the new object.
    EXPECT_EQ(world.Singleton<Manager>(), m1);  // cached
    world.Destroy(first);
    world.RunFrames(1);
    EXPECT_EQ(world.Singleton<Manager>(), nullptr);
    Manager* m2 = world.CreateGameObject("GameManager")->AddComponent<Manager>();
    EXPECT_EQ(world.Singleton<Manager>("GameManager"), m2);
}

TEST(Worlds, TwoWorldsKeepSeparateSingletonsStaticsAndCurrent) {
    World a(nbtest::QuietOptions());
    World b(nbtest::QuietOptions());
    Manager* ma = a.CreateGameObject("GameManager")->AddComponent<Manager>();
    Manager* mb = b.CreateGameObject("GameManager")->AddComponent<Manager>();
    ma->value = 1;
    mb->value = 2;
    EXPECT_EQ(a.Singleton<Manager>("GameManager")->value, 1);
    EXPECT_EQ(b.Singleton<Manager>("GameManager")->value, 2);
    a.Statics<Counters>().spawned = 5;
    EXPECT_EQ(b.Statics<Counters>().spawned, 0);
    EXPECT_EQ(a.Statics<Counters>().spawned, 5);

    // Outside a frame or a scope there is no current World, even though two of them exist.
    EXPECT_EQ(World::Current(), nullptr);
    World* seenA = nullptr;
    World* seenB = nullptr;
    auto sub1 = a.onBeforeUpdate.Subscribe([&] { seenA = World::Current(); });
    auto sub2 = b.onBeforeUpdate.Subscribe([&] { seenB = World::Current(); });
    a.RunFrames(1);
    b.RunFrames(1);
    EXPECT_EQ(seenA, &a);
    EXPECT_EQ(seenB, &b);
    {
        // Scopes nest: leaving the inner one brings back a, and leaving the outer one brings back
        // null. A scope must therefore put back what it found, not simply clear the value.
        WorldScope outer(a);
        {
            WorldScope inner(b);
            EXPECT_EQ(World::Current(), &b);
        }
        EXPECT_EQ(World::Current(), &a);
    }
    EXPECT_EQ(World::Current(), nullptr);
}

class CountsCurrent : public Component {
public:
    void FixedUpdate() override {
        // Counts a step only if the current World is the one this component lives in, so a mix-up
        // between threads would show as a count that is too low.
        if (World::Current() == &world()) ++world().Statics<Counters>().spawned;
    }
};

TEST(Worlds, RunSideBySideOnTwoThreads) {
    // The World is created, run and torn down on the thread that calls this. The result goes out
    // through a pointer that is read only after join, so the two threads share no data without
    // ordering.
    auto run = [](int frames, int* out) {
        World world(nbtest::QuietOptions());
        world.CreateGameObject("C")->AddComponent<CountsCurrent>();
        world.RunFrames(frames);
        *out = world.Statics<Counters>().spawned;
    };
    int a = 0, b = 0;
    std::thread ta(run, 300, &a);
    std::thread tb(run, 200, &b);
    ta.join();
    tb.join();
    // One step per frame gives 300 and 200. The full counts need a current World per thread; with
    // one shared value, each thread could overwrite the other's.
    EXPECT_EQ(a, 300);
    EXPECT_EQ(b, 200);
}

// N serves only to make distinct types, so that one World can hold several of these services side
// by side.
template <int N>
struct TracedService {
    TracedService(World& w, std::vector<std::string>& out) : world(w), out(&out) {}
    ~TracedService() {
        // Records whether S1 can still be reached at this moment. S1 asks about itself here and
        // must get null, so a service is no longer on offer once its own destructor runs.
        out->push_back("~S" + std::to_string(N) +
                       (world.TryService<TracedService<1>>() ? " (S1 there)" : ""));
    }
    World& world;
    std::vector<std::string>* out;
};
class UsesService : public Component {
public:
    explicit UsesService(std::vector<std::string>& out) : out(&out) {}
    // Runs during the World's destructor in the test below, where components may still use
    // services and World::Current().
    void OnDestroy() override {
        out->push_back(std::string("OnDestroy") +
                       (world().TryService<TracedService<2>>() ? " (S2 there)" : "") +
                       (World::Current() == &world() ? " (current)" : ""));
    }
    std::vector<std::string>* out;
};

TEST(Worlds, TeardownDestroysObjectsFirstThenServicesInReverse) {
    // Declared outside the block because the destructors write to it while the World is being torn
    // down.
    std::vector<std::string> out;
    {
        World world(nbtest::QuietOptions());
        world.SetService(std::make_unique<TracedService<1>>(world, out));
        world.SetService(std::make_unique<TracedService<2>>(world, out));
        world.CreateGameObject("User")->AddComponent<UsesService>(out);
        world.RunFrames(1);
    }
    // Objects go first, while both services are there and the World is current. Services then go
    // in the reverse of the order they were set, so S2 can still use S1, but not the other way
    // round.
    EXPECT_EQ(out, (std::vector<std::string>{"OnDestroy (S2 there) (current)", "~S2 (S1 there)", "~S1"}));
}

}  // namespace
}  // namespace engine
