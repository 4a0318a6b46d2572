/*
 * Relays traffic between clients that share a room and keeps enough state to bring a late joiner
 * up to date. Service pulls ENet events; a received packet is screened by OnReceive and then goes
 * to OnPose, or through Handle to the handler of its type. A map keyed by peer owns the
 * connections while rooms hold plain pointers to them, so Exit must run before a connection is
 * freed. Service does nothing until Start has succeeded, and Shutdown destroys the host.
 */
#include "apps/nextbots-server/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>

namespace nbserver {

using namespace engine::net;

namespace {

// Limits only the log lines; later malformed messages are still counted and refused.
constexpr int kMalformedLinesPerConnection = 3;

// ENet copies the bytes into the packet with these flags, so callers may pass a temporary buffer.
// Only the reliable channel asks for resending; poses and voice may be lost.
ENetPacket* MakePacket(const std::vector<std::uint8_t>& bytes, std::uint8_t channel) {
    enet_uint32 flags = channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    return enet_packet_create(bytes.data(), bytes.size(), flags);
}

// What a kept field costs: its name and its value.
std::size_t FieldBytes(const std::string& name, const engine::SyncValue& value) {
    // A value that is not a string is charged a flat 16 bytes: a number in a field named "hp"
    // costs 2 + 16 = 18. Adding and removing must both use this function, or the room's total
    // drifts.
    const std::string* s = std::get_if<std::string>(&value);
    return name.size() + (s ? s->size() : 16);
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// The limiter reads `this->options` because the parameter has been moved from by then. This relies
// on `options` being declared before `failedJoins` in the class, since members are initialised in
// declaration order.
RoomServer::RoomServer(ServerOptions options, LogSink log, std::unique_ptr<IRoomDirectory> directory)
    : options(std::move(options)),
      log(std::move(log)),
      directory(directory ? std::move(directory) : std::make_unique<LocalRoomDirectory>()),
      failedJoins(this->options.joinFailures, this->options.joinWindow) {}

RoomServer::~RoomServer() {
    if (host) enet_host_destroy(host);
}

// Seconds since construction on the steady clock, so a change of the system time cannot disturb
// rate limits or timeouts.
double RoomServer::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void RoomServer::Log(const std::string& line) const {
    if (log) log(line);
}

bool RoomServer::Start() {
    if (enet_initialize() != 0) {
        Log("Cannot start the network library");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, options.bindAddress.c_str()) != 0) {
        Log("Cannot use bind address " + Quote(options.bindAddress));
        return false;
    }
    address.port = options.port;
    host = enet_host_create(&address, static_cast<std::size_t>(options.maxClients), kChannelCount, 0, 0);
    if (!host) {
        Log("Cannot listen on " + options.bindAddress + ":" + std::to_string(options.port) +
            " (address in use or not available)");
        return false;
    }
    // ENet applies this limit to packets sent by the host as well as to those received, so a
    // larger outgoing message would fail in enet_peer_send.
    host->maximumPacketSize = 65536;
    // Hundreds of clients' poses can land in one instant: room for them in the socket (the
    // kernel caps the size at its own limit).
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    // Read back from the host because port 0 lets the system choose one. The server name is built
    // afterwards so that the directory records the real port.
    boundPort = host->address.port;
    serverName = options.bindAddress + ":" + std::to_string(boundPort);
    Log("Listening on " + serverName);
    return true;
}

void RoomServer::Service(int timeoutMs) {
    if (!host) return;
    ENetEvent event;
    // Only this first call may wait. The loop then drains events that are already there without
    // blocking.
    int r = enet_host_service(host, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    while (r > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, event.channelID, *event.packet);
                // A received packet belongs to the receiver, so it is freed here once handled.
                // Handlers must copy whatever they want to keep.
                enet_packet_destroy(event.packet);
                break;
            default:
                break;
        }
        r = enet_host_check_events(host, &event);
    }
    double now = Now();
    // Housekeeping runs at most about once a second, and only while the caller keeps calling
    // Service.
    if (now - lastPrune > 1) {
        DropSilent(now);
        failedJoins.Prune(now);
        lastPrune = now;
    }
}

void RoomServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) Service(10);
    Shutdown();
}

