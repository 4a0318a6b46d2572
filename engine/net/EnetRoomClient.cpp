#include "engine/net/EnetRoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>

#include "engine/net/SyncComponent.h"

namespace engine {

using namespace net;

namespace {

// Refusals the room menu shows: they end what the player asked for.
bool IsBlocking(std::uint8_t kind) {
    return kind == KindOf(Hello{}) || kind == KindOf(CreateRoom{}) || kind == KindOf(JoinRoom{}) ||
           kind == KindOf(LeaveRoom{});
}

bool ArgsFit(const std::vector<RemoteArg>& args) {
    if (args.size() > kMaxArgs) return false;
    for (const RemoteArg& a : args)
        if (const std::string* s = std::get_if<std::string>(&a); s && s->size() > kMaxStringValueBytes)
            return false;
    return true;
}

}  // namespace

EnetRoomClient::EnetRoomClient(Log& log, RoomClientOptions opts) : log(log), options(std::move(opts)) {
    if (enet_initialize() != 0) {
        log.Error("Room client: cannot start the network library");
        return;
    }
    host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host) {
        log.Error("Room client: cannot open a socket");
        return;
    }
    host->maximumPacketSize = 65536;
    delay = options.reconnectDelay;
}

EnetRoomClient::~EnetRoomClient() {
    if (!host) return;
    if (peer) {
        // A polite goodbye, so that the others see this client leave at once.
        enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
    }
    registry.Clear();
    enet_host_destroy(host);
}

double EnetRoomClient::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void EnetRoomClient::Connect() {
    ENetAddress address{};
    if (enet_address_set_host(&address, options.host.c_str()) != 0) {
        log.Error("Room client: unknown server address \"" + options.host + "\"");
        nextAttempt = Now() + options.maxReconnectDelay;
        return;
    }
    address.port = options.port;
    peer = enet_host_connect(host, &address, kChannelCount, 0);
    if (!peer) {
        nextAttempt = Now() + delay;
        return;
    }
    auto timeoutMs = static_cast<enet_uint32>(options.timeout * 1000);
    enet_peer_timeout(peer, 32, timeoutMs / 2, timeoutMs);
}

void EnetRoomClient::Poll() {
    if (!host) return;
    if (!peer && Now() >= nextAttempt) Connect();
    ENetEvent event;
    int r = enet_host_service(host, &event, 0);
    while (r > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                linked = true;
                Send(Hello{});
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnLinkLost();
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                Decoded d = Decode({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                if (!d.message)
                    log.Warning(std::string("Room client: message from the server dropped: ") + d.error);
                else
                    Handle(*d.message);
                break;
            }
            default:
                break;
        }
        if (!host) return;
        r = enet_host_check_events(host, &event);
    }
    enet_host_flush(host);
}

void EnetRoomClient::OnLinkLost() {
    bool wasWelcomed = welcomed;
    peer = nullptr;
    linked = false;
    welcomed = false;
    nextAttempt = Now() + delay;
    delay = std::min(delay * 2, options.maxReconnectDelay);
    bool wasInRoom = inRoom || joining;
    asking = false;
    ResetRoom();
    if (wasWelcomed) {
        log.Warning("Room client: connection to the server lost");
        if (wasInRoom) onLeftRoom.Invoke();
        onDisconnected.Invoke();
    }
}

void EnetRoomClient::ResetRoom() {
    joining = false;
    inRoom = false;
    room.clear();
    myId = 0;
    members.clear();
    owner.clear();
    fields.clear();
    unacked.clear();
    objects.clear();
    poses.clear();
    pendingSpawns.clear();
    // Registrations stay: they belong to the scene, which outlives a room.
}

