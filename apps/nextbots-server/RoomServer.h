#pragma once
// The room server: clients connect over ENet, create and join rooms by full name and pin, and
// everything they send inside a room is checked and relayed to the room's other members. The
// server keeps each room's latest synchronised field values, its owner record and its
// spawned objects, so that a member who joins later receives them before its join completes.
//
// Every message is decoded by the shared protocol decoder and checked against the sender's
// state (greeted, in a room, owns the object) before use; a client that floods is throttled,
// one that keeps sending garbage is dropped, an address that keeps guessing pins is blocked
// for a while. A client that vanishes leaves its room as if it had left.
//
// Single-threaded: Service() runs the loop once; Run() until told to stop. Log lines go to
// the sink given at construction (stdout in the program). Pins are never logged or sent.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/nextbots-server/RateLimit.h"
#include "apps/nextbots-server/RoomDirectory.h"
#include "apps/nextbots-server/ServerOptions.h"
#include "engine/net/Protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;

namespace nbserver {

using LogSink = std::function<void(const std::string& line)>;

class RoomServer {
public:
    // `directory` may be shared with other servers; nullptr gives a LocalRoomDirectory.
    RoomServer(ServerOptions options, LogSink log, std::unique_ptr<IRoomDirectory> directory = nullptr);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the socket; false (and a log line) when the address or port cannot be used.
    bool Start();
    // The bound port (the chosen one when the options asked for 0).
    std::uint16_t port() const { return boundPort; }

    // Waits up to `timeoutMs` for traffic and handles everything that arrived.
    void Service(int timeoutMs);
    // Services until `stop` turns true, then shuts down.
    void Run(const std::atomic<bool>& stop);
    // Tells every client that the server stops, lets the goodbyes go out and closes.
    void Shutdown();

    std::size_t roomCount() const { return rooms.size(); }
    // Counts since Start, for benchmarks and the stop line.
    struct Stats {
        std::uint64_t posesIn = 0;       // poses taken from clients
        std::uint64_t posesRelayed = 0;  // pose copies handed to other members
    };
    const Stats& stats() const { return counters; }
    std::size_t connectionCount() const { return connections.size(); }

private:
    struct Room;
    struct Connection {
        ENetPeer* peer = nullptr;
        std::uint32_t serial = 0;
        std::uint32_t address = 0;
        std::string addressText;
        std::string suggestedName;
        bool greeted = false;
        Room* room = nullptr;
        std::uint16_t userId = 0;
        std::string userName;
        int objects = 0;
        int malformed = 0;
        double lastRateNotice = -1e9;
        TokenBucket reliable;
        TokenBucket poses;
        TokenBucket voice;
        TokenBucket lists;
        double connectedAt = 0;
    };
    struct FieldKey {
        std::uint32_t netId;
        std::string field;
        bool operator<(const FieldKey& o) const {
            return netId != o.netId ? netId < o.netId : field < o.field;
        }
    };
    struct Object {
        std::uint16_t ownerId = 0;
        std::uint32_t requestId = 0;
        std::string templateName;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    struct Room {
        std::string key;
        std::string name;
        std::uint16_t pin = 0;
        int maxUsers = 0;
        std::vector<Connection*> members;  // in join order
        std::uint16_t nextUserId = 1;
        std::uint32_t nextNetId = 0;
        struct Field {
            engine::SyncValue value;
            std::uint16_t writer = 0;
        };
        std::map<FieldKey, Field> fields;
        std::size_t fieldBytes = 0;
        std::string ownerRecord;
        std::map<std::uint32_t, Object> objects;
    };

    double Now() const;
    void Log(const std::string& line) const;

    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, std::uint8_t channel, const ENetPacket& packet);
    void Handle(Connection& c, const engine::net::Message& m);
    void Malformed(Connection& c, std::uint8_t kind, const char* why);
    bool Admit(Connection& c, std::uint8_t channel);

    void OnHello(Connection& c, const engine::net::Hello& m);
    void OnCreate(Connection& c, const engine::net::CreateRoom& m);
    void OnJoin(Connection& c, const engine::net::JoinRoom& m);
    void OnRemote(Connection& c, const engine::net::Remote& m);
    void OnSetField(Connection& c, const engine::net::SetField& m);
    void OnSetOwnerRecord(Connection& c, const engine::net::SetOwnerRecord& m);
    void OnSpawn(Connection& c, const engine::net::Spawn& m);
    void OnDespawn(Connection& c, const engine::net::Despawn& m);
    void OnPose(Connection& c, const engine::net::Pose& m, const ENetPacket& packet);
    void OnVoice(Connection& c, const engine::net::Voice& m);

    // A join refused: the code to the client and, for a wrong pin, a failure on the address.
    void RefuseJoin(Connection& c, std::uint8_t kind, engine::net::RoomCode code, const std::string& room);
    // Admits `c` to `room` under `name` and sends the room's state.
    void Enter(Connection& c, Room& room, const std::string& name);
    // Takes `c` out of its room: its objects go, the owner record passes on, the others hear.
    void Exit(Connection& c);
    bool IsMember(const Room& room, const std::string& name) const;
    // Forgets every field of the spawned object `objectId` and its components.
    void DropFields(Room& room, std::uint32_t objectId);
    // Closes connections that never greeted the server in time.
    void DropSilent(double now);
    Connection* MemberById(const Room& room, std::uint16_t id) const;

    void Send(Connection& c, const engine::net::Message& m,
              std::uint8_t channel = engine::net::kChannelReliable);
    // One packet to every member of `room` but `except`.
    void SendToRoom(Room& room, const engine::net::Message& m, const Connection* except,
                    std::uint8_t channel = engine::net::kChannelReliable);
    void SendPacketToRoom(Room& room, ENetPacket* packet, const Connection* except);
    void Refuse(Connection& c, std::uint8_t kind, engine::net::RoomCode code);

    ServerOptions options;
    LogSink log;
    std::unique_ptr<IRoomDirectory> directory;
    ENetHost* host = nullptr;
    std::uint16_t boundPort = 0;
    std::string serverName;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::uint32_t nextSerial = 1;
    std::unordered_map<ENetPeer*, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    FailedJoinLimiter failedJoins;
    Stats counters;
    double lastPrune = 0;
};

}  // namespace nbserver