void RoomServer::Shutdown() {
    if (!host) return;
    Log("Stopping: " + std::to_string(connections.size()) + " clients, " + std::to_string(rooms.size()) +
        " rooms");
    for (auto& [peer, c] : connections) {
        // Queued before the disconnect, because enet_peer_disconnect_later still delivers what is
        // already waiting but the peer accepts no new packets after it.
        if (c->room) Send(*c, RoomLeft{RoomCode::ServerStopping});
        enet_peer_disconnect_later(peer, 0);
    }
    // Let the goodbyes go out; clients that do not answer are dropped with the host.
    double until = Now() + 1.0;
    while (!connections.empty() && Now() < until) Service(10);
    // Clients that never confirmed the disconnect still sit in their rooms. Exit takes them out
    // while their connections exist, and the last one out of each room releases its directory
    // entry.
    for (auto& [peer, c] : connections)
        if (c->room) Exit(*c);
    connections.clear();
    enet_host_flush(host);
    enet_host_destroy(host);
    // Cleared so that the destructor does not destroy the host again and a second Shutdown returns
    // at once.
    host = nullptr;
    Log("Stopped");
}

// ---- Connections ----

void RoomServer::OnConnect(ENetPeer* peer) {
    auto c = std::make_unique<Connection>();
    c->peer = peer;
    // Each bucket holds two seconds' worth of its rate: at 30 messages a second, a client that was
    // quiet may send 60 at once.
    c->reliable = TokenBucket(options.reliableRate, options.reliableRate * 2);
    c->poses = TokenBucket(options.poseRate, options.poseRate * 2);
    c->voice = TokenBucket(options.voiceRate, options.voiceRate * 2);
    c->lists = TokenBucket(options.listRate, options.listRate * 2);
    c->connectedAt = Now();
    c->serial = nextSerial++;
    c->address = peer->address.host;
    char ip[64] = {};
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    c->addressText = ip;
    c->suggestedName = "user" + std::to_string(c->serial);
    auto timeoutMs = static_cast<enet_uint32>(options.peerTimeout * 1000);
    // ENet drops a silent peer at the latest after the full timeout, and from half of it onwards
    // once its retries have backed off far enough. A peerTimeout of 10 gives 5000 and 10000 ms.
    enet_peer_timeout(peer, 32, timeoutMs / 2, timeoutMs);
    Log("Client " + std::to_string(c->serial) + " connected from " + c->addressText);
    connections[peer] = std::move(c);
}

// Only asks for the disconnect. The entry stays in the map until the disconnect event reaches
// OnDisconnect, which also keeps this loop's iterators valid.
void RoomServer::DropSilent(double now) {
    for (auto& [peer, c] : connections) {
        if (c->greeted || now - c->connectedAt < options.helloTimeout) continue;
        Log("Client " + std::to_string(c->serial) + " closed: no greeting");
        // Puts the start far in the future, so the elapsed time is about -1e9 and later passes
        // skip this client while it closes.
        c->connectedAt = now + 1e9;  // once
        enet_peer_disconnect_later(peer, 0);
    }
}

// Reached for orderly disconnects and for timeouts alike, so a vanished client cleans up its room
// in the same way.
void RoomServer::OnDisconnect(ENetPeer* peer) {
    auto it = connections.find(peer);
    if (it == connections.end()) return;
    Connection& c = *it->second;
    if (c.room) Exit(c);
    Log("Client " + std::to_string(c.serial) + " disconnected");
    connections.erase(it);
}

void RoomServer::OnReceive(ENetPeer* peer, std::uint8_t, const ENetPacket& packet) {
    auto it = connections.find(peer);
    if (it == connections.end()) return;
    Connection& c = *it->second;
    // The first byte names the message kind in refusals and log lines, even when the rest cannot
    // be decoded. An empty packet reports kind 0.
    std::uint8_t kind = packet.dataLength > 0 ? packet.data[0] : 0;
    // Tested before decoding, so an oversized message costs no parsing.
    if (packet.dataLength > kMaxClientMessageBytes) {
        Malformed(c, kind, "message too long");
        return;
    }
    Decoded d = Decode({packet.data, packet.dataLength});
    if (!d.message) {
        Malformed(c, kind, d.error);
        return;
    }
    if (!IsClientMessage(*d.message)) {
        Malformed(c, kind, "not a message a client sends");
        return;
    }
    const Message& m = *d.message;
    // Chosen by the message type and not by the channel it arrived on, so a pose sent over the
    // reliable channel still draws on the pose bucket.
    std::uint8_t channel = std::holds_alternative<Pose>(m)    ? kChannelPoses
                           : std::holds_alternative<Voice>(m) ? kChannelVoice
                                                              : kChannelReliable;
    if (!Admit(c, channel)) return;
    // The greeting is checked after the rate, so messages sent before Hello use up tokens too.
    if (!c.greeted && !std::holds_alternative<Hello>(m)) {
        Refuse(c, kind, RoomCode::NotAllowed);
        return;
    }
    if (const Pose* pose = std::get_if<Pose>(&m))
        OnPose(c, *pose, packet);
    else
        Handle(c, m);
}

