#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {
// Closer than this to the destination counts as arrived when stoppingDistance is 0.
constexpr float kArriveTolerance = 0.05f;
// Small moves of the destination slide the end of the current path instead of searching
// again, so that chasing a moving target costs little.
constexpr float kSlideTargetLimit = 1.5f;
// After the end has slid this far in all, the next move searches afresh: sliding can leave
// a detour behind that the crowd's local shortening does not undo.
constexpr float kSlideReplanDistance = 15.0f;
// A destination this close to the one whose path is still being searched keeps that search.
constexpr float kPendingKeepDistance = 1.0f;

// Crowd settings by detail level (NavMesh::DetailLevel): query range and path optimisation
// range in agent radii, steering flags and avoidance type.
struct DetailSettings {
    float queryRadii, optimizeRadii;
    unsigned char flags, avoidance;
};
constexpr unsigned char kFullFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                     DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr DetailSettings kDetail[NavMesh::kDetailLevels] = {
    {12.0f, 30.0f, kFullFlags, 1},
    // A few metres from a player: everything still steers, over a smaller range and with
    // half the avoidance samples.
    {8.0f, 20.0f, kFullFlags, 3},
    {6.0f, 15.0f, static_cast<unsigned char>(kFullFlags & ~DT_CROWD_OPTIMIZE_TOPO), 2},
    // Far out: no avoidance (the walls around go unused, so a middling range keeps their
    // refresh rare) and no shortcut test along the path each step; the corridor still holds.
    {4.0f, 15.0f, DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION, 2},
};

void ApplyDetail(dtCrowdAgentParams& params, int detail) {
    const DetailSettings& d = kDetail[detail];
    params.collisionQueryRange = params.radius * d.queryRadii;
    params.pathOptimizationRange = params.radius * d.optimizeRadii;
    params.updateFlags = d.flags;
    params.obstacleAvoidanceType = d.avoidance;
}

