#pragma once
// Builds the room's spawned objects in this World: one copy of the named template for every
// object the room holds, with its synchronised components registered under the object's ids
// (the object's id plus one, two, ... in the order GetComponentsInChildren finds them) and
// its NetworkTransform bound. When it starts it builds every object the room already has, so
// a reloaded scene gets every avatar back; objects the room removes are destroyed.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/net/RoomClient.h"

namespace engine {

class NetworkSpawner : public Component {
public:
    NB_TYPENAME(NetworkSpawner)

    // Templates by their name; spawning asks for one by that name.
    void AddTemplate(Prefab prefab);
    // Asks the room for an object of `templateName` owned by this client; the copy appears
    // here (and everywhere) once the server answers. 0 when not in a room.
    std::uint32_t Spawn(const std::string& templateName, Vector3 position, Quaternion rotation);
    // The copy of spawned object `id` in this World, or nullptr.
    GameObject* Find(NetworkId id) const;

    // Raised once a copy is built and registered.
    Event<GameObject&, const SpawnedObject&> onObjectSpawned;

    void Start() override;

private:
    void Build(const SpawnedObject& object);
    void Remove(NetworkId id);

    std::map<std::string, Prefab> templates;
    std::map<NetworkId, Ref<GameObject>> built;
};

}  // namespace engine