bool EnetRoomClient::Send(const Message& m, std::uint8_t channel) {
    if (!peer || !linked) return false;
    std::vector<std::uint8_t> bytes = Encode(m);
    if (bytes.size() > kMaxClientMessageBytes) {
        log.Warning(std::string("Room client: ") + KindName(KindOf(m)) + " too long to send (" +
                    std::to_string(bytes.size()) + " bytes)");
        return false;
    }
    enet_uint32 flags = channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetRoomClient::SendRawForTest(std::span<const std::uint8_t> bytes, std::uint8_t channel) {
    if (!peer || !linked) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

bool ParseServerAddress(std::string_view text, RoomClientOptions& options) {
    if (text.empty()) return true;
    std::string_view host = text;
    std::uint16_t port = options.port;
    if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        std::string_view digits = text.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535)
            return false;
        port = static_cast<std::uint16_t>(value);
    }
    if (host.empty()) return false;
    options.host = std::string(host);
    options.port = port;
    return true;
}

EnetRoomClient& InstallRoomClient(World& world, RoomClientOptions options) {
    auto& client = static_cast<EnetRoomClient&>(
        world.SetService<IRoomClient>(std::make_unique<EnetRoomClient>(world.log(), std::move(options))));
    client.AttachTo(world);
    return client;
}

void EnetRoomClient::AttachTo(World& world) {
    worldHooks.push_back(world.onBeforeUpdate.Subscribe([this] { Poll(); }));
    worldHooks.push_back(world.onLateFrame.Subscribe([this] { Flush(); }));
}

bool EnetRoomClient::LatestPose(NetworkId id, Vector3& position, Quaternion& rotation) const {
    auto it = poses.find(id);
    if (it == poses.end()) return false;
    position = it->second.first;
    rotation = it->second.second;
    return true;
}

void EnetRoomClient::Flush() {
    if (host) enet_host_flush(host);
}

EnetRoomClient::Traffic EnetRoomClient::traffic() const {
    if (!host) return {};
    return {host->totalSentData, host->totalReceivedData};
}

void EnetRoomClient::VanishForTest() {
    if (!host) return;
    enet_host_destroy(host);
    host = nullptr;
    peer = nullptr;
    linked = welcomed = asking = false;
    ResetRoom();
}

const std::string& EnetRoomClient::NameOf(std::uint16_t userId) const {
    static const std::string kNobody;
    for (const RoomUserInfo& u : members)
        if (u.id == userId) return u.name;
    return kNobody;
}

// ---- Requests ----

void EnetRoomClient::RefreshRoomList() {
    if (welcomed) Send(ListRooms{});
}

bool EnetRoomClient::CreateRoom(const std::string& fullName, std::uint16_t pin, int maxUsers) {
    if (!welcomed || inRoom || joining || asking || !IsValidName(fullName, kMaxRoomNameBytes)) return false;
    asking = Send(net::CreateRoom{fullName, pin, options.userName,
                                  static_cast<std::uint16_t>(std::clamp(maxUsers, 0, 65535))});
    return asking;
}

bool EnetRoomClient::JoinRoom(const std::string& fullName, std::uint16_t pin) {
    if (!welcomed || inRoom || joining || asking || !IsValidName(fullName, kMaxRoomNameBytes)) return false;
    asking = Send(net::JoinRoom{fullName, pin, options.userName});
    return asking;
}

void EnetRoomClient::LeaveRoom() {
    if (inRoom || joining) Send(net::LeaveRoom{});
}

std::uint32_t EnetRoomClient::RequestSpawn(const std::string& templateName, Vector3 position,
                                           Quaternion rotation) {
    std::uint32_t request = nextRequest++;
    if (inRoom) Send(Spawn{request, templateName, position, rotation});
    return request;
}

void EnetRoomClient::RequestDespawn(NetworkId id) {
    if (inRoom) Send(Despawn{id});
}

void EnetRoomClient::SendPose(NetworkId id, Vector3 position, Quaternion rotation) {
    if (inRoom) Send(Pose{id, position, rotation}, kChannelPoses);
}

