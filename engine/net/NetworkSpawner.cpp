/*
 * Mirrors the room's spawned objects as GameObjects, driven by the room client's events. Spawn
 * only sends a request; the copy is made in Build, when the client reports the object, whoever
 * asked for it. Start subscribes first and then builds what the room already holds. Leaving the
 * room destroys the live copies.
 */
#include "engine/net/NetworkSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/SyncComponent.h"

namespace engine {

void NetworkSpawner::AddTemplate(Prefab prefab) {
    // Copied out first, because the move on the next line may leave prefab.name empty. A template
    // with the same name is replaced.
    std::string name = prefab.name;
    templates[name] = std::move(prefab);
}

std::uint32_t NetworkSpawner::Spawn(const std::string& templateName, Vector3 position, Quaternion rotation) {
    IRoomClient* client = world().TryService<IRoomClient>();
    if (!client || !client->InRoom()) return 0;
    return client->RequestSpawn(templateName, position, rotation);
}

GameObject* NetworkSpawner::Find(NetworkId id) const {
    auto it = built.find(id);
    return it == built.end() ? nullptr : it->second.get();
}

void NetworkSpawner::Start() {
    IRoomClient* client = world().TryService<IRoomClient>();
    if (!client) return;
    client->onSpawned.Subscribe(*this, [this](const SpawnedObject& o) { Build(o); });
    client->onDespawned.Subscribe(*this, [this](NetworkId id) { Remove(id); });
    client->onLeftRoom.Subscribe(*this, [this] {
        for (auto& [id, object] : built)
            if (GameObject* go = object.get()) world().Destroy(go);
        built.clear();
    });
    if (!client->InRoom()) return;
    // A copy of the table: building may raise events that change it.
    std::map<NetworkId, SpawnedObject> present = client->spawned();
    for (const auto& [id, o] : present) Build(o);
}

void NetworkSpawner::Build(const SpawnedObject& object) {
    // A repeated report of a live object is ignored. If the copy was destroyed locally, its handle
    // reads null and it is built again.
    if (Find(object.netId)) return;
    auto it = templates.find(object.templateName);
    if (it == templates.end()) {
        world().log().Warning("Network spawner: no template \"" + object.templateName + "\" for object " +
                              std::to_string(object.netId) + " of " + object.owner);
        return;
    }
    IRoomClient* client = world().TryService<IRoomClient>();
    GameObject* go = world().Instantiate(it->second, object.position, object.rotation);
    if (!go || !client) return;
    built[object.netId] = Ref<GameObject>(go);
    std::vector<SyncComponent*> synced = go->GetComponentsInChildren<SyncComponent>(true);
    if (synced.size() >= net::kSpawnedIdStride)
        world().log().Warning("Network spawner: \"" + object.templateName + "\" has " +
                              std::to_string(synced.size()) + " synchronised components; only " +
                              std::to_string(net::kSpawnedIdStride - 1) + " are networked");
    // The object keeps the first id of its block, so components take offsets 1 to 15: with i = 14
    // the id is netId + 15, and one more would land on the next block's first id.
    for (std::size_t i = 0; i < synced.size() && i + 1 < net::kSpawnedIdStride; ++i)
        client->Register(*synced[i], object.netId + 1 + static_cast<NetworkId>(i), object.mine);
    // Instantiate has already set the pose, so the transform is bound as placed and blends towards
    // the first pose received unless it is beyond snapDistance.
    if (auto* nt = go->GetComponent<NetworkTransform>()) nt->Bind(object.netId, object.mine, true);
    onObjectSpawned.Invoke(*go, object);
}

void NetworkSpawner::Remove(NetworkId id) {
    auto it = built.find(id);
    if (it == built.end()) return;
    if (GameObject* go = it->second.get()) world().Destroy(go);
    built.erase(it);
}

}  // namespace engine
