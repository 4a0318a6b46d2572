#pragma once
// The room protocol between the game's room client and the room server: every message, its
// limits, and one encoder and one decoder shared by both sides.
//
// A message is a kind byte followed by its fields, little-endian: integers as they are,
// floats as IEEE-754 binary32, strings and blobs as a u16 byte count and the bytes. Decode is a
// pure function of the bytes: it refuses anything short, long, of an unknown kind, with a
// string that is not UTF-8 or exceeds its limit, a name with control characters, a count over
// its limit, a type tag it does not know, a bool other than 0 or 1, a float that is not finite,
// or bytes left over.
//
// ENet channels: kChannelReliable (ordered; everything but poses and voice), kChannelPoses
// (unreliable, sequenced) and kChannelVoice (unreliable).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/RemoteArgs.h"

namespace engine::net {

inline constexpr std::uint16_t kProtocolVersion = 1;
inline constexpr std::uint16_t kDefaultPort = 17777;

// Network ids from this one up are objects the server spawned; lower ones name scene objects.
// Each spawned object owns a block of kSpawnedIdStride ids: its own id (the block's first)
// and one for each synchronised component on it.
inline constexpr std::uint32_t kFirstSpawnedNetId = 0x80000000u;
inline constexpr std::uint32_t kSpawnedIdStride = 16;
// The id of the spawned object that `netId` belongs to.
inline constexpr std::uint32_t SpawnedObjectOf(std::uint32_t netId) {
    return netId & ~(kSpawnedIdStride - 1);
}

inline constexpr std::uint8_t kChannelReliable = 0;
inline constexpr std::uint8_t kChannelPoses = 1;
inline constexpr std::uint8_t kChannelVoice = 2;
inline constexpr std::uint8_t kChannelCount = 3;

// Limits every decoder applies.
inline constexpr std::size_t kMaxMessageBytes = 60000;       // any message (a long room list)
inline constexpr std::size_t kMaxClientMessageBytes = 4096;  // what the server takes from a client
inline constexpr std::size_t kMaxRoomNameBytes = 64;
inline constexpr std::size_t kMaxUserNameBytes = 32;
inline constexpr std::size_t kMaxIdentifierBytes = 64;  // method, field and template names
inline constexpr std::size_t kMaxStringValueBytes = 2048;
inline constexpr std::size_t kMaxArgs = 16;
inline constexpr std::size_t kMaxListedRooms = 512;
inline constexpr std::size_t kMaxUsersListed = 256;
inline constexpr std::size_t kMaxVoiceFrameBytes = 512;

// Answers of the server, by name in the room menu's title ("WrongPin" shows as "Wrong Pin").
enum class RoomCode : std::uint8_t {
    Ok,
    WrongPin,
    RoomNotFound,
    RoomAlreadyExists,
    RoomFull,
    UserNameTaken,
    InvalidName,
    TooManyRooms,
    TooManyAttempts,  // too many failed joins from this address: wait before trying again
    AlreadyInRoom,
    NotInRoom,
    ProtocolMismatch,
    ServerFull,
    RateLimited,
    MalformedMessage,
    ServerStopping,
    NotAllowed,  // the sender may not do this (an object it does not own, the owner record)
};
inline constexpr std::uint8_t kRoomCodeCount = static_cast<std::uint8_t>(RoomCode::NotAllowed) + 1;
// The enumeration name, e.g. "WrongPin"; "Unknown" outside the range.
const char* RoomCodeName(RoomCode code);

// ---- From a client ----
struct Hello {
    std::uint16_t version = kProtocolVersion;
};
struct ListRooms {};
struct CreateRoom {
    std::string room;  // full name: map prefix and typed name
    std::uint16_t pin = 0;
    std::string userName;        // empty: the name the server suggested in Welcome
    std::uint16_t maxUsers = 0;  // 0: the server's limit
};
struct JoinRoom {
    std::string room;
    std::uint16_t pin = 0;
    std::string userName;
};
struct LeaveRoom {};
struct Remote {
    std::uint32_t netId = 0;
    std::string method;
    std::vector<RemoteArg> args;
};
struct SetField {
    std::uint32_t netId = 0;
    std::string field;
    SyncValue value;
};
// A write of the room's owner record: a member's user name, or empty.
struct SetOwnerRecord {
    std::string owner;
};
struct Spawn {
    std::uint32_t requestId = 0;  // the client's own number, echoed in Spawned
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
};
struct Despawn {
    std::uint32_t netId = 0;
};
// Both ways: a client sends the pose of an object it owns; the server relays it as it is.
struct Pose {
    std::uint32_t netId = 0;
    Vector3 position;
    Quaternion rotation;
};
struct Voice {
    std::uint16_t sequence = 0;
    std::vector<std::uint8_t> frame;  // one Opus packet
};

// ---- From the server ----
struct Welcome {
    std::uint16_t version = kProtocolVersion;
    std::string suggestedUserName;  // unique on this server
};
struct Refused {
    std::uint8_t request = 0;  // the kind of message refused
    RoomCode code = RoomCode::Ok;
};
struct RoomListEntry {
    std::string name;
    std::uint16_t users = 0;
};
struct RoomList {
    std::vector<RoomListEntry> rooms;
};
struct RoomUser {
    std::uint16_t id = 0;  // unique in the room for its life
    std::string name;
};
// The join succeeded; the room's state follows (fields, owner record, objects), then RoomReady.
struct RoomJoined {
    std::string room;
    std::uint16_t yourId = 0;
    std::string yourName;
    std::vector<RoomUser> users;  // everyone, this client included, in join order
};
struct RoomReady {};
struct RoomLeft {
    RoomCode code = RoomCode::Ok;
};
struct UserJoined {
    RoomUser user;
};
struct UserLeft {
    std::uint16_t id = 0;
};
struct RemoteFrom {
    std::uint16_t senderId = 0;
    std::uint32_t netId = 0;
    std::string method;
    std::vector<RemoteArg> args;
};
struct FieldFrom {
    std::uint16_t senderId = 0;
    std::uint32_t netId = 0;
    std::string field;
    SyncValue value;
};
struct OwnerRecordIs {
    std::string owner;
};
struct Spawned {
    std::uint32_t netId = 0;
    std::uint16_t ownerId = 0;
    std::uint32_t requestId = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
};
struct Despawned {
    std::uint32_t netId = 0;
};
struct VoiceFrom {
    std::uint16_t senderId = 0;
    std::uint16_t sequence = 0;
    std::vector<std::uint8_t> frame;
};

// To the writer of a field: the server has taken its value (and sent it to the others).
// Until it comes, a value of that field from someone else was written before ours and loses.
struct FieldAck {
    std::uint32_t netId = 0;
    std::string field;
};

using Message = std::variant<Hello, ListRooms, CreateRoom, JoinRoom, LeaveRoom, Remote, SetField,
                             SetOwnerRecord, Spawn, Despawn, Pose, Voice, Welcome, Refused, RoomList,
                             RoomJoined, RoomReady, RoomLeft, UserJoined, UserLeft, RemoteFrom, FieldFrom,
                             OwnerRecordIs, Spawned, Despawned, VoiceFrom, FieldAck>;

// The kind byte of each alternative (its place in Message, plus one).
inline std::uint8_t KindOf(const Message& m) {
    return static_cast<std::uint8_t>(m.index() + 1);
}
// "Hello", "CreateRoom", ...; "Unknown" for a kind byte that names none.
const char* KindName(std::uint8_t kind);
// What a client may send (Hello to Voice).
bool IsClientMessage(const Message& m);

struct Decoded {
    std::optional<Message> message;
    const char* error = nullptr;  // why not, when message is empty
};
Decoded Decode(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Encode(const Message& message);

// A room or user name: 1..max bytes of UTF-8 with no control characters.
bool IsValidName(const std::string& name, std::size_t maxBytes);

}  // namespace engine::net
