/*
 * Runs components' delayed method calls and coroutines whenever TickFrame or TickFixedStep is
 * called. Invoke queues a call; StartRoutine queues a coroutine and runs it to its first wait,
 * after which the ticks decide when Run may resume it. The user code called from here can come
 * back in to start, stop or cancel things, so both lists hold heap entries whose addresses stay
 * fixed, and entries are marked first and erased later. `depth` counts the ticks and runs under
 * way, and Compact erases only when it is back at zero.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {

namespace {
// A repeating call behind by many periods catches up, but never hangs the frame.
constexpr int kMaxCallsPerFrame = 1000;
// A routine that keeps finishing children without ever waiting is stopped.
constexpr int kMaxResumesPerRun = 100000;
}  // namespace

// One queued method call. `target` reads as empty once the component is destroyed, while `raw`
// serves only for comparing, so cancelling still matches entries of a component already marked as
// destroyed.
struct Scheduler::Invocation {
    Ref<Component> target;
    const Component* raw;
    std::string method;
    std::int64_t dueMicros;
    std::int64_t rateMicros;  // < 0: once
    // Holds a call with rate 0 to once per frame number, as its due time never moves.
    int lastFrame = -1;
    bool cancelled = false;
};

// One started routine. `top` owns the outermost coroutine and, through each promise's `child`, the
// ones it awaits, so destroying it destroys the whole chain.
struct Scheduler::Entry {
    RoutineId id;
    Ref<Component> owner;
    const Component* raw;
    std::string ownerType;
    Routine::Handle top;
    std::int64_t dueMicros = 0;
    int waitFrame = 0;
    long long waitFixedPass = 0;
    // Set while Run works on this entry: the coroutine may be executing then and must not be
    // destroyed.
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

namespace {
// The innermost routine is the one that really waits: if A awaits B and B awaits C, Leaf(A) is C.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
// Walks down from the top because promises hold no link upwards. For A, B and C as above, the
// parent of C is B; A has none, which tells Run that the whole routine has ended.
Routine::Handle ParentOf(Routine::Handle top, Routine::Handle leaf) {
    for (Routine::Handle h = top; h; h = h.promise().child)
        if (h.promise().child == leaf) return h;
    return {};
}
}  // namespace

Scheduler::Scheduler(World& w) : world(w) {}
Scheduler::~Scheduler() {
    Clear();
}

std::int64_t Scheduler::Now() const {
    return world.impl->scaledMicros;
}
std::int64_t Scheduler::RealNow() const {
    return world.impl->unscaledMicros;
}
int Scheduler::FrameNow() const {
    return world.clock.frameCount;
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void Scheduler::Invoke(Component& target, std::string_view method, float delay, float repeatRate) {
    if (!target.IsAlive()) return;
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Component>(&target);
    inv->raw = &target;
    inv->method = std::string(method);
    inv->dueMicros = Now() + ToMicros(std::max(0.0f, delay));
    // Negative means once, 0 means once per frame, and a positive value is a fixed period.
    inv->rateMicros = repeatRate < 0 ? -1 : ToMicros(repeatRate);
    invocations.push_back(std::move(inv));
}

void Scheduler::CancelInvoke(const Component& target) {
    // Only marked, since the caller may be a method that TickFrame is running while it walks this
    // list.
    for (auto& inv : invocations)
        if (inv->raw == &target) inv->cancelled = true;
}

void Scheduler::CancelInvoke(const Component& target, std::string_view method) {
    for (auto& inv : invocations)
        if (inv->raw == &target && inv->method == method) inv->cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target) const {
    // Cancelled entries and those of destroyed targets linger until a tick clears them, so they
    // are filtered out here.
    return std::any_of(invocations.begin(), invocations.end(),
                       [&](auto& inv) { return !inv->cancelled && inv->raw == &target && inv->target; });
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(invocations.begin(), invocations.end(), [&](auto& inv) {
        return !inv->cancelled && inv->raw == &target && inv->method == method && inv->target;
    });
}

std::size_t Scheduler::PendingInvokes() const {
    return static_cast<std::size_t>(std::count_if(invocations.begin(), invocations.end(),
                                                  [](auto& inv) { return !inv->cancelled && inv->target; }));
}

// ---------------------------------------------------------------------------------------
// Routines

RoutineId Scheduler::StartRoutine(Component& owner, Routine routine) {
    // 0 stands for "nothing started". `routine` still owns its coroutine on this path and destroys
    // it on return.
    if (!routine.Valid() || !owner.IsAlive()) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        world.log().Error("Coroutine couldn't be started because the game object '" + owner.name() +
                          "' is inactive");
        return 0;
    }
    auto e = std::make_unique<Entry>();
    e->id = ++lastId;
    e->owner = Ref<Component>(&owner);
    e->raw = &owner;
    e->ownerType = owner.TypeName();
    e->top = routine.Release();
    // Stays valid when the body starts further routines, because the vector holds pointers to the
    // entries.
    Entry& ref = *e;
    routines.push_back(std::move(e));
    RoutineId id = ref.id;
    Run(ref);
    // Returned even when the body has already run to its end; IsRunning is then false for it.
    return id;
}

void Scheduler::Release(Entry& e) {
    if (!e.top) return;
    // Emptied before the destroy, so a destructor inside the coroutine that leads back here finds
    // nothing left to destroy.
    Routine::Handle h = std::exchange(e.top, {});
    h.destroy();
}

void Scheduler::StopRoutine(RoutineId id) {
    for (auto& e : routines)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // A routine that stops itself runs on to its next suspension, and Run then releases
            // it.
            if (!e->running) Release(*e);
        }
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& e : routines)
        if (e->raw == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) Release(*e);
        }
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines.begin(), routines.end(),
                       [&](auto& e) { return e->id == id && !e->stopped && !e->finished; });
}

std::size_t Scheduler::RunningRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](auto& e) { return !e->stopped && !e->finished; }));
}

void Scheduler::RecordWait(Entry& e) {
    // The innermost routine holds the wait, and its deadline counts from now: 0.5 s begun at
    // 2,000,000 is due at 2,500,000. Negative waits count as 0.
    Routine::promise_type& p = Leaf(e.top).promise();
    e.waitFrame = FrameNow();
    e.waitFixedPass = fixedPasses;
    if (p.waitKind == Routine::WaitKind::Seconds)
        e.dueMicros = Now() + ToMicros(std::max(0.0f, p.waitSeconds));
    else if (p.waitKind == Routine::WaitKind::Realtime)
        e.dueMicros = RealNow() + ToMicros(std::max(0.0f, p.waitSeconds));
}

// Resumes the innermost waiting routine, then keeps going until it waits again: a finished
// child hands control back to its parent at once, a new child starts at once.
void Scheduler::Run(Entry& e) {
    ++depth;
    e.running = true;
    Routine::Handle next = Leaf(e.top);
    for (int guard = 0; next; ++guard) {
        if (guard > kMaxResumesPerRun) {
            world.log().Error("A routine of " + e.ownerType + " never waits; stopped");
            e.stopped = true;
            break;
        }
        // Reset so that an unfinished leaf with None after the resume is a coroutine that has not
        // begun, which is how a newly awaited child is recognised below.
        next.promise().waitKind = Routine::WaitKind::None;
        next.resume();
        next = {};
        if (e.stopped) break;
        // Looked up again, since the resumed body may have attached a child.
        Routine::Handle leaf = Leaf(e.top);
        if (leaf.done()) {
            if (std::exception_ptr error = leaf.promise().error) {
                try {
                    std::rethrow_exception(error);
                } catch (...) {
                    World::Impl::ReportException(world, "in a routine of " + e.ownerType);
                }
                // An error ends the whole chain; routines awaiting this one are not resumed.
                e.finished = true;
                break;
            }
            Routine::Handle parent = ParentOf(e.top, leaf);
            if (!parent) {
                e.finished = true;
                break;
            }
            parent.promise().child.destroy();
            // Without this, Leaf would follow a dead handle and the parent's promise would destroy
            // the child a second time.
            parent.promise().child = {};
            next = parent;
            continue;
        }
        if (leaf.promise().waitKind == Routine::WaitKind::None) {
            next = leaf;  // a child awaited just now: run it up to its first wait
            continue;
        }
        RecordWait(e);
    }
    e.running = false;
    if (e.stopped || e.finished) Release(e);
    --depth;
}

bool Scheduler::Ready(Entry& e) {
    if (!e.top || e.stopped || e.finished) return false;
    // The owner was destroyed while the routine waited, so it is dropped without running any more
    // of its body.
    if (!e.owner) {
        e.stopped = true;
        Release(e);
        return false;
    }
    Routine::promise_type& p = Leaf(e.top).promise();
    using K = Routine::WaitKind;
    if (p.waitKind == K::FixedStep || p.waitKind == K::None || p.waitKind == K::Child) return false;
    // Whatever a routine waits for, it resumes in a later frame than the one it waited in.
    if (FrameNow() <= e.waitFrame) return false;
    switch (p.waitKind) {
        case K::Frame:
            return true;
        case K::Seconds:
            return Now() >= e.dueMicros;
        case K::Realtime:
            return RealNow() >= e.dueMicros;
        case K::Until:
        case K::While: {
            bool value = false;
            try {
                // Evaluated once per TickFrame, starting with the frame after the wait began. An
                // empty condition counts as true.
                value = p.condition ? p.condition() : true;
            } catch (...) {
                World::Impl::ReportException(world, "in a wait condition of a routine of " + e.ownerType);
                e.stopped = true;
                Release(e);
                return false;
            }
            return p.waitKind == K::Until ? value : !value;
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------
// Ticks

void Scheduler::TickFrame() {
    ++depth;
    int frame = FrameNow();
    // Read once, so every delayed call in this tick is measured against the same moment.
    std::int64_t now = Now();
    // Calls made inside a call wait for the next tick.
    std::size_t n = invocations.size();
    for (std::size_t i = 0; i < n; ++i) {
        Invocation* inv = invocations[i].get();
        if (inv->cancelled) continue;
        if (!inv->target) {
            inv->cancelled = true;
            continue;
        }
        // Catches up on missed periods: due at 1,000,000 with rate 100,000 and now 1,350,000, it
        // calls four times and is next due at 1,400,000. What the cap cuts off stays due for the
        // next tick.
        for (int calls = 0; calls < kMaxCallsPerFrame && !inv->cancelled && now >= inv->dueMicros; ++calls) {
            if (inv->rateMicros == 0 && inv->lastFrame == frame) break;
            // Fetched anew for each call, because the previous one may have destroyed the
            // component.
            Component* c = inv->target.get();
            if (!c) {
                inv->cancelled = true;
                break;
            }
            inv->lastFrame = frame;
            bool once = inv->rateMicros < 0;
            // Cancelled before the call, so the method sees itself as no longer pending and can
            // Invoke itself again as a new entry.
            if (once) inv->cancelled = true;
            // Stays true when the method throws, so a repeating call goes on after the exception
            // is reported.
            bool known = true;
            try {
                known = c->CallMethod(inv->method);
            } catch (...) {
                World::Impl::ReportException(world, std::string("in ") + c->TypeName() + "." + inv->method);
            }
            if (!known) {
                world.log().Warning(std::string("Trying to Invoke method: ") + c->TypeName() + "." +
                                    inv->method + " couldn't be called.");
                inv->cancelled = true;
                break;
            }
            if (once || inv->rateMicros == 0) break;
            // Advances from the due time and not from now, so late frames cause no drift.
            inv->dueMicros += inv->rateMicros;
        }
    }

    // Counted after the delayed calls, so routines they started are included, but Ready holds
    // those back until a later frame. Routines started inside this loop lie beyond `m`.
    std::size_t m = routines.size();
    for (std::size_t i = 0; i < m; ++i) {
        Entry& e = *routines[i];
        if (Ready(e)) Run(e);
    }
    --depth;
    Compact();
}

void Scheduler::TickFixedStep() {
    ++depth;
    // Raised before the loop: a wait recorded at pass 7 resumes in pass 8, and if the routine
    // waits again it records 8 and is left alone until pass 9.
    ++fixedPasses;
    std::size_t m = routines.size();
    for (std::size_t i = 0; i < m; ++i) {
        Entry& e = *routines[i];
        if (!e.top || e.stopped || e.finished) continue;
        if (!e.owner) {
            e.stopped = true;
            Release(e);
            continue;
        }
        if (Leaf(e.top).promise().waitKind == Routine::WaitKind::FixedStep && e.waitFixedPass < fixedPasses)
            Run(e);
    }
    --depth;
    Compact();
}

void Scheduler::Compact() {
    // An outer tick or Run still holds indexes or references into these lists.
    if (depth > 0) return;
    std::erase_if(invocations, [](auto& inv) { return inv->cancelled; });
    std::erase_if(routines, [](auto& e) { return !e->top && !e->running; });
}

void Scheduler::Clear() {
    for (auto& e : routines) {
        e->stopped = true;
        // A running routine is only marked; Run releases it once the coroutine suspends, and a
        // later Compact removes the entry.
        if (!e->running) Release(*e);
    }
    for (auto& inv : invocations) inv->cancelled = true;
    Compact();
}

}  // namespace engine
