/*
 * Runs the world's frame and the life of its objects. A frame performs the physics steps now due,
 * then Update, the scheduler's tick and LateUpdate, and ends with destruction, scene work and the
 * quit event. Components go through Wake, a queue for Start and then the passes, which skip those
 * not started or not active. Destruction has two stages: MarkTree makes a tree dead at once, and
 * DeleteTrees runs its last hooks and frees it. Entries of the component list are blanked rather
 * than removed while a pass may be walking it; CompactComponents closes the gaps afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/core/Scheduler.h"
#include "engine/core/WorldImpl.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;
}  // namespace

// A handler that throws must not end the frame.
void World::Impl::SafeRaise(World& w, Event<>& event, const char* name) {
    try {
        event();
    } catch (...) {
        ReportException(w, std::string("in handler of ") + name);
    }
}

World* World::Current() {
    return currentWorld;
}

WorldScope::WorldScope(World& world) : previous(currentWorld) {
    currentWorld = &world;
}
// Puts back the World that was current before, so scopes must end in reverse order, as block-local
// objects do.
WorldScope::~WorldScope() {
    currentWorld = previous;
}

// ---------------------------------------------------------------------------------------
// Construction and teardown

World::World(WorldOptions options)
    : impl(std::make_unique<Impl>()),
      opts(std::move(options)),
      preferences(std::make_unique<Prefs>(opts.prefsPath, &logger)),  // an empty path stays in memory
      rng(opts.seed),
      sceneManager(*this),
      sched(std::make_unique<Scheduler>(*this)) {
    logger.SetEchoToStderr(opts.echoLogToStderr);
    sceneManager.active = std::make_unique<Scene>();
    sceneManager.active->sceneName = "Untitled";
    sceneManager.active->loaded = true;
    sceneManager.active->world = this;
    sceneManager.persistent = std::make_unique<Scene>();
    sceneManager.persistent->sceneName = "DontDestroyOnLoad";
    sceneManager.persistent->loaded = true;
    sceneManager.persistent->world = this;
}

World::~World() {
    WorldScope scope(*this);
    if (quitRequested && !impl->quitRaised) {
        impl->quitRaised = true;
        Impl::SafeRaise(*this, onQuit, "onQuit");
    }
    // Objects first, while every service still exists for their OnDisable/OnDestroy.
    for (int guard = 0; guard < 16 && !impl->objects.empty(); ++guard) {
        // Hooks may create objects while others are torn down, so the roots are gathered afresh
        // each round, up to 16 times.
        std::vector<GameObject*> roots;
        for (auto& o : impl->objects)
            if (!o->transform().parent()) roots.push_back(o.get());
        for (GameObject* r : roots) Impl::MarkTree(*this, *r);
        Impl::DeleteTrees(*this, roots);
    }
    sched->Clear();
    // Services in reverse order of registration; one already gone reads as missing.
    for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) {
        auto found = services.find(*it);
        if (found == services.end()) continue;
        // The entry is erased before the service is released, so a destructor that looks the
        // service up finds nothing.
        std::shared_ptr<void> service = std::move(found->second);
        services.erase(found);
        service.reset();
    }
    services.clear();
    singletons.clear();
    ++singletonVersion;
    statics.clear();
}

// ---------------------------------------------------------------------------------------
// Hooks and lifecycle

void World::Impl::ReportException(World& w, const std::string& where) {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, so this may be called only from within a catch
        // block; elsewhere the bare throw ends the program.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    w.log().Write(LogType::Exception, what, where);
}

void World::Impl::CallHook(World& w, Component& c, Hook hook, const char* hookName) {
#ifndef NDEBUG
    // Game code reaches its World's state through World::Current(); every entry into the
    // World makes it current, so a hook that finds another World there shows a missing scope.
    if (currentWorld != &w)
        w.log().Error(std::string("Hook ") + c.TypeName() + "." + hookName + " (" + c.name() +
                      ") runs while another World is current");
#endif
    try {
        (c.*hook)();
    } catch (...) {
        ReportException(w, std::string("at ") + c.TypeName() + "." + hookName + " (" + c.name() + ")");
    }
}

// May be called repeatedly: awoken limits Awake to one call, and enabledCalled limits OnEnable to
// one until Disable clears it.
void World::Impl::Wake(World& w, Component& c) {
    if (!c.IsAlive() || c.inBuild || !c.owner || !c.owner->activeInHierarchy()) return;
    if (!c.awoken) {
        c.awoken = true;
        CallHook(w, c, &Component::Awake, "Awake");
    }
    // Awake may have destroyed or disabled the component or deactivated its object, so everything
    // is tested again.
    if (c.IsAlive() && c.isEnabled && !c.enabledCalled && c.owner->activeInHierarchy()) {
        c.enabledCalled = true;
        CallHook(w, c, &Component::OnEnable, "OnEnable");
        if (!c.started) w.impl->pendingStart.emplace_back(&c);
    }
}

void World::Impl::Disable(World& w, Component& c) {
    // Without an earlier OnEnable there is no OnDisable; the flag is cleared before the hook so
    // that a nested call stops here.
    if (!c.enabledCalled) return;
    c.enabledCalled = false;
    CallHook(w, c, &Component::OnDisable, "OnDisable");
}

void World::Impl::ActivateTree(World& w, GameObject& go) {
    if (!go.IsAlive() || !go.activeInHierarchy()) return;
    // By index: a hook may add components (they wake themselves).
    for (std::size_t i = 0; i < go.componentList.size(); ++i) Wake(w, *go.componentList[i]);
    // A copy, as a hook that reparents a child would change childList during the loop.
    std::vector<Transform*> kids = go.xform->childList;
    for (Transform* k : kids)
        if (k->owner->selfActive) ActivateTree(w, *k->owner);
}

void World::Impl::DeactivateTree(World& w, GameObject& go) {
    if (go.activeInHierarchy()) return;  // re-activated by a hook meanwhile
    for (std::size_t i = 0; i < go.componentList.size(); ++i) {
        Component& c = *go.componentList[i];
        // Routines end with deactivation, but delayed calls stay scheduled; destruction is what
        // cancels them.
        w.scheduler().StopRoutines(c);
        Disable(w, c);
    }
    std::vector<Transform*> kids = go.xform->childList;
    for (Transform* k : kids)
        if (k->owner->selfActive) DeactivateTree(w, *k->owner);
}

void World::Impl::BeginBuild(World& w) {
    ++w.impl->buildDepth;
}

void World::Impl::EndBuild(World& w) {
    Impl& m = *w.impl;
    // Builds nest, as a builder may instantiate further prefabs; only the outermost end wakes the
    // components.
    if (--m.buildDepth > 0) return;
    std::vector<Ref<Component>> list = std::move(m.pendingWake);
    m.pendingWake.clear();
    // All flags are cleared before the first Wake, which turns away components still in a build;
    // so an early Awake can already activate a later one of the batch.
    for (auto& r : list)
        if (Component* c = r.get()) c->inBuild = false;
    for (auto& r : list)
        if (Component* c = r.get()) Wake(w, *c);
}

void World::Impl::RunPendingStarts(World& w) {
    Impl& m = *w.impl;
    // Start may enable further components, which queue up again; each round takes the queue as it
    // stands. After 64 rounds the remainder waits for the next call.
    for (int round = 0; round < 64 && !m.pendingStart.empty(); ++round) {
        std::vector<Ref<Component>> list = std::move(m.pendingStart);
        m.pendingStart.clear();
        std::erase_if(list, [](const Ref<Component>& r) { return !r; });  // deleted ones dangle
        // Start runs in order of creation, not of enabling. The key is read without a check, so
        // the dead entries have to be out by now.
        std::stable_sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return a.RawUnchecked()->creationIndex < b.RawUnchecked()->creationIndex;
        });
        for (auto& r : list) {
            Component* c = r.get();
            // An earlier Start may have disabled or destroyed this one. A disabled entry is
            // dropped, and Wake queues it again when it is next enabled; one queued twice is
            // caught by started.
            if (!c || c->started || c->inBuild || !c->isActiveAndEnabled()) continue;
            c->started = true;
            CallHook(w, *c, &Component::Start, "Start");
        }
    }
}

void World::Impl::RunPass(World& w, Hook hook, const char* hookName) {
    Impl& m = *w.impl;
    // While this is above zero CompactComponents does nothing, so index i keeps meaning the same
    // slot even when a hook deletes components.
    ++m.passDepth;
    // By index and size read each time: components added meanwhile are not started yet and
    // so wait for their Start.
    for (std::size_t i = 0; i < m.components.size(); ++i) {
        Component* c = m.components[i];
        if (!c || !c->started) continue;
        // Three passes a frame over every component: whether it runs is worked out again
        // only after something was enabled, disabled, (de)activated, moved or destroyed.
        if (c->runVersion != m.runVersion) {
            c->runsHooks = c->isActiveAndEnabled();
            c->runVersion = m.runVersion;
        }
        if (!c->runsHooks) continue;
        CallHook(w, *c, hook, hookName);
    }
    --m.passDepth;
}

// ---------------------------------------------------------------------------------------
// Destruction

void World::Impl::CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* k : go.xform->childList) CollectTree(*k->owner, out);
}

void World::Impl::MarkTree(World& w, GameObject& go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) {
        for (auto& c : g->componentList) {
            w.scheduler().StopRoutines(*c);
            w.scheduler().CancelInvoke(*c);
            c->MarkDestroyed();
        }
        g->MarkDestroyed();
    }
    ++w.impl->runVersion;
}

// Roots are taken by value because ProcessDestroys passes pendingDestroy itself, which hooks can
// extend and the code below shrinks. The OnDisable calls for the whole batch come before its first
// OnDestroy.
void World::Impl::DeleteTrees(World& w, std::vector<GameObject*> roots) {
    Impl& m = *w.impl;
    std::vector<GameObject*> tree;
    std::unordered_set<const void*> seen;
    auto collect = [&] {
        tree.clear();
        seen.clear();
        for (GameObject* r : roots)
            if (!seen.count(r)) {
                std::size_t from = tree.size();
                CollectTree(*r, tree);
                for (std::size_t i = from; i < tree.size(); ++i) seen.insert(tree[i]);
            }
    };
    collect();
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->componentList.size(); ++i) Disable(w, *g->componentList[i]);
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->componentList.size(); ++i) {
            Component& c = *g->componentList[i];
            if (c.awoken) CallHook(w, c, &Component::OnDestroy, "OnDestroy");
        }
    // A hook may have deleted some of them, reparented or added children: look again.
    std::unordered_set<const void*> live;
    // Compares addresses without following them, since a root deleted by a hook no longer exists.
    for (auto& o : m.objects) live.insert(o.get());
    std::erase_if(roots, [&](GameObject* r) { return !live.count(r); });
    collect();
    for (GameObject* r : roots) {
        // The surviving parent must drop its pointer before the child is freed below.
        if (Transform* p = r->xform->parentTransform) std::erase(p->childList, r->xform.get());
        r->xform->parentTransform = nullptr;
    }
    m.HierarchyChanged();
    std::unordered_set<const void*> gone;
    for (GameObject* g : tree) {
        g->MarkDestroyed();
        gone.insert(g);
        for (auto& c : g->componentList) {
            c->MarkDestroyed();
            gone.insert(c.get());
        }
    }
    for (Component*& c : m.components)
        if (c && gone.count(c)) {
            c = nullptr;
            ++m.deletedComponents;
        }
    std::erase_if(m.pendingComponentDestroy, [&](Component* c) { return gone.count(c) != 0; });
    // Taking the deleted objects off the queue is what lets ProcessDestroys finish its rounds.
    std::erase_if(m.pendingDestroy, [&](GameObject* g) { return gone.count(g) != 0; });
    std::erase_if(m.objects, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) != 0; });
}

void World::Impl::DeleteComponent(World& w, Component& c) {
    Impl& m = *w.impl;
    Disable(w, c);
    if (c.awoken) CallHook(w, c, &Component::OnDestroy, "OnDestroy");
    for (Component*& slot : m.components)
        if (slot == &c) {
            slot = nullptr;
            ++m.deletedComponents;
        }
    // Takes c off the queue that ProcessDestroys is emptying from the front; without it that loop
    // would meet the same component again.
    std::erase(m.pendingComponentDestroy, &c);
    GameObject& owner = *c.owner;
    // Frees c; the reference must not be used past this line.
    std::erase_if(owner.componentList, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::Impl::ProcessDestroys(World& w) {
    Impl& m = *w.impl;
    // Hooks may destroy more while this runs, hence the rounds; what is left after 64 waits for
    // the next call. Components go before whole objects.
    for (int round = 0; round < 64 && (!m.pendingDestroy.empty() || !m.pendingComponentDestroy.empty());
         ++round) {
        while (!m.pendingComponentDestroy.empty()) DeleteComponent(w, *m.pendingComponentDestroy.front());
        if (!m.pendingDestroy.empty()) DeleteTrees(w, m.pendingDestroy);
    }
}

void World::Impl::DestroyScene(World& w, Scene& scene) {
    Impl& m = *w.impl;
    // Twice: a hook may create objects in the dying scene.
    for (int round = 0; round < 2; ++round) {
        std::vector<GameObject*> roots;
        for (auto& o : m.objects) {
            GameObject* parent = o->xform->parentTransform ? o->xform->parentTransform->owner : nullptr;
            // Roots of the scene, and its objects left under objects of another scene.
            if (o->ownerScene == &scene && (!parent || parent->ownerScene != &scene))
                roots.push_back(o.get());
        }
        if (roots.empty()) return;
        // All trees are marked before the first hook runs, so hooks see the whole scene as dead.
        for (GameObject* r : roots) MarkTree(w, *r);
        DeleteTrees(w, roots);
    }
}

void World::Impl::SetSceneOfTree(GameObject& go, Scene* scene) {
    go.ownerScene = scene;
    for (Transform* k : go.xform->childList) SetSceneOfTree(*k->owner, scene);
}

void World::Impl::CompactComponents(World& w) {
    Impl& m = *w.impl;
    if (m.passDepth > 0 || m.deletedComponents == 0) return;
    std::erase(m.components, nullptr);
    m.deletedComponents = 0;
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    // During a scene build new objects belong to that scene, else to the active one; a parent
    // overrides both, since SetParent moves the tree to the parent's scene.
    Scene* scene = impl->buildingScene ? impl->buildingScene : sceneManager.active.get();
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject* raw = go.get();
    impl->objects.push_back(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    // With a leading slash the first name must be a root. For "/Level/Door", first is "Level" and
    // "Door" is looked up below it; if that fails, the search goes on with the next object of the
    // same name.
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : impl->objects) {
        GameObject* g = o.get();
        if (!g->IsAlive() || g->name() != first || !g->activeInHierarchy()) continue;
        if (rooted && g->transform().parent()) continue;
        if (slash == std::string_view::npos) return g;
        Transform* t = g->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject().IsAlive() && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : impl->objects)
        if (o->IsAlive() && o->CompareTag(tag) && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::AllGameObjects() {
    std::vector<GameObject*> out;
    out.reserve(impl->objects.size());
    for (auto& o : impl->objects)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

GameObject* World::Impl::Instantiate(World& w, const Prefab& prefab, Transform* parent, const Pose* pose) {
    if (!prefab) {
        w.logger.Error("Instantiate: the prefab '" + prefab.name + "' has no builder");
        return nullptr;
    }
    WorldScope scope(w);
    // Components in a build stay asleep until EndBuild, so the pose below is set before their
    // Awake can read it.
    BeginBuild(w);
    GameObject* root = w.CreateGameObject(prefab.name, parent);
    try {
        prefab.build(*root);
    } catch (...) {
        // What the builder made before it threw is kept and woken like a complete prefab.
        ReportException(w, "in the builder of prefab " + prefab.name);
    }
    if (pose && root->IsAlive()) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    EndBuild(w);
    return root->IsAlive() ? root : nullptr;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    return Impl::Instantiate(*this, prefab, parent, nullptr);
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    const Impl::Pose pose{position, rotation};
    return Impl::Instantiate(*this, prefab, parent, &pose);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        // The object stays alive until then. The due time is in scaled microseconds: at 2 s, a
        // delay of 0.5 is due at 2,500,000, and a time scale of 0 holds it back.
        impl->delayedDestroys.push_back({Ref<GameObject>(object), impl->scaledMicros + ToMicros(delay)});
        return;
    }
    // Dead from now on, but kept until ProcessDestroys. The alive test above turns away a second
    // call for the same object or for one inside this tree.
    Impl::MarkTree(*this, *object);
    impl->pendingDestroy.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    sched->StopRoutines(*component);
    sched->CancelInvoke(*component);
    component->MarkDestroyed();
    ++impl->runVersion;
    impl->pendingComponentDestroy.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    bool known =
        std::any_of(impl->objects.begin(), impl->objects.end(), [&](auto& o) { return o.get() == object; });
    if (!known) return;
    WorldScope scope(*this);
    Impl::MarkTree(*this, *object);
    Impl::DeleteTrees(*this, {object});
    Impl::CompactComponents(*this);
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->owner) return;
    WorldScope scope(*this);
    sched->StopRoutines(*component);
    sched->CancelInvoke(*component);
    component->MarkDestroyed();
    ++impl->runVersion;
    Impl::DeleteComponent(*this, *component);
    Impl::CompactComponents(*this);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Impl::SetSceneOfTree(object->transform().root()->gameObject(), sceneManager.persistent.get());
}

// ---------------------------------------------------------------------------------------
// The loop

void World::Frame(float deltaSeconds) {
    Impl& m = *impl;
    if (m.inFrame) {
        logger.Error("World::Frame called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0) deltaSeconds = 0;
    m.inFrame = true;
    WorldScope scope(*this);

    // The cap comes before the scale and leaves unscaled time alone: a 1 s hitch with a cap of 1/3
    // and a scale of 0.5 advances scaled time by about 0.167 s and unscaled time by 1 s.
    float capped = std::min(deltaSeconds, std::max(0.0f, clock.maximumDeltaTime));
    float scale = std::isfinite(clock.timeScale) ? std::max(0.0f, clock.timeScale) : 0.0f;
    float scaled = capped * scale;
    std::int64_t scaledMicros = ToMicros(scaled);
    m.unscaledMicros += ToMicros(deltaSeconds);
    m.scaledMicros += scaledMicros;
    ++clock.frameCount;
    clock.unscaledDeltaTime = deltaSeconds;
    clock.frameDeltaTime = scaled;
    clock.unscaledTime = static_cast<float>(m.unscaledMicros * 1e-6);
    clock.time = static_cast<float>(m.scaledMicros * 1e-6);

    // Physics steps now due, on scaled time.
    std::int64_t stepMicros = ToMicros(clock.fixedDeltaTime);
    // A step of zero or less would keep the loop below from ending.
    if (stepMicros <= 0) stepMicros = 20000;
    m.accumulatorMicros += scaledMicros;
    // What is left over carries to the next frame: with 20 ms steps, frames of 50 ms run 2 steps,
    // then 3.
    while (m.accumulatorMicros >= stepMicros) {
        m.accumulatorMicros -= stepMicros;
        // Makes deltaTime() return the fixed step for everything called inside the step, Start
        // included.
        clock.inFixedStep = true;
        ++clock.fixedStepCount;
        m.fixedMicros += stepMicros;
        clock.fixedTime = static_cast<float>(m.fixedMicros * 1e-6);
        Impl::RunPendingStarts(*this);
        Impl::RunPass(*this, &Component::FixedUpdate, "FixedUpdate");
        Impl::SafeRaise(*this, onPhysicsStep, "onPhysicsStep");
        sched->TickFixedStep();
        clock.inFixedStep = false;
    }

    Impl::SafeRaise(*this, onBeforeUpdate, "onBeforeUpdate");
    // Components enabled by the handlers above still get Start and Update in this frame; those
    // first enabled during Update miss this LateUpdate and start in the next frame.
    Impl::RunPendingStarts(*this);
    Impl::RunPass(*this, &Component::Update, "Update");
    sched->TickFrame();
    Impl::RunPass(*this, &Component::LateUpdate, "LateUpdate");
    Impl::SafeRaise(*this, onLateFrame, "onLateFrame");

    // End of frame: delayed destroys now due, pending destroys, then a pending scene load.
    std::vector<Impl::DelayedDestroy> due;
    std::erase_if(m.delayedDestroys, [&](Impl::DelayedDestroy& d) {
        if (!d.target) return true;
        if (m.scaledMicros < d.dueMicros) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due) Destroy(d.target.get());
    Impl::ProcessDestroys(*this);
    sceneManager.EndOfFrame();
    // Again, for what the scene work and its hooks may have queued.
    Impl::ProcessDestroys(*this);
    Impl::CompactComponents(*this);

    if (quitRequested && !m.quitRaised) {
        m.quitRaised = true;
        Impl::SafeRaise(*this, onQuit, "onQuit");
        // Saved after onQuit so that values set by its handlers are included; an empty path means
        // memory only.
        if (!prefs().path().empty()) prefs().Save();
    }
    m.inFrame = false;
}

void World::RunFrames(int n, float deltaSeconds) {
    for (int i = 0; i < n; ++i) Frame(deltaSeconds);
}

void World::RunSeconds(float seconds, float frameSeconds) {
    if (!(frameSeconds > 0) || !(seconds > 0)) return;
    std::int64_t total = ToMicros(seconds);
    std::int64_t frame = ToMicros(frameSeconds);
    // A frame below the resolution of whole microseconds would divide by zero.
    if (frame <= 0) return;
    // Whole frames first, then one short frame for the rest: 1 s in frames of 0.3 s gives 3 frames
    // and one of 0.1 s.
    std::int64_t frames = total / frame;
    for (std::int64_t i = 0; i < frames; ++i) Frame(frameSeconds);
    std::int64_t rest = total - frames * frame;
    if (rest > 0) Frame(static_cast<float>(rest * 1e-6));
}

}  // namespace engine