// Takes one token from the bucket of `channel`. Excess poses and voice are dropped silently, while
// the reliable channel answers at most once a second, so that a flood does not cause an equal
// flood of refusals and log lines.
bool RoomServer::Admit(Connection& c, std::uint8_t channel) {
    double now = Now();
    TokenBucket& bucket = channel == kChannelPoses   ? c.poses
                          : channel == kChannelVoice ? c.voice
                                                     : c.reliable;
    if (bucket.Take(now)) return true;
    if (channel == kChannelReliable && now - c.lastRateNotice >= 1.0) {
        c.lastRateNotice = now;
        Log("Client " + std::to_string(c.serial) + " is sending too fast; messages dropped");
        Refuse(c, 0, RoomCode::RateLimited);
    }
    return false;
}

void RoomServer::Malformed(Connection& c, std::uint8_t kind, const char* why) {
    ++c.malformed;
    if (c.malformed <= kMalformedLinesPerConnection)
        Log("Malformed " + std::string(KindName(kind)) + " from client " + std::to_string(c.serial) + ": " +
            (why ? why : "invalid"));
    Refuse(c, kind, RoomCode::MalformedMessage);
    // Equality rather than "at least" makes the disconnect happen once, although more malformed
    // packets may arrive while the peer is closing.
    if (c.malformed == options.maxMalformed) {
        Log("Client " + std::to_string(c.serial) + " closed after " + std::to_string(c.malformed) +
            " malformed messages");
        enet_peer_disconnect_later(c.peer, 0);
    }
}

// Picks the handler at compile time for each message type. A type without a branch is ignored
// here; poses never come this way because OnReceive sends them to OnPose with their raw packet.
void RoomServer::Handle(Connection& c, const Message& m) {
    std::visit(
        [&](const auto& msg) {
            using T = std::decay_t<decltype(msg)>;
            if constexpr (std::is_same_v<T, Hello>) {
                OnHello(c, msg);
            } else if constexpr (std::is_same_v<T, ListRooms>) {
                // A list can be long: asked too often, it is not sent.
                if (!c.lists.Take(Now())) return Refuse(c, KindOf(m), RoomCode::RateLimited);
                // A list request has by now paid twice: a reliable token in Admit and a token of
                // the separate list bucket.
                Send(c, RoomList{directory->List(kMaxListedRooms)});
            } else if constexpr (std::is_same_v<T, CreateRoom>) {
                OnCreate(c, msg);
            } else if constexpr (std::is_same_v<T, JoinRoom>) {
                OnJoin(c, msg);
            } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
                Exit(c);
                Send(c, RoomLeft{RoomCode::Ok});
            } else if constexpr (std::is_same_v<T, Remote>) {
                OnRemote(c, msg);
            } else if constexpr (std::is_same_v<T, SetField>) {
                OnSetField(c, msg);
            } else if constexpr (std::is_same_v<T, SetOwnerRecord>) {
                OnSetOwnerRecord(c, msg);
            } else if constexpr (std::is_same_v<T, Spawn>) {
                OnSpawn(c, msg);
            } else if constexpr (std::is_same_v<T, Despawn>) {
                OnDespawn(c, msg);
            } else if constexpr (std::is_same_v<T, Voice>) {
                OnVoice(c, msg);
            }
        },
        m);
}

