#pragma once
// Delayed calls by method name and routines of one World. The loop ticks it after Update
// (delayed calls first, then routines) and after every physics step (routines waiting for
// WaitForFixedUpdate). Times are kept in whole microseconds, so a wait of 0.5 s ends on the
// same frame however long the World has been running.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- Delayed calls, in scaled time ----
    // Calls `method` on `target` (through CallMethod) after `delay` seconds; with
    // repeatRate >= 0, again every repeatRate seconds (0: once a frame) until cancelled.
    void Invoke(Component& target, std::string_view method, float delay, float repeatRate = -1.0f);
    void CancelInvoke(const Component& target);
    void CancelInvoke(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target) const;
    bool IsInvoking(const Component& target, std::string_view method) const;

    // ---- Routines ----
    // Runs the routine's body at once up to its first wait; 0 when it could not start
    // (no body, or the owner's object is inactive or destroyed).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t RunningRoutines() const;
    std::size_t PendingInvokes() const;

    // ---- Called by the loop ----
    void TickFrame();      // after Update
    void TickFixedStep();  // after each physics step
    void Clear();          // stops everything (World teardown)

private:
    struct Invocation;
    struct Entry;
    void Run(Entry& e);
    void Release(Entry& e);
    bool Ready(Entry& e);
    void RecordWait(Entry& e);
    void Compact();
    std::int64_t Now() const;
    std::int64_t RealNow() const;
    int FrameNow() const;

    World& world;
    std::vector<std::unique_ptr<Invocation>> invocations;
    std::vector<std::unique_ptr<Entry>> routines;
    RoutineId lastId = 0;
    long long fixedPasses = 0;
    int depth = 0;  // nested ticks and routine runs: entries are only erased at depth 0
};

}  // namespace engine