unsigned Mix(unsigned h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The step of a cycle of `every` steps in which the crowd steers an agent at `p`. The crowd
// pushes apart only agents it steers together, so agents close to each other must share the
// step: it is drawn per square of kPhaseCell metres, and the squares shift each cycle, so
// that two agents near each other but on two sides of a square's edge meet the next cycle.
constexpr float kPhaseCell = 6.0f;
unsigned SteerPhase(const float* p, unsigned cycle, unsigned every) {
    const unsigned shift = Mix(cycle * 0x9E3779B9u + 1u);
    const float ox = static_cast<float>(shift & 0xFFFFu) / 65536.0f * kPhaseCell;
    const float oz = static_cast<float>(shift >> 16) / 65536.0f * kPhaseCell;
    const auto cx = static_cast<unsigned>(static_cast<int>(std::floor((p[0] + ox) / kPhaseCell)));
    const auto cz = static_cast<unsigned>(static_cast<int>(std::floor((p[2] + oz) / kPhaseCell)));
    return Mix(cx * 0x8DA6B343u ^ cz * 0xD8163841u ^ cycle * 0xCB1AB31Fu) % every;
}

bool Pending(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

Vector3 NavMeshAgent::position() const {
    if (crowdIndex >= 0 && service && service->crowd())
        return V(service->crowd()->getAgent(crowdIndex)->npos);
    return transform().position() - Vector3(0, baseOffset, 0);
}

NavMeshAgent::~NavMeshAgent() {
    if (service) service->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    NavMesh& nav = world().Service<NavMesh>();
    nav.Register(this);
}

void NavMeshAgent::OnDisable() {
    if (service) service->Unregister(this);
}

void NavMeshAgent::OnDestroy() {
    if (service) service->Unregister(this);
}

void NavMeshAgent::Place() {
    crowdIndex = -1;
    offMesh = false;
    if (!service || !service->crowd()) return;
    Vector3 at = transform().position() - Vector3(0, baseOffset, 0);
    lastWritten = transform().position();
    wroteOnce = true;  // also remembers where a failed placement was tried
    unsigned int ref = 0;
    Vector3 on;
    if (!service->Snap(at, service->queryExtents(), ref, on)) {
        offMesh = true;
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = isStopped ? 0.0f : speed;
    params.separationWeight = 2.0f;
    pushedDetail = service->DetailLevel(on);
    ApplyDetail(params, pushedDetail);
    params.queryFilterType = 0;
    params.userData = this;
    int idx = service->crowd()->addAgent(&on.x, &params);
    if (idx < 0) {
        offMesh = true;
        if (!service->warnedFull) {
            service->warnedFull = true;
            world().log().Warning("Nav mesh: more than " + std::to_string(NavMesh::kMaxAgents) +
                                  " agents; \"" + name() + "\" stays where it is");
        }
        return;
    }
    crowdIndex = idx;
    lastSteered = service->stepCount;
    pushedSpeed = params.maxSpeed, pushedAccel = acceleration, pushedRadius = radius, pushedHeight = height;
    transform().SetPosition(on + Vector3(0, baseOffset, 0));
    lastWritten = transform().position();
    if (hasDestination) {
        Vector3 again = target;
        hasDestination = false;
        SetDestination(again);
    }
}

void NavMeshAgent::Leave() {
    if (crowdIndex >= 0 && service && service->crowd()) service->crowd()->removeAgent(crowdIndex);
    crowdIndex = -1;
    offMesh = false;
    hasDestination = false;
    wroteOnce = false;
}

bool NavMeshAgent::SetDestination(Vector3 t) {
    if (!isActiveAndEnabled() || !service || crowdIndex < 0) return false;
    dtCrowd* crowd = service->crowd();
    if (!crowd) return false;
    unsigned int ref = 0;
    Vector3 on;
    if (!service->SnapTarget(t, ref, on)) return false;
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex);
    // A path to nearly the same point is still being searched: let it finish rather than
    // start again each step; once it is found the end slides to where the target is.
    if (hasDestination && Pending(ag->targetState) && Vector3::Distance(on, target) < kPendingKeepDistance)
        return true;
    if (hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial) {
        float moved = Vector3::Distance(on, target);
        if (moved < 1e-4f) return true;
        if (moved < kSlideTargetLimit && slidSinceSearch + moved < kSlideReplanDistance &&
            ag->corridor.moveTargetPosition(&on.x, service->query(), crowd->getFilter(0))) {
            Vector3 reached = V(ag->corridor.getTarget());
            Vector3 d = reached - on;
            if (d.x * d.x + d.z * d.z < 1e-4f && std::fabs(d.y) < 0.5f) {
                ag->targetRef = ag->corridor.getLastPoly();
                ag->targetPos[0] = reached.x, ag->targetPos[1] = reached.y, ag->targetPos[2] = reached.z;
                target = reached;
                slidSinceSearch += moved;
                return true;
            }
        }
    }
    if (!crowd->requestMoveTarget(crowdIndex, ref, &on.x)) return false;
    hasDestination = true;
    target = on;
    slidSinceSearch = 0.0f;
    return true;
}

bool NavMeshAgent::Warp(Vector3 p) {
    if (!isActiveAndEnabled() || !service || !service->crowd()) return false;
    if (crowdIndex >= 0) service->crowd()->removeAgent(crowdIndex);
    crowdIndex = -1;
    hasDestination = false;
    transform().SetPosition(p);
    Place();
    return isOnNavMesh();
}

void NavMeshAgent::ResetPath() {
    if (crowdIndex >= 0 && service && service->crowd()) service->crowd()->resetMoveTarget(crowdIndex);
    hasDestination = false;
}

Vector3 NavMeshAgent::velocity() const {
    if (crowdIndex < 0 || !service || !service->crowd()) return Vector3::zero();
    return V(service->crowd()->getAgent(crowdIndex)->vel);
}

Vector3 NavMeshAgent::nextPosition() const {
    return position();
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination || crowdIndex < 0 || !service || !service->crowd()) return false;
    unsigned char s = service->crowd()->getAgent(crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_VALID || Pending(s);
}

bool NavMeshAgent::pathPending() const {
    if (!hasDestination || crowdIndex < 0 || !service || !service->crowd()) return false;
    return Pending(service->crowd()->getAgent(crowdIndex)->targetState);
}

bool NavMeshAgent::isOnOffMeshLink() const {
    if (crowdIndex < 0 || !service || !service->crowd()) return false;
    return service->crowd()->getAgent(crowdIndex)->state == DT_CROWDAGENT_STATE_OFFMESH;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination || crowdIndex < 0) return 0.0f;
    return CornerDistance();
}

float NavMeshAgent::CornerDistance() const {
    const dtCrowdAgent* ag = service->crowd()->getAgent(crowdIndex);
    Vector3 prev = V(ag->npos);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->ncorners == 0 || Pending(ag->targetState))
        return Vector3::Distance(prev, target);
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = V(&ag->cornerVerts[i * 3]);
        d += Vector3::Distance(prev, c);
        prev = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Vector3::Distance(prev, target);
    return d;
}