void RoomServer::OnHello(Connection& c, const Hello& m) {
    // A second Hello is refused but leaves the connection and its room as they are.
    if (c.greeted) return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    if (m.version != kProtocolVersion) {
        Log("Client " + std::to_string(c.serial) + " speaks protocol " + std::to_string(m.version) +
            ", not " + std::to_string(kProtocolVersion));
        // The refusal is queued before the disconnect so that the client learns the reason.
        Refuse(c, KindOf(m), RoomCode::ProtocolMismatch);
        enet_peer_disconnect_later(c.peer, 0);
        return;
    }
    c.greeted = true;
    Send(c, Welcome{kProtocolVersion, c.suggestedName});
}

// ---- Rooms ----

void RoomServer::RefuseJoin(Connection& c, std::uint8_t kind, RoomCode code, const std::string& room) {
    // Only a wrong pin counts towards the block. A full room, a taken name or a mistyped room name
    // costs the address nothing.
    if (code == RoomCode::WrongPin) failedJoins.Failed(c.address, Now());
    Log(std::string(KindName(kind)) + " " + Quote(room) + " from client " + std::to_string(c.serial) +
        " refused: " + RoomCodeName(code));
    Refuse(c, kind, code);
}

void RoomServer::OnCreate(Connection& c, const CreateRoom& m) {
    std::uint8_t kind = KindOf(m);
    if (c.room) return RefuseJoin(c, kind, RoomCode::AlreadyInRoom, m.room);
    // A blocked address may not create rooms either, until enough of its failures have aged out.
    if (failedJoins.Blocked(c.address, Now())) return RefuseJoin(c, kind, RoomCode::TooManyAttempts, m.room);
    std::string key = RoomKey(m.room);
    if (directory->Find(key)) return RefuseJoin(c, kind, RoomCode::RoomAlreadyExists, m.room);
    // Two limits apply: this server's own rooms, and the rooms in the whole directory, which may
    // not outgrow what one RoomList can carry.
    if (static_cast<int>(rooms.size()) >= options.maxRooms || directory->Count() >= kMaxListedRooms)
        return RefuseJoin(c, kind, RoomCode::TooManyRooms, m.room);
    // With a shared directory another server can take the name after the Find above, so the result
    // of Claim is what decides.
    if (!directory->Claim(key, m.room, serverName))
        return RefuseJoin(c, kind, RoomCode::RoomAlreadyExists, m.room);
    auto room = std::make_unique<Room>();
    room->key = key;
    room->name = m.room;
    room->pin = m.pin;
    // Zero asks for the server's limit, and a larger wish is cut to it: with a limit of 16, a
    // request for 40 gives 16 and one for 4 gives 4.
    room->maxUsers =
        m.maxUsers == 0 ? options.maxUsersPerRoom : std::min<int>(m.maxUsers, options.maxUsersPerRoom);
    room->nextNetId = kFirstSpawnedNetId;
    // Moving the unique_ptr into the map does not move the Room itself, so this reference stays
    // valid.
    Room& r = *room;
    rooms[key] = std::move(room);
    std::string name = m.userName.empty() ? c.suggestedName : m.userName;
    Log("Room " + Quote(r.name) + " created by client " + std::to_string(c.serial));
    Enter(c, r, name);
}

void RoomServer::OnJoin(Connection& c, const JoinRoom& m) {
    std::uint8_t kind = KindOf(m);
    if (c.room) return RefuseJoin(c, kind, RoomCode::AlreadyInRoom, m.room);
    // Checked before the pin is compared, so even the right pin is refused while the address is
    // blocked.
    if (failedJoins.Blocked(c.address, Now())) return RefuseJoin(c, kind, RoomCode::TooManyAttempts, m.room);
    // Searches the rooms held by this process only; the directory is not asked.
    auto it = rooms.find(RoomKey(m.room));
    if (it == rooms.end()) return RefuseJoin(c, kind, RoomCode::RoomNotFound, m.room);
    Room& room = *it->second;
    if (m.pin != room.pin) return RefuseJoin(c, kind, RoomCode::WrongPin, m.room);
    if (static_cast<int>(room.members.size()) >= room.maxUsers)
        return RefuseJoin(c, kind, RoomCode::RoomFull, m.room);
    // The suggested name goes through the same test as a chosen one: if another member already
    // calls itself "user7", client 7 is refused when it gives no name.
    std::string name = m.userName.empty() ? c.suggestedName : m.userName;
    if (IsMember(room, name)) return RefuseJoin(c, kind, RoomCode::UserNameTaken, m.room);
    Enter(c, room, name);
}