void EnetRoomClient::SendVoice(std::uint16_t sequence, std::span<const std::uint8_t> opusFrame) {
    if (!inRoom || opusFrame.empty() || opusFrame.size() > kMaxVoiceFrameBytes) return;
    Send(Voice{sequence, std::vector<std::uint8_t>(opusFrame.begin(), opusFrame.end())}, kChannelVoice);
}

// ---- Transport of synchronised components ----

void EnetRoomClient::SendRemote(NetworkId id, const std::string& method, const std::vector<RemoteArg>& args) {
    if (!inRoom) return;
    if (!IsValidName(method, kMaxIdentifierBytes) || !ArgsFit(args)) {
        log.Warning("Room client: call \"" + method +
                    "\" not sent: its name or arguments are over the limits");
        return;
    }
    Send(Remote{id, method, args});
}

void EnetRoomClient::SendField(NetworkId id, const std::string& field, const SyncValue& value) {
    if (!inRoom) return;
    if (id == kOwnerRecordNetworkId && field == kOwnerRecordField) {
        const std::string* name = std::get_if<std::string>(&value);
        if (!name) return;
        owner = *name;
        Send(SetOwnerRecord{*name});
        return;
    }
    if (!IsValidName(field, kMaxIdentifierBytes)) return;
    if (const std::string* s = std::get_if<std::string>(&value); s && s->size() > kMaxStringValueBytes) {
        log.Warning("Room client: value of \"" + field + "\" not sent: longer than the limit");
        return;
    }
    fields[{id, field}] = CachedField{value, myName};
    if (Send(SetField{id, field, value})) ++unacked[{id, field}];
}

void EnetRoomClient::Register(SyncComponent& component, NetworkId id, bool isMine) {
    registry.Register(component, id, isMine);
    if (inRoom) DeliverCached(id);
}

void EnetRoomClient::Unregister(SyncComponent& component) {
    registry.Unregister(component);
}

void EnetRoomClient::DeliverCached(NetworkId id) {
    if (id == kOwnerRecordNetworkId)
        registry.DeliverField(id, kOwnerRecordField, SyncValue{std::in_place_type<std::string>, owner}, "");
    for (auto it = fields.lower_bound({id, std::string()}); it != fields.end() && it->first.first == id; ++it)
        registry.DeliverField(id, it->first.second, it->second.value, it->second.sender);
}

// ---- What the server sends ----

