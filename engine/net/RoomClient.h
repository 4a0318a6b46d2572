#pragma once
// What the game sees of the room package beyond the transport of synchronised components:
// the connection, the room list, creating, joining and leaving rooms, the users, the owner
// record and the room events. Events are raised from Poll(), which the game calls on its main
// thread once a frame; nothing arrives in between.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomTransport.h"

namespace engine {

struct RoomInfo {
    std::string name;  // full name: map prefix and typed name
    int users = 0;
};

// An object the server spawned for the room; its owner moves it and writes its fields.
struct SpawnedObject {
    NetworkId netId = kNoNetworkId;  // the first of its block of ids
    std::string owner;               // user name
    bool mine = false;
    std::uint32_t requestId = 0;
    std::string templateName;
    Vector3 position;  // where it was last seen
    Quaternion rotation;
};

struct RoomUserInfo {
    std::uint16_t id = 0;
    std::string name;
};

class IRoomClient : public IRoomTransport {
public:
    // Handles everything that arrived and raises the events; reconnects when the link is gone.
    virtual void Poll() = 0;
    virtual bool IsConnected() const = 0;

    // Asks for the list again; rooms() changes when it arrives.
    virtual void RefreshRoomList() = 0;
    virtual const std::vector<RoomInfo>& rooms() const = 0;

    // False when the request cannot go out (not connected, already in a room, invalid name).
    // The outcome arrives as onJoinedRoom or as lastCode().
    virtual bool CreateRoom(const std::string& fullName, std::uint16_t pin, int maxUsers = 0) = 0;
    virtual bool JoinRoom(const std::string& fullName, std::uint16_t pin) = 0;
    virtual void LeaveRoom() = 0;

    // The room as the server names it, empty outside a room.
    virtual const std::string& roomName() const = 0;
    // This client's user name (the server's, unique in the room).
    virtual const std::string& userName() const = 0;
    // Everyone in the room, this client included, in join order.
    virtual const std::vector<RoomUserInfo>& users() const = 0;
    virtual const std::string& ownerRecord() const = 0;

    // The code of the last refused connect, create, join or leave; Ok when none is pending.
    virtual net::RoomCode lastCode() const = 0;
    virtual void ClearLastCode() = 0;

    // ---- Spawner and poses ----
    // Asks the server for a networked object owned by this client; the answer is onSpawned
    // with the returned number as its requestId.
    virtual std::uint32_t RequestSpawn(const std::string& templateName, Vector3 position,
                                       Quaternion rotation) = 0;
    virtual void RequestDespawn(NetworkId id) = 0;
    // The pose of an object this client moves (its own spawned objects; scene objects while it
    // owns the room); unreliable, dropped quietly outside a room.
    virtual void SendPose(NetworkId id, Vector3 position, Quaternion rotation) = 0;
    // Every spawned object of the room, by id.
    virtual const std::map<NetworkId, SpawnedObject>& spawned() const = 0;
    // The latest pose received for `id`; false when none came since joining.
    virtual bool LatestPose(NetworkId id, Vector3& position, Quaternion& rotation) const = 0;

    // ---- Voice ----
    // One Opus frame of this client's voice, unreliable; dropped outside a room.
    virtual void SendVoice(std::uint16_t sequence, std::span<const std::uint8_t> opusFrame) = 0;

    Event<> onConnected;
    Event<> onDisconnected;
    Event<const std::string& /*room*/, const std::string& /*user*/> onJoinedRoom;
    Event<> onLeftRoom;
    Event<const std::string& /*user*/> onOtherJoinedRoom;
    Event<const std::string& /*user*/> onOtherLeftRoom;
    Event<const SpawnedObject&> onSpawned;
    Event<NetworkId> onDespawned;
    Event<NetworkId, Vector3, Quaternion> onPose;
    Event<const std::string& /*user*/, std::uint16_t /*sequence*/, const std::vector<std::uint8_t>& /*frame*/>
        onVoice;
};

}  // namespace engine