// Compares names exactly, so "Ann" and "ann" are two users, unlike room names, which are folded.
bool RoomServer::IsMember(const Room& room, const std::string& name) const {
    return std::any_of(room.members.begin(), room.members.end(),
                       [&](const Connection* m) { return m->userName == name; });
}

void RoomServer::DropFields(Room& room, std::uint32_t objectId) {
    // Fields are sorted by id and then by name, and the empty name sorts first, so the search
    // lands on the object's first field. The fields of its components follow directly, and the
    // loop stops at the first id of another object.
    for (auto it = room.fields.lower_bound({objectId, std::string()});
         it != room.fields.end() && SpawnedObjectOf(it->first.netId) == objectId;) {
        room.fieldBytes -= FieldBytes(it->first.field, it->second.value);
        it = room.fields.erase(it);
    }
}

RoomServer::Connection* RoomServer::MemberById(const Room& room, std::uint16_t id) const {
    for (Connection* m : room.members)
        if (m->userId == id) return m;
    return nullptr;
}

void RoomServer::Enter(Connection& c, Room& room, const std::string& name) {
    // Ids are never reused while their holder is in the room; 0 means "the room itself".
    do {
        // The counter has 16 bits: after 65535 it wraps to 0, which the loop skips, and it then
        // passes over low ids that are still held.
        c.userId = room.nextUserId++;
    } while (c.userId == 0 || MemberById(room, c.userId));
    c.room = &room;
    c.userName = name;
    c.objects = 0;
    // Added before the user list is built, so the newcomer finds itself in its own RoomJoined.
    room.members.push_back(&c);

    RoomJoined joined{room.name, c.userId, name, {}};
    for (const Connection* m : room.members) joined.users.push_back({m->userId, m->userName});
    Send(c, joined);
    for (const auto& [key, f] : room.fields) {
        // A field outlives its writer. When the writer has left, the value is sent as coming from
        // 0, the room itself.
        std::uint16_t writer = MemberById(room, f.writer) ? f.writer : 0;
        Send(c, FieldFrom{writer, key.netId, key.field, f.value});
    }
    Send(c, OwnerRecordIs{room.ownerRecord});
    for (const auto& [netId, o] : room.objects)
        Send(c, Spawned{netId, o.ownerId, o.requestId, o.templateName, o.position, o.rotation});
    // The reliable channel keeps its order, so this arrives after all the state above and marks it
    // as complete.
    Send(c, RoomReady{});
    SendToRoom(room, UserJoined{{c.userId, name}}, &c);
    directory->SetUserCount(room.key, static_cast<int>(room.members.size()));
    Log(name + " (client " + std::to_string(c.serial) + ") joined " + Quote(room.name) + ", " +
        std::to_string(room.members.size()) + " users");
}

void RoomServer::Exit(Connection& c) {
    Room& room = *c.room;
    // Leaves the member list first, so that the messages below skip the leaver and the owner
    // record cannot pass back to it.
    std::erase(room.members, &c);
    c.room = nullptr;
    for (auto it = room.objects.begin(); it != room.objects.end();) {
        if (it->second.ownerId != c.userId) {
            ++it;
            continue;
        }
        // Copied because erasing the entry destroys the key that `it` refers to.
        std::uint32_t netId = it->first;
        it = room.objects.erase(it);
        DropFields(room, netId);
        SendToRoom(room, Despawned{netId}, nullptr);
    }
    c.objects = 0;
    // The record passes to the longest-staying member at once, so that members who all see
    // the owner go cannot each claim it.
    if (room.ownerRecord == c.userName) {
        // Members are appended on entry and removed without reordering, so the front one has
        // stayed longest. If A, B and C joined in that order and owner A leaves, B takes over.
        room.ownerRecord = room.members.empty() ? std::string() : room.members.front()->userName;
        SendToRoom(room, OwnerRecordIs{room.ownerRecord}, nullptr);
        if (!room.ownerRecord.empty()) Log("Owner of " + Quote(room.name) + " is now " + room.ownerRecord);
    }
    SendToRoom(room, UserLeft{c.userId}, nullptr);
    Log(c.userName + " (client " + std::to_string(c.serial) + ") left " + Quote(room.name) + ", " +
        std::to_string(room.members.size()) + " users");
    // An empty room is closed at once, with its fields and objects. The name is released in the
    // directory first, while `room.key` can still be read.
    if (room.members.empty()) {
        Log("Room " + Quote(room.name) + " closed");
        directory->Release(room.key);
        rooms.erase(room.key);  // `room` is gone after this
        return;
    }
    directory->SetUserCount(room.key, static_cast<int>(room.members.size()));
}