void EnetRoomClient::Handle(const Message& m) {
    if (const auto* w = std::get_if<Welcome>(&m)) {
        welcomed = true;
        everConnected = true;
        delay = options.reconnectDelay;
        suggestedName = w->suggestedUserName;
        myName = options.userName.empty() ? suggestedName : options.userName;
        onConnected.Invoke();
    } else if (const auto* r = std::get_if<Refused>(&m)) {
        if (IsBlocking(r->request)) code = r->code;
        if (r->request == KindOf(net::CreateRoom{}) || r->request == KindOf(net::JoinRoom{})) asking = false;
        log.Info(std::string("Room client: ") + KindName(r->request) + " refused: " + RoomCodeName(r->code));
        onRefused.Invoke(r->request, r->code);
    } else if (const auto* list = std::get_if<RoomList>(&m)) {
        roomList.clear();
        for (const RoomListEntry& e : list->rooms) roomList.push_back({e.name, e.users});
    } else if (const auto* j = std::get_if<RoomJoined>(&m)) {
        ResetRoom();
        asking = false;
        joining = true;
        room = j->room;
        myId = j->yourId;
        myName = j->yourName;
        for (const RoomUser& u : j->users) members.push_back({u.id, u.name});
    } else if (std::holds_alternative<RoomReady>(m)) {
        if (!joining) return;
        joining = false;
        inRoom = true;
        code = RoomCode::Ok;
        // The room's state goes to the components first, so that the join handling sees it.
        DeliverCached(kOwnerRecordNetworkId);
        for (const auto& [key, f] : fields)
            if (key.first != kOwnerRecordNetworkId)
                registry.DeliverField(key.first, key.second, f.value, f.sender);
        std::string joinedRoom = room;
        std::string me = myName;
        onJoinedRoom.Invoke(joinedRoom, me);
        std::vector<SpawnedObject> spawns = std::move(pendingSpawns);
        pendingSpawns.clear();
        for (const SpawnedObject& o : spawns)
            if (inRoom && objects.contains(o.netId)) onSpawned.Invoke(o);
    } else if (const auto* left = std::get_if<RoomLeft>(&m)) {
        if (left->code != RoomCode::Ok) code = left->code;
        bool was = inRoom || joining;
        ResetRoom();
        if (was) onLeftRoom.Invoke();
    } else if (const auto* uj = std::get_if<UserJoined>(&m)) {
        if (!inRoom) return;
        members.push_back({uj->user.id, uj->user.name});
        std::string name = uj->user.name;
        onOtherJoinedRoom.Invoke(name);
    } else if (const auto* ul = std::get_if<UserLeft>(&m)) {
        if (!inRoom) return;
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const RoomUserInfo& u) { return u.id == ul->id; });
        if (it == members.end()) return;
        std::string name = it->name;
        members.erase(it);
        onOtherLeftRoom.Invoke(name);
    } else if (const auto* call = std::get_if<RemoteFrom>(&m)) {
        if (inRoom) registry.DeliverRemote(call->netId, call->method, call->args, NameOf(call->senderId));
    } else if (const auto* f = std::get_if<FieldFrom>(&m)) {
        if (!inRoom && !joining) return;
        FieldKey key{f->netId, f->field};
        // Our own later write reaches everyone after this value, so this one has lost.
        if (auto u = unacked.find(key); u != unacked.end() && u->second > 0) return;
        std::string sender = NameOf(f->senderId);
        fields[key] = CachedField{f->value, sender};
        if (inRoom) registry.DeliverField(f->netId, f->field, f->value, sender);
    } else if (const auto* ack = std::get_if<FieldAck>(&m)) {
        auto u = unacked.find({ack->netId, ack->field});
        if (u != unacked.end() && --u->second <= 0) unacked.erase(u);
    } else if (const auto* o = std::get_if<OwnerRecordIs>(&m)) {
        if (!inRoom && !joining) return;
        owner = o->owner;
        if (inRoom) DeliverCached(kOwnerRecordNetworkId);
    } else if (const auto* s = std::get_if<Spawned>(&m)) {
        if (!inRoom && !joining) return;
        SpawnedObject obj{s->netId,        NameOf(s->ownerId), s->ownerId == myId, s->requestId,
                          s->templateName, s->position,        s->rotation};
        objects[obj.netId] = obj;
        if (joining)
            pendingSpawns.push_back(obj);
        else
            onSpawned.Invoke(obj);
    } else if (const auto* d = std::get_if<Despawned>(&m)) {
        if (objects.erase(d->netId) == 0) return;
        poses.erase(d->netId);
        std::erase_if(fields, [&](const auto& e) {
            return e.first.first >= kFirstSpawnedNetworkId && SpawnedObjectOf(e.first.first) == d->netId;
        });
        if (inRoom) onDespawned.Invoke(d->netId);
    } else if (const auto* p = std::get_if<Pose>(&m)) {
        if (!inRoom) return;
        if (auto it = objects.find(p->netId); it != objects.end()) {
            it->second.position = p->position;
            it->second.rotation = p->rotation;
        }
        poses[p->netId] = {p->position, p->rotation};
        onPose.Invoke(p->netId, p->position, p->rotation);
    } else if (const auto* v = std::get_if<VoiceFrom>(&m)) {
        if (inRoom) onVoice.Invoke(NameOf(v->senderId), v->sequence, v->frame);
    } else {
        log.Warning(std::string("Room client: unexpected ") + KindName(KindOf(m)) + " from the server");
    }
}

}  // namespace engine
