#pragma once
// Carries an object's pose across the room. On the client that moves the object it sends the
// world pose every physics step (unreliable; a still object only every `idleSteps` steps); on
// the other clients the copy follows the latest pose received, smoothed at physics rate, and
// jumps when it is farther than `snapDistance` (a teleport).
//
// The spawner binds the transforms of the objects it builds; a scene object (a networked
// enemy) is bound by whoever sets it up, moved by the room's owner.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/RoomTransport.h"

namespace engine {

class NetworkTransform : public Component {
public:
    NB_TYPENAME(NetworkTransform)

    // `sends`: this client moves the object; otherwise the copy follows the room, jumping to
    // the first pose unless `placed` says it already stands where the room last saw it.
    void Bind(NetworkId id, bool sends, bool placed = false);
    NetworkId networkId() const { return id; }
    bool sends() const { return sending; }

    float smoothing = 15.0f;    // per second: how fast a copy closes the gap
    float snapDistance = 5.0f;  // metres
    int idleSteps = 10;

    void FixedUpdate() override;

private:
    NetworkId id = kNoNetworkId;
    bool sending = false;
    bool placed = false;  // the copy has taken its first pose
    int stillSteps = 0;
    Vector3 lastSentPosition;
    Quaternion lastSentRotation;
};

}  // namespace engine
