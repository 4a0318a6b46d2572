#pragma once
// The room client over ENet, against the room server.
//
// Remote calls and field values go out on the ordered reliable channel, so the server and
// every receiver see one sender's calls in the order they were made; poses go unreliable and
// sequenced, voice unreliable. Incoming calls and values reach the components registered
// under their network id with the sending user's name. The latest value of every field the
// room has seen is kept here: a component registering later (a reloaded scene) gets the
// values at once.
//
// While the link is down the client tries again after `reconnectDelay`, doubling up to
// `maxReconnectDelay`; a lost link ends room membership (the server counts the client as
// gone).
#include <chrono>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkRegistry.h"
#include "engine/net/RoomClient.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine {

struct RoomClientOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = net::kDefaultPort;
    // The user name asked for when creating or joining; empty takes the server's suggestion.
    std::string userName;
    double reconnectDelay = 1.0;
    double maxReconnectDelay = 8.0;
    double timeout = 8.0;  // seconds of silence before the link counts as lost
};

// Reads a server setting: "host" or "host:port" (an empty text keeps the options' values).
// False, leaving `options` as they were, for a bad port or an empty host.
bool ParseServerAddress(std::string_view text, RoomClientOptions& options);

// Makes a room client the World's room service (and so the transport of its synchronised
// components), attached to the World's frame.
class EnetRoomClient;
EnetRoomClient& InstallRoomClient(World& world, RoomClientOptions options);

class EnetRoomClient final : public IRoomClient {
public:
    EnetRoomClient(Log& log, RoomClientOptions options);
    ~EnetRoomClient() override;
    EnetRoomClient(const EnetRoomClient&) = delete;
    EnetRoomClient& operator=(const EnetRoomClient&) = delete;

    // ---- IRoomClient ----
    void Poll() override;
    bool IsConnected() const override { return welcomed; }
    void RefreshRoomList() override;
    const std::vector<RoomInfo>& rooms() const override { return roomList; }
    bool CreateRoom(const std::string& fullName, std::uint16_t pin, int maxUsers = 0) override;
    bool JoinRoom(const std::string& fullName, std::uint16_t pin) override;
    void LeaveRoom() override;
    const std::string& roomName() const override { return room; }
    const std::string& userName() const override { return myName; }
    const std::vector<RoomUserInfo>& users() const override { return members; }
    const std::string& ownerRecord() const override { return owner; }
    net::RoomCode lastCode() const override { return code; }
    void ClearLastCode() override { code = net::RoomCode::Ok; }

    // ---- IRoomTransport ----
    bool InRoom() const override { return inRoom; }
    void SendRemote(NetworkId id, const std::string& method, const std::vector<RemoteArg>& args) override;
    void SendField(NetworkId id, const std::string& field, const SyncValue& value) override;
    void Register(SyncComponent& component, NetworkId id, bool isMine) override;
    void Unregister(SyncComponent& component) override;

    // ---- Spawner and poses ----
    std::uint32_t RequestSpawn(const std::string& templateName, Vector3 position,
                               Quaternion rotation) override;
    void RequestDespawn(NetworkId id) override;
    void SendPose(NetworkId id, Vector3 position, Quaternion rotation) override;
    const std::map<NetworkId, SpawnedObject>& spawned() const override { return objects; }
    bool LatestPose(NetworkId id, Vector3& position, Quaternion& rotation) const override;

    // Polls before every frame's updates and flushes after the frame, for as long as both live.
    void AttachTo(World& world);

    // ---- Voice ----
    void SendVoice(std::uint16_t sequence, std::span<const std::uint8_t> opusFrame) override;
    // Sends what is queued now rather than at the next Poll (after the physics steps of a frame).
    void Flush();

    // Every refusal the server sends, blocking or not (tests and the log read them).
    Event<std::uint8_t /*request kind*/, net::RoomCode> onRefused;

    // UDP payload bytes sent and received so far, protocol overhead included.
    struct Traffic {
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
    };
    Traffic traffic() const;

    // The user name for a user id of the room, empty when unknown.
    const std::string& NameOf(std::uint16_t userId) const;
    // Sends raw bytes as they are, for tests of the server's checks.
    void SendRawForTest(std::span<const std::uint8_t> bytes, std::uint8_t channel = net::kChannelReliable);
    // Drops the socket without a word to the server, as a crashed or unplugged client would.
    void VanishForTest();

private:
    struct CachedField {
        SyncValue value;
        std::string sender;
    };
    using FieldKey = std::pair<NetworkId, std::string>;

    double Now() const;
    void Connect();
    void OnLinkLost();
    void Handle(const net::Message& m);
    bool Send(const net::Message& m, std::uint8_t channel = net::kChannelReliable);
    void ResetRoom();
    void DeliverCached(NetworkId id);

    Log& log;
    RoomClientOptions options;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    double nextAttempt = 0;
    double delay = 0;
    bool linked = false;    // ENet connection up
    bool welcomed = false;  // the server greeted us
    bool everConnected = false;
    std::string suggestedName;

    std::vector<RoomInfo> roomList;
    net::RoomCode code = net::RoomCode::Ok;

    bool asking = false;   // a create or join is on its way: a second one waits for the answer
    bool joining = false;  // a RoomJoined came, RoomReady not yet
    bool inRoom = false;
    std::string room;
    std::string myName;
    std::uint16_t myId = 0;
    std::vector<RoomUserInfo> members;
    std::string owner;
    std::map<FieldKey, CachedField> fields;
    // Our writes the server has not acknowledged yet, per field.
    std::map<FieldKey, int> unacked;
    std::map<NetworkId, SpawnedObject> objects;
    std::map<NetworkId, std::pair<Vector3, Quaternion>> poses;
    std::vector<Connection> worldHooks;
    std::vector<SpawnedObject> pendingSpawns;  // arrived with the room's state
    std::uint32_t nextRequest = 1;

    NetworkRegistry registry;
};

}  // namespace engine
