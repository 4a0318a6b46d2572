/*
 * Passes a component's requests on to its owner or to the world's scheduler. The forwarding calls
 * go through `owner` unchecked, so they need a component that is attached to an object. SetEnabled
 * does more: it records the flag, then has the World deliver the matching hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}
World& Component::world() const {
    return owner->world();
}
const std::string& Component::name() const {
    return owner->name();
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && isEnabled && owner && owner->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // Raised even when no hook follows, so that the run state components cached at an older
    // version counts as stale.
    if (owner) ++owner->world().impl->runVersion;
    // During a build only the flag changes; waking waits until the build ends.
    if (!owner || inBuild || !IsAlive()) return;
    World& w = world();
    WorldScope scope(w);
    if (value)
        World::Impl::Wake(w, *this);
    else
        World::Impl::Disable(w, *this);
}

// End of the chain NB_METHODS builds: each class tries its own table, then its base, so arriving
// here means no name matched.
bool Component::CallMethod(std::string_view) {
    return false;
}

void Component::Invoke(std::string_view method, float delay) {
    world().scheduler().Invoke(*this, method, delay);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    // A negative rate is treated as 0.
    world().scheduler().Invoke(*this, method, delay, repeatRate < 0 ? 0.0f : repeatRate);
}
void Component::CancelInvoke() {
    world().scheduler().CancelInvoke(*this);
}
void Component::CancelInvoke(std::string_view method) {
    world().scheduler().CancelInvoke(*this, method);
}
bool Component::IsInvoking() const {
    return world().scheduler().IsInvoking(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return world().scheduler().IsInvoking(*this, method);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return world().scheduler().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    world().scheduler().StopRoutine(id);
}
void Component::StopAllCoroutines() {
    world().scheduler().StopRoutines(*this);
}

}  // namespace engine
