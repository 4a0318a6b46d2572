#pragma once
// The seam between synchronised components and the room package. The World holds the
// transport as a service (world.SetService<IRoomTransport>(...)); with none, or while not
// in a room, every component runs offline: broadcasts run locally only.
//
// The transport gives each synchronised component of the room a network id (the same on
// every client for the same object: from its scene path, or from the spawner), sends calls
// and field values for that id to the other clients, and hands what arrives to the
// component with that id on this client (SyncComponent::DeliverRemote / DeliverField), on
// the main thread, with the sender's user name. NetworkRegistry does the bookkeeping.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/RemoteArgs.h"

namespace engine {

class SyncComponent;

using NetworkId = std::uint32_t;
inline constexpr NetworkId kNoNetworkId = 0;
// The room's owner record: the server keeps it and decides who may write it. The component
// holding it registers with this id and names its synchronised string field "ownerName".
inline constexpr NetworkId kOwnerRecordNetworkId = 1;
inline constexpr const char* kOwnerRecordField = "ownerName";
// Ids of scene objects stay below this; the spawner's objects get ids from it up.
inline constexpr NetworkId kFirstSpawnedNetworkId = 0x80000000u;

class IRoomTransport {
public:
    virtual ~IRoomTransport() = default;

    // True while this client is in a room.
    virtual bool InRoom() const = 0;
    // Delivers `method` with `args` to the component `id` on every other client of the room.
    virtual void SendRemote(NetworkId id, const std::string& method, const std::vector<RemoteArg>& args) = 0;
    // Gives the field `field` of component `id` its new value on every other client.
    virtual void SendField(NetworkId id, const std::string& field, const SyncValue& value) = 0;

    // Routes calls for `id` to `component` and sets the component's identity; `isMine` when
    // this client owns the component's object (it writes its owner-only fields).
    virtual void Register(SyncComponent& component, NetworkId id, bool isMine) = 0;
    virtual void Unregister(SyncComponent& component) = 0;
};

}  // namespace engine
