#pragma once
// Moves its object over the World's nav mesh toward a destination, avoiding the other agents.
//
// While enabled (and its object active) the agent belongs to the NavMesh crowd: switching it
// on puts it on the mesh at its object's position (the nearest polygon), switching it off
// takes it out and forgets its path. Each physics step the crowd moves it at up to `speed`,
// changing velocity by at most `acceleration` per second, and the agent writes the result to
// its object: the position (on the mesh surface plus `baseOffset`) and, with
// `updateRotation`, a turn about the vertical axis toward the direction of travel at
// `angularSpeed` degrees per second. The public settings may change at any time; the next
// step hands them to the crowd. Moving the object from outside (a teleport) while enabled
// places the agent again where the object now is, as Warp does.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // height of the object above the mesh surface
    bool updateRotation = true;
    bool autoBraking = true;  // slow down to arrive at stoppingDistance rather than overshoot
    bool isStopped = false;   // keeps the path but stands still

    // Asks for a path to `target` (snapped to the mesh). False, and nothing changes, when
    // the agent is off (disabled or its object inactive), not on a mesh, or `target` is
    // nowhere near the mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return hasDestination ? target : position(); }
    // Moves the agent (and its object) to the mesh point nearest `position`; drops the path.
    bool Warp(Vector3 position);
    void ResetPath();

    Vector3 velocity() const;
    Vector3 nextPosition() const;  // where the agent is on the mesh
    // Length of the path still to go; 0 without a path; an estimate while one is computed.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex >= 0 && !offMesh; }
    bool isOnOffMeshLink() const;

    ~NavMeshAgent() override;
    NB_TYPENAME(NavMeshAgent)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMesh;
    Vector3 position() const;
    void Place();  // joins the crowd at the object's position
    void Leave();  // leaves the crowd
    void PushParams(float effectiveSpeed, int detail);
    void BeforeStep();         // external moves, braking, parameters
    void AfterStep(float dt);  // writes the crowd's result to the object
    // True when the crowd does not steer this agent in step `step` (see NavMesh::SetDetailFocus);
    // otherwise readies it to be steered.
    bool CoastsThisStep(unsigned step);
    bool CanCoast() const;  // walking along a path, where the crowd's work can wait
    void Coast(float dt);   // moves on along the corridor at the current velocity
    float CornerDistance() const;

    NavMesh* service = nullptr;  // set while registered; cleared by the service on its death
    int crowdIndex = -1;
    bool offMesh = false;  // in the crowd but no polygon was near enough
    bool hasDestination = false;
    Vector3 target;
    float slidSinceSearch = 0.0f;  // how far the destination slid since the last full search
    Vector3 lastWritten;           // object position the agent last set
    bool wroteOnce = false;
    // Parameters last handed to the crowd.
    float pushedSpeed = -1, pushedAccel = -1, pushedRadius = -1, pushedHeight = -1;
    int pushedDetail = 0;      // NavMesh::DetailLevel the crowd has
    unsigned lastSteered = 0;  // NavMesh step in which the crowd last steered the agent
};

}  // namespace engine
