/*
 * Each physics step either sends this object's pose or moves the copy towards the latest one
 * received, as chosen in Bind. Without a room or an id the step does nothing.
 */
#include "engine/net/NetworkTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/RoomClient.h"

namespace engine {

void NetworkTransform::Bind(NetworkId networkId, bool sends, bool alreadyPlaced) {
    id = networkId;
    sending = sends;
    placed = alreadyPlaced;
    stillSteps = idleSteps;  // the first step sends
}

void NetworkTransform::FixedUpdate() {
    IRoomClient* client = world().TryService<IRoomClient>();
    if (!client || !client->InRoom() || id == kNoNetworkId) return;
    Transform& t = transform();
    if (sending) {
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        bool moved = !(p == lastSentPosition) || !(q == lastSentRotation);
        // With idleSteps at 10, nine still steps are skipped and the tenth sends. Movement skips
        // the count and sends at once.
        if (!moved && ++stillSteps < idleSteps) return;
        client->SendPose(id, p, q);
        lastSentPosition = p;
        lastSentRotation = q;
        stillSteps = 0;
        return;
    }
    Vector3 target;
    Quaternion targetRotation;
    if (!client->LatestPose(id, target, targetRotation)) return;
    if (!placed || Vector3::Distance(t.position(), target) > snapDistance) {
        t.SetPositionAndRotation(target, targetRotation);
        placed = true;
        return;
    }
    // The exponential makes the smoothing independent of step length: 15 per second with a 0.02 s
    // step gives k of about 0.26.
    float k = 1.0f - std::exp(-smoothing * world().time().fixedDeltaTime);
    t.SetPositionAndRotation(Vector3::Lerp(t.position(), target, k),
                             Quaternion::Slerp(t.rotation(), targetRotation, k));
}

}  // namespace engine