// ---- Traffic inside a room ----

void RoomServer::OnRemote(Connection& c, const Remote& m) {
    if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
    // Id 0 names no object, and a spawned id must belong to an object that still exists. Scene ids
    // pass unchecked, as the room keeps no list of them. The sender need not own the target, and
    // calls are not stored for late joiners.
    if (m.netId == 0 ||
        (m.netId >= kFirstSpawnedNetId && !c.room->objects.contains(SpawnedObjectOf(m.netId))))
        return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    SendToRoom(*c.room, RemoteFrom{c.userId, m.netId, m.method, m.args}, &c);
}

void RoomServer::OnSetField(Connection& c, const SetField& m) {
    if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
    Room& room = *c.room;
    if (m.netId == 0) return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    // Fields of a spawned object, including those of its components, may be written by its owner
    // only. Scene fields are open to every member.
    if (m.netId >= kFirstSpawnedNetId) {
        auto o = room.objects.find(SpawnedObjectOf(m.netId));
        if (o == room.objects.end() || o->second.ownerId != c.userId)
            return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    }
    FieldKey key{m.netId, m.field};
    auto it = room.fields.find(key);
    std::size_t bytes = FieldBytes(m.field, m.value);
    if (it != room.fields.end()) {
        // A field keeps the type it was first written with.
        if (it->second.value.index() != m.value.index()) return Refuse(c, KindOf(m), RoomCode::NotAllowed);
        std::size_t old = FieldBytes(m.field, it->second.value);
        // The old value's share is taken off before the new one is added: with 100 bytes in use,
        // replacing 18 by 30 is tested as 112. The subtraction cannot go below zero, because the
        // total includes the old value.
        if (room.fieldBytes - old + bytes > static_cast<std::size_t>(options.maxFieldBytesPerRoom))
            return Refuse(c, KindOf(m), RoomCode::NotAllowed);
        room.fieldBytes = room.fieldBytes - old + bytes;
        // The writer changes with the value, so a late joiner is told who wrote last.
        it->second = {m.value, c.userId};
    } else {
        if (static_cast<int>(room.fields.size()) >= options.maxFieldsPerRoom ||
            room.fieldBytes + bytes > static_cast<std::size_t>(options.maxFieldBytesPerRoom))
            return Refuse(c, KindOf(m), RoomCode::NotAllowed);
        room.fieldBytes += bytes;
        room.fields.emplace(key, Room::Field{m.value, c.userId});
    }
    SendToRoom(room, FieldFrom{c.userId, m.netId, m.field, m.value}, &c);
    // The writer gets an acknowledgement in place of its own value, which went to the others only.
    Send(c, FieldAck{m.netId, m.field});
}

void RoomServer::OnSetOwnerRecord(Connection& c, const SetOwnerRecord& m) {
    if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
    Room& room = *c.room;
    // The first claim wins: with an empty record A may name itself, and B is then refused for as
    // long as A is a member. The holder may hand the record to another member.
    bool allowed =
        room.ownerRecord.empty() || room.ownerRecord == c.userName || !IsMember(room, room.ownerRecord);
    // The record names a member. Nobody empties it: a room with members always has an owner
    // (a client clears its own copy when it leaves, and only there).
    bool valid = IsMember(room, m.owner);
    if (!allowed || !valid) {
        Refuse(c, KindOf(m), RoomCode::NotAllowed);
        Send(c, OwnerRecordIs{room.ownerRecord});  // puts the writer's copy right again
        return;
    }
    if (room.ownerRecord == m.owner) return;
    room.ownerRecord = m.owner;
    SendToRoom(room, OwnerRecordIs{room.ownerRecord}, &c);
    Log("Owner of " + Quote(room.name) + " is now " + (m.owner.empty() ? std::string("nobody") : m.owner));
}