void NavMeshAgent::PushParams(float effectiveSpeed, int detail) {
    if (effectiveSpeed == pushedSpeed && acceleration == pushedAccel && radius == pushedRadius &&
        height == pushedHeight && detail == pushedDetail)
        return;
    dtCrowd* crowd = service->crowd();
    dtCrowdAgentParams params = crowd->getAgent(crowdIndex)->params;
    params.maxSpeed = std::max(0.0f, effectiveSpeed);
    params.maxAcceleration = std::max(0.0f, acceleration);
    params.radius = std::max(0.0f, radius);
    params.height = std::max(0.01f, height);
    ApplyDetail(params, detail);
    crowd->updateAgentParameters(crowdIndex, &params);
    pushedSpeed = effectiveSpeed, pushedAccel = acceleration, pushedRadius = radius, pushedHeight = height;
    pushedDetail = detail;
}

void NavMeshAgent::BeforeStep() {
    // Someone moved the object (a teleport): put the agent where it now is.
    Vector3 now = transform().position();
    if (wroteOnce && (now - lastWritten).sqrMagnitude() > 1e-6f) {
        Vector3 keep = target;
        bool had = hasDestination;
        if (crowdIndex >= 0) service->crowd()->removeAgent(crowdIndex);
        Place();
        if (had && crowdIndex >= 0 && !hasDestination) SetDestination(keep);
    }
    if (crowdIndex < 0) return;

    float wanted = isStopped ? 0.0f : std::max(0.0f, speed);
    const dtCrowdAgent* ag = service->crowd()->getAgent(crowdIndex);
    if (hasDestination && wanted > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->state == DT_CROWDAGENT_STATE_WALKING) {
        float rem = CornerDistance();
        float stopAt = std::max(0.0f, stoppingDistance);
        if (rem <= std::max(stopAt, kArriveTolerance))
            wanted = 0.0f;
        else if (autoBraking && acceleration > 0)
            wanted = std::min(wanted, std::sqrt(2.0f * acceleration * (rem - stopAt)));
    }
    PushParams(wanted, service->DetailLevel(V(ag->npos)));
}

bool NavMeshAgent::CoastsThisStep(unsigned step) {
    if (crowdIndex < 0) return false;
    const unsigned every = static_cast<unsigned>(NavMesh::kSteerEvery[pushedDetail]);
    if (every <= 1) {
        lastSteered = step;
        return false;
    }
    const dtCrowdAgent* ag = service->crowd()->getAgent(crowdIndex);
    if (!CanCoast() || step % every == SteerPhase(ag->npos, step / every, every)) {
        // The crowd turns the velocity by at most maxAcceleration * dt in a step it steers:
        // after n steps of coasting it may turn n times that, so the agent gathers speed as
        // fast as one steered on every step.
        const unsigned gap = std::clamp(step - lastSteered, 1u, 2 * every);
        lastSteered = step;
        service->crowd()->getEditableAgent(crowdIndex)->params.maxAcceleration =
            std::max(0.0f, acceleration) * static_cast<float>(gap);
        return false;
    }
    return true;
}

bool NavMeshAgent::CanCoast() const {
    // Only walking along a path coasts: links, a new request and a finished search (the
    // crowd's queue keeps the result only a couple of steps) are the crowd's to handle.
    dtCrowd* crowd = service->crowd();
    const dtCrowdAgent* ag = crowd->getAgent(crowdIndex);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            break;
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            if (!dtStatusInProgress(crowd->getPathQueue()->getRequestStatus(ag->targetPathqRef)))
                return false;
            break;
        default:
            return false;
    }
    return ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION);
}

void NavMeshAgent::Coast(float dt) {
    dtCrowdAgent* ag = service->crowd()->getEditableAgent(crowdIndex);
    const float next[3] = {ag->npos[0] + ag->vel[0] * dt, ag->npos[1] + ag->vel[1] * dt,
                           ag->npos[2] + ag->vel[2] * dt};
    ag->corridor.movePosition(next, service->query(),
                              service->crowd()->getFilter(ag->params.queryFilterType));
    const float* at = ag->corridor.getPos();
    ag->npos[0] = at[0], ag->npos[1] = at[1], ag->npos[2] = at[2];
}

void NavMeshAgent::AfterStep(float dt) {
    if (crowdIndex < 0) return;
    const dtCrowdAgent* ag = service->crowd()->getAgent(crowdIndex);
    Transform& t = transform();
    t.SetPosition(V(ag->npos) + Vector3(0, baseOffset, 0));
    lastWritten = t.position();
    if (updateRotation) {
        Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        if (flat.sqrMagnitude() > 1e-4f) {
            Quaternion want = Quaternion::LookRotation(flat.normalized());
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), want, std::max(0.0f, angularSpeed) * dt));
        }
    }
}

}  // namespace engine