void RoomServer::OnSpawn(Connection& c, const Spawn& m) {
    if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
    Room& room = *c.room;
    // An id of 0 means that the room has used up its id blocks. Ids of removed objects are not
    // handed out again.
    if (c.objects >= options.maxObjectsPerUser || room.nextNetId == 0)
        return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    std::uint32_t netId = room.nextNetId;
    room.nextNetId += kSpawnedIdStride;  // wraps to 0 after the last block: no more spawns
    room.objects[netId] = Object{c.userId, m.requestId, m.templateName, m.position, m.rotation};
    ++c.objects;
    // The spawner is included because it learns the id from this message; its own requestId comes
    // back with it to match the request.
    SendToRoom(room, Spawned{netId, c.userId, m.requestId, m.templateName, m.position, m.rotation}, nullptr);
}

void RoomServer::OnDespawn(Connection& c, const Despawn& m) {
    if (!c.room) return Refuse(c, KindOf(m), RoomCode::NotInRoom);
    Room& room = *c.room;
    // Looks up the exact id, so a component's id is refused and only the object as a whole can be
    // removed.
    auto o = room.objects.find(m.netId);
    if (o == room.objects.end() || o->second.ownerId != c.userId)
        return Refuse(c, KindOf(m), RoomCode::NotAllowed);
    room.objects.erase(o);
    DropFields(room, m.netId);
    --c.objects;
    SendToRoom(room, Despawned{m.netId}, nullptr);
}

void RoomServer::OnPose(Connection& c, const Pose& m, const ENetPacket& packet) {
    // Poses are unreliable and frequent: a wrong one is dropped without an answer.
    if (!c.room) return;
    Room& room = *c.room;
    if (m.netId >= kFirstSpawnedNetId) {
        auto o = room.objects.find(m.netId);  // the object itself moves, not a component id
        if (o == room.objects.end() || o->second.ownerId != c.userId) return;
        // Kept so that a late joiner receives the object where it is now and not where it was
        // spawned. Poses of scene objects are relayed without being stored.
        o->second.position = m.position;
        o->second.rotation = m.rotation;
    } else if (m.netId == 0 || room.ownerRecord != c.userName) {
        return;  // scene objects move on the owner's client only
    }
    ++counters.posesIn;
    // Counts one copy for each member but the sender: a pose in a room of five adds 4.
    counters.posesRelayed += room.members.size() - 1;
    // The received bytes are passed on without encoding them again. They are copied into a new
    // packet because Service frees the received one; flag 0 makes it unreliable.
    SendPacketToRoom(room, enet_packet_create(packet.data, packet.dataLength, 0), &c);
}

void RoomServer::OnVoice(Connection& c, const Voice& m) {
    // Voice outside a room is dropped without an answer, as a late refusal for each frame would
    // only add traffic.
    if (!c.room) return;
    SendToRoom(*c.room, VoiceFrom{c.userId, m.sequence, m.frame}, &c, kChannelVoice);
}

// ---- Sending ----

void RoomServer::Send(Connection& c, const Message& m, std::uint8_t channel) {
    ENetPacket* packet = MakePacket(Encode(m), channel);
    // ENet takes over the packet only when the send succeeds; after a failure it still belongs to
    // the caller.
    if (enet_peer_send(c.peer, channel, packet) != 0) enet_packet_destroy(packet);  // peer closing
}

// Encodes the message once and queues the same packet for each recipient. ENet counts the
// references and frees it after the last one.
void RoomServer::SendToRoom(Room& room, const Message& m, const Connection* except, std::uint8_t channel) {
    ENetPacket* packet = MakePacket(Encode(m), channel);
    for (Connection* member : room.members)
        if (member != except) enet_peer_send(member->peer, channel, packet);
    // No references means that no peer took the packet, as when the sender is alone in the room,
    // so it has to be freed here.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// Takes over `packet`: the caller must not use or free it afterwards.
void RoomServer::SendPacketToRoom(Room& room, ENetPacket* packet, const Connection* except) {
    for (Connection* member : room.members)
        if (member != except) enet_peer_send(member->peer, kChannelPoses, packet);
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::Refuse(Connection& c, std::uint8_t kind, RoomCode code) {
    Send(c, Refused{kind, code});
}

}  // namespace nbserver
