/*
 * Turns a Message into bytes and back. Encode writes the kind byte and lets std::visit pick the
 * Write overload for the held type; Decode checks size and kind, then ReadKind constructs the
 * matching alternative and calls its Read overload. The two sets of overloads are mirror images: a
 * field added, removed or moved in one must change in the other, or later fields are read from the
 * wrong bytes. Readers return a static error text or nullptr, and a message is handed out only
 * when all its bytes were consumed.
 */
#include "engine/net/Protocol.h"

#include <type_traits>

#include "engine/net/WireBuffer.h"

namespace engine::net {

namespace {

// Indexed by the numeric value of RoomCode, so the names must stand in the order of the
// enumeration. The assertion below checks the count, not the order.
constexpr const char* kCodeNames[] = {
    "Ok",          "WrongPin",     "RoomNotFound",     "RoomAlreadyExists", "RoomFull",   "UserNameTaken",
    "InvalidName", "TooManyRooms", "TooManyAttempts",  "AlreadyInRoom",     "NotInRoom",  "ProtocolMismatch",
    "ServerFull",  "RateLimited",  "MalformedMessage", "ServerStopping",    "NotAllowed",
};
static_assert(std::size(kCodeNames) == kRoomCodeCount);

// Indexed by kind byte minus one, in the order of the alternatives of Message: Hello is kind 1 and
// entry 0. The assertion catches a missing name but not two swapped ones.
constexpr const char* kKindNames[] = {
    "Hello",          "ListRooms",     "CreateRoom", "JoinRoom",  "LeaveRoom",  "Remote",   "SetField",
    "SetOwnerRecord", "Spawn",         "Despawn",    "Pose",      "Voice",      "Welcome",  "Refused",
    "RoomList",       "RoomJoined",    "RoomReady",  "RoomLeft",  "UserJoined", "UserLeft", "RemoteFrom",
    "FieldFrom",      "OwnerRecordIs", "Spawned",    "Despawned", "VoiceFrom",  "FieldAck",
};
static_assert(std::size(kKindNames) == std::variant_size_v<Message>);

// ---- Writing ----

void Put(ByteWriter& w, Vector3 v) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
}
void Put(ByteWriter& w, const Quaternion& q) {
    w.F32(q.x);
    w.F32(q.y);
    w.F32(q.z);
    w.F32(q.w);
}
void Put(ByteWriter& w, const Color& c) {
    w.F32(c.r);
    w.F32(c.g);
    w.F32(c.b);
    w.F32(c.a);
}

// Layout: a count byte, then for each argument a tag byte and its payload. The tag is the variant
// index, which GetArgs reads back as an ArgType, so RemoteArg's alternatives and ArgType must keep
// the same order.
void PutArgs(ByteWriter& w, const std::vector<RemoteArg>& args) {
    w.U8(static_cast<std::uint8_t>(args.size()));
    for (const RemoteArg& a : args) {
        w.U8(static_cast<std::uint8_t>(a.index()));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // An empty argument (std::monostate) matches no branch and writes no payload; its
                // tag alone carries it. Types not named here go to the Put overloads, so a new one
                // without an overload fails to compile.
                if constexpr (std::is_same_v<T, bool>)
                    w.U8(v ? 1 : 0);
                else if constexpr (std::is_same_v<T, int>)
                    w.I32(v);
                else if constexpr (std::is_same_v<T, float>)
                    w.F32(v);
                else if constexpr (std::is_same_v<T, std::string>)
                    w.String(v);
                else if constexpr (!std::is_same_v<T, std::monostate>)
                    Put(w, v);
            },
            a);
    }
}

// One tag byte and one payload, without a count. The tag is the index in SyncValue and is read
// back as a FieldType, a numbering separate from ArgType, so tags of arguments and fields must not
// be mixed.
void PutValue(ByteWriter& w, const SyncValue& value) {
    w.U8(static_cast<std::uint8_t>(value.index()));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                w.U8(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, int>)
                w.I32(v);
            else if constexpr (std::is_same_v<T, float>)
                w.F32(v);
            else if constexpr (std::is_same_v<T, std::string>)
                w.String(v);
            else
                Put(w, v);
        },
        value);
}

void PutUser(ByteWriter& w, const RoomUser& u) {
    w.U16(u.id);
    w.String(u.name);
}

// One overload for each alternative of Message. Adding an alternative without both a Write and a
// Read fails to compile, since std::visit and ReadKind instantiate every case.
void Write(ByteWriter& w, const Hello& m) {
    w.U16(m.version);
}
// A message without fields is its kind byte alone on the wire. Its Read accepts at once, and
// Decode refuses any byte that follows.
void Write(ByteWriter&, const ListRooms&) {}
void Write(ByteWriter& w, const CreateRoom& m) {
    w.String(m.room);
    w.U16(m.pin);
    w.String(m.userName);
    w.U16(m.maxUsers);
}
void Write(ByteWriter& w, const JoinRoom& m) {
    w.String(m.room);
    w.U16(m.pin);
    w.String(m.userName);
}
void Write(ByteWriter&, const LeaveRoom&) {}
void Write(ByteWriter& w, const Remote& m) {
    w.U32(m.netId);
    w.String(m.method);
    PutArgs(w, m.args);
}
void Write(ByteWriter& w, const SetField& m) {
    w.U32(m.netId);
    w.String(m.field);
    PutValue(w, m.value);
}
void Write(ByteWriter& w, const SetOwnerRecord& m) {
    w.String(m.owner);
}
void Write(ByteWriter& w, const Spawn& m) {
    w.U32(m.requestId);
    w.String(m.templateName);
    Put(w, m.position);
    Put(w, m.rotation);
}
void Write(ByteWriter& w, const Despawn& m) {
    w.U32(m.netId);
}
void Write(ByteWriter& w, const Pose& m) {
    w.U32(m.netId);
    Put(w, m.position);
    Put(w, m.rotation);
}
void Write(ByteWriter& w, const Voice& m) {
    w.U16(m.sequence);
    // The u16 length followed by raw bytes is the blob layout that GetFrame reads.
    w.U16(static_cast<std::uint16_t>(m.frame.size()));
    w.Raw(m.frame);
}
void Write(ByteWriter& w, const Welcome& m) {
    w.U16(m.version);
    w.String(m.suggestedUserName);
}
void Write(ByteWriter& w, const Refused& m) {
    // The request is a kind byte as KindOf gives it, so KindName can turn it into text.
    w.U8(m.request);
    w.U8(static_cast<std::uint8_t>(m.code));
}
void Write(ByteWriter& w, const RoomList& m) {
    w.U16(static_cast<std::uint16_t>(m.rooms.size()));
    for (const RoomListEntry& e : m.rooms) {
        w.String(e.name);
        w.U16(e.users);
    }
}
void Write(ByteWriter& w, const RoomJoined& m) {
    w.String(m.room);
    w.U16(m.yourId);
    w.String(m.yourName);
    w.U16(static_cast<std::uint16_t>(m.users.size()));
    for (const RoomUser& u : m.users) PutUser(w, u);
}
void Write(ByteWriter&, const RoomReady&) {}
void Write(ByteWriter& w, const RoomLeft& m) {
    w.U8(static_cast<std::uint8_t>(m.code));
}
void Write(ByteWriter& w, const UserJoined& m) {
    PutUser(w, m.user);
}
void Write(ByteWriter& w, const UserLeft& m) {
    w.U16(m.id);
}
void Write(ByteWriter& w, const RemoteFrom& m) {
    w.U16(m.senderId);
    w.U32(m.netId);
    w.String(m.method);
    PutArgs(w, m.args);
}
void Write(ByteWriter& w, const FieldFrom& m) {
    w.U16(m.senderId);
    w.U32(m.netId);
    w.String(m.field);
    PutValue(w, m.value);
}
void Write(ByteWriter& w, const OwnerRecordIs& m) {
    w.String(m.owner);
}
void Write(ByteWriter& w, const Spawned& m) {
    w.U32(m.netId);
    w.U16(m.ownerId);
    w.U32(m.requestId);
    w.String(m.templateName);
    Put(w, m.position);
    Put(w, m.rotation);
}
void Write(ByteWriter& w, const Despawned& m) {
    w.U32(m.netId);
}
void Write(ByteWriter& w, const VoiceFrom& m) {
    w.U16(m.senderId);
    w.U16(m.sequence);
    w.U16(static_cast<std::uint16_t>(m.frame.size()));
    w.Raw(m.frame);
}

void Write(ByteWriter& w, const FieldAck& m) {
    w.U32(m.netId);
    w.String(m.field);
}

// ---- Reading: each returns an error text, nullptr when the fields read well ----

using R = ByteReader;
// Shared by the field readers, so a failed name check and missing bytes give the same error.
constexpr const char* kShort = "truncated or invalid field";

// Reads a string of at most max bytes and applies the rules for names. allowEmpty only adds the
// empty string; any other text must still pass IsValidName. Use r.String directly for free text
// such as string arguments, where control characters are allowed.
bool Name(R& r, std::string& s, std::size_t max, bool allowEmpty = false) {
    if (!r.String(s, max)) return false;
    return (allowEmpty && s.empty()) || IsValidName(s, max);
}
bool Get(R& r, Vector3& v) {
    return r.F32(v.x) && r.F32(v.y) && r.F32(v.z);
}
bool Get(R& r, Quaternion& q) {
    return r.F32(q.x) && r.F32(q.y) && r.F32(q.z) && r.F32(q.w);
}
bool Get(R& r, Color& c) {
    return r.F32(c.r) && r.F32(c.g) && r.F32(c.b) && r.F32(c.a);
}
bool Bool(R& r, bool& b) {
    std::uint8_t v;
    // Refusing bytes above 1 leaves one encoding for each bool; b is untouched on failure.
    if (!r.U8(v) || v > 1) return false;
    b = v == 1;
    return true;
}

// Inverse of PutArgs. A single int argument of 5 arrives as count 1, the tag for Int, then 05 00
// 00 00. On an error args may hold part of the list, which does no harm in Decode because it drops
// the whole message.
const char* GetArgs(R& r, std::vector<RemoteArg>& args) {
    std::uint8_t n;
    if (!r.U8(n)) return kShort;
    // The count byte can say up to 255; checking it first keeps the reserve and the loop within
    // kMaxArgs.
    if (n > kMaxArgs) return "too many arguments";
    args.clear();
    args.reserve(n);
    for (int i = 0; i < n; ++i) {
        std::uint8_t tag;
        if (!r.U8(tag)) return kShort;
        bool ok = true;
        switch (static_cast<ArgType>(tag)) {
            case ArgType::None:
                args.emplace_back();
                break;
            case ArgType::Bool: {
                bool b = false;
                ok = Bool(r, b);
                args.emplace_back(std::in_place_type<bool>, b);
                break;
            }
            case ArgType::Int: {
                std::int32_t v = 0;
                ok = r.I32(v);
                // Naming the alternative fixes the stored type, so the variant index always equals
                // the tag just read instead of depending on conversions.
                args.emplace_back(std::in_place_type<int>, v);
                break;
            }
            case ArgType::Float: {
                float v = 0;
                ok = r.F32(v);
                args.emplace_back(std::in_place_type<float>, v);
                break;
            }
            case ArgType::String: {
                std::string s;
                ok = r.String(s, kMaxStringValueBytes);
                // Here and in GetValue a string is a value, not a name: it may be empty and is
                // limited only by kMaxStringValueBytes and the reader's own checks.
                args.emplace_back(std::in_place_type<std::string>, std::move(s));
                break;
            }
            case ArgType::Vector3: {
                Vector3 v;
                ok = Get(r, v);
                args.emplace_back(std::in_place_type<Vector3>, v);
                break;
            }
            case ArgType::Color: {
                Color c;
                ok = Get(r, c);
                args.emplace_back(std::in_place_type<Color>, c);
                break;
            }
            // The payload length follows from the tag, so an unknown tag cannot be skipped to
            // reach the next argument.
            default:
                return "unknown argument type";
        }
        if (!ok) return kShort;
    }
    return nullptr;
}

// Inverse of PutValue. Unlike arguments, a field may hold a Quaternion, and there is no tag for an
// empty value. The value may already be overwritten when an error is returned.
const char* GetValue(R& r, SyncValue& value) {
    std::uint8_t tag;
    if (!r.U8(tag)) return kShort;
    bool ok = true;
    switch (static_cast<FieldType>(tag)) {
        case FieldType::Bool: {
            bool b = false;
            ok = Bool(r, b);
            value.emplace<bool>(b);
            break;
        }
        case FieldType::Int: {
            std::int32_t v = 0;
            ok = r.I32(v);
            value.emplace<int>(v);
            break;
        }
        case FieldType::Float: {
            float v = 0;
            ok = r.F32(v);
            value.emplace<float>(v);
            break;
        }
        case FieldType::String: {
            std::string s;
            ok = r.String(s, kMaxStringValueBytes);
            value.emplace<std::string>(std::move(s));
            break;
        }
        case FieldType::Vector3: {
            Vector3 v;
            ok = Get(r, v);
            value.emplace<Vector3>(v);
            break;
        }
        case FieldType::Quaternion: {
            Quaternion q;
            ok = Get(r, q);
            value.emplace<Quaternion>(q);
            break;
        }
        default:
            return "unknown field type";
    }
    return ok ? nullptr : kShort;
}

// The name may not be empty here: users listed or announced by the server have a settled name.
const char* GetUser(R& r, RoomUser& u) {
    return r.U16(u.id) && Name(r, u.name, kMaxUserNameBytes) ? nullptr : kShort;
}

// An empty frame is refused with its own text, so a decoded voice message holds between 1 and
// kMaxVoiceFrameBytes bytes. The bytes themselves are not examined.
const char* GetFrame(R& r, std::vector<std::uint8_t>& frame) {
    if (!r.Blob(frame, kMaxVoiceFrameBytes)) return "voice frame truncated or too long";
    return frame.empty() ? "empty voice frame" : nullptr;
}

// The && chains in these overloads read strictly left to right and stop at the first failure, so
// the order of the operands is the wire order.
const char* Read(R& r, Hello& m) {
    return r.U16(m.version) ? nullptr : kShort;
}
const char* Read(R&, ListRooms&) {
    return nullptr;
}
const char* Read(R& r, CreateRoom& m) {
    // The user name may be empty, which asks for the suggested one; the room name may not. Any u16
    // passes as pin or maxUsers, so their meaning is left to the receiver.
    return Name(r, m.room, kMaxRoomNameBytes) && r.U16(m.pin) &&
                   Name(r, m.userName, kMaxUserNameBytes, true) && r.U16(m.maxUsers)
               ? nullptr
               : kShort;
}
const char* Read(R& r, JoinRoom& m) {
    return Name(r, m.room, kMaxRoomNameBytes) && r.U16(m.pin) && Name(r, m.userName, kMaxUserNameBytes, true)
               ? nullptr
               : kShort;
}
const char* Read(R&, LeaveRoom&) {
    return nullptr;
}
const char* Read(R& r, Remote& m) {
    if (!r.U32(m.netId) || !Name(r, m.method, kMaxIdentifierBytes)) return kShort;
    return GetArgs(r, m.args);
}
const char* Read(R& r, SetField& m) {
    if (!r.U32(m.netId) || !Name(r, m.field, kMaxIdentifierBytes)) return kShort;
    return GetValue(r, m.value);
}
const char* Read(R& r, SetOwnerRecord& m) {
    // Empty is a valid value here: it clears the record.
    return Name(r, m.owner, kMaxUserNameBytes, true) ? nullptr : kShort;
}
const char* Read(R& r, Spawn& m) {
    return r.U32(m.requestId) && Name(r, m.templateName, kMaxIdentifierBytes) && Get(r, m.position) &&
                   Get(r, m.rotation)
               ? nullptr
               : kShort;
}
const char* Read(R& r, Despawn& m) {
    return r.U32(m.netId) ? nullptr : kShort;
}
const char* Read(R& r, Pose& m) {
    return r.U32(m.netId) && Get(r, m.position) && Get(r, m.rotation) ? nullptr : kShort;
}
const char* Read(R& r, Voice& m) {
    if (!r.U16(m.sequence)) return kShort;
    return GetFrame(r, m.frame);
}
const char* Read(R& r, Welcome& m) {
    return r.U16(m.version) && Name(r, m.suggestedUserName, kMaxUserNameBytes) ? nullptr : kShort;
}
const char* Read(R& r, Refused& m) {
    std::uint8_t code;
    if (!r.U8(m.request) || !r.U8(code)) return kShort;
    // Checked before the cast, so a decoded code is always one of the enumeration: with 17 codes,
    // 0 to 16 pass and 17 is refused.
    if (code >= kRoomCodeCount) return "unknown response code";
    m.code = static_cast<RoomCode>(code);
    return nullptr;
}
const char* Read(R& r, RoomList& m) {
    std::uint16_t n;
    if (!r.U16(n)) return kShort;
    // A u16 count can claim 65535 entries in a very short message; the limit comes before the
    // resize so that the claim cannot drive the allocation.
    if (n > kMaxListedRooms) return "too many rooms";
    m.rooms.resize(n);
    for (RoomListEntry& e : m.rooms)
        if (!Name(r, e.name, kMaxRoomNameBytes) || !r.U16(e.users)) return kShort;
    return nullptr;
}
const char* Read(R& r, RoomJoined& m) {
    std::uint16_t n;
    if (!Name(r, m.room, kMaxRoomNameBytes) || !r.U16(m.yourId) || !Name(r, m.yourName, kMaxUserNameBytes) ||
        !r.U16(n))
        return kShort;
    // The same guard before the resize. The list includes the receiver, so kMaxUsersListed counts
    // everyone in the room.
    if (n > kMaxUsersListed) return "too many users";
    m.users.resize(n);
    for (RoomUser& u : m.users)
        if (const char* e = GetUser(r, u)) return e;
    return nullptr;
}
const char* Read(R&, RoomReady&) {
    return nullptr;
}
const char* Read(R& r, RoomLeft& m) {
    std::uint8_t code;
    if (!r.U8(code)) return kShort;
    if (code >= kRoomCodeCount) return "unknown response code";
    m.code = static_cast<RoomCode>(code);
    return nullptr;
}
const char* Read(R& r, UserJoined& m) {
    return GetUser(r, m.user);
}
const char* Read(R& r, UserLeft& m) {
    return r.U16(m.id) ? nullptr : kShort;
}
const char* Read(R& r, RemoteFrom& m) {
    if (!r.U16(m.senderId) || !r.U32(m.netId) || !Name(r, m.method, kMaxIdentifierBytes)) return kShort;
    return GetArgs(r, m.args);
}
const char* Read(R& r, FieldFrom& m) {
    if (!r.U16(m.senderId) || !r.U32(m.netId) || !Name(r, m.field, kMaxIdentifierBytes)) return kShort;
    return GetValue(r, m.value);
}
const char* Read(R& r, OwnerRecordIs& m) {
    return Name(r, m.owner, kMaxUserNameBytes, true) ? nullptr : kShort;
}
const char* Read(R& r, Spawned& m) {
    return r.U32(m.netId) && r.U16(m.ownerId) && r.U32(m.requestId) &&
                   Name(r, m.templateName, kMaxIdentifierBytes) && Get(r, m.position) && Get(r, m.rotation)
               ? nullptr
               : kShort;
}
const char* Read(R& r, Despawned& m) {
    return r.U32(m.netId) ? nullptr : kShort;
}
const char* Read(R& r, VoiceFrom& m) {
    if (!r.U16(m.senderId) || !r.U16(m.sequence)) return kShort;
    return GetFrame(r, m.frame);
}

const char* Read(R& r, FieldAck& m) {
    return r.U32(m.netId) && Name(r, m.field, kMaxIdentifierBytes) ? nullptr : kShort;
}

// Maps a runtime index to a compile-time alternative by trying I = 0, 1, 2 and so on. For kind
// byte 4, Decode passes index 3: three comparisons fail, then I = 3 constructs a JoinRoom in out
// and overload resolution picks its Read.
template <std::size_t I = 0>
const char* ReadKind(std::size_t index, R& r, Message& out) {
    if constexpr (I < std::variant_size_v<Message>) {
        if (index == I) return Read(r, out.emplace<I>());
        return ReadKind<I + 1>(index, r, out);
    } else {
        // Ends the recursion. Decode tests the kind beforehand, so its calls do not get this far.
        return "unknown message kind";
    }
}

}  // namespace

const char* RoomCodeName(RoomCode code) {
    auto i = static_cast<std::uint8_t>(code);
    return i < kRoomCodeCount ? kCodeNames[i] : "Unknown";
}

const char* KindName(std::uint8_t kind) {
    // Kind 0 would index before the table, hence the lower bound. With 27 names, 27 gives
    // "FieldAck" and 28 gives "Unknown".
    return kind >= 1 && kind <= std::size(kKindNames) ? kKindNames[kind - 1] : "Unknown";
}

bool IsClientMessage(const Message& m) {
    // Relies on the order of Message: everything up to and including Voice counts as a client
    // message. A new client message must be placed before Voice, which also shifts the kind bytes
    // after it. Pose travels both ways and counts as a client message too.
    return m.index() <= Message(Voice{}).index();
}

bool IsValidName(const std::string& name, std::size_t maxBytes) {
    // The limit counts bytes, not characters: a two-byte letter such as é uses two of them.
    if (name.empty() || name.size() > maxBytes || !IsValidUtf8(name)) return false;
    // The loop variable is unsigned on purpose: where char is signed, the bytes of non-ASCII
    // letters would be negative and fail the test below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::vector<std::uint8_t> Encode(const Message& message) {
    ByteWriter w;
    // The kind comes first because Decode needs it to choose the reader for everything after it.
    w.U8(KindOf(message));
    std::visit([&](const auto& m) { Write(w, m); }, message);
    return w.Take();
}

// Example: a Despawn for id 5 is 0A 05 00 00 00. Kind 10 becomes index 9, the reader takes the
// four id bytes, and the end is reached. With one byte fewer Read fails; with one more the message
// is refused as having bytes left over.
Decoded Decode(std::span<const std::uint8_t> bytes) {
    Decoded out;
    if (bytes.empty()) {
        out.error = "empty message";
        return out;
    }
    if (bytes.size() > kMaxMessageBytes) {
        out.error = "message too long";
        return out;
    }
    // The reader starts after the kind byte, which is taken directly from bytes[0]; the check for
    // empty input above makes both valid.
    ByteReader r(bytes.subspan(1));
    std::size_t kind = bytes[0];
    if (kind == 0 || kind > std::variant_size_v<Message>) {
        out.error = "unknown message kind";
        return out;
    }
    // Filled apart from out, so a failed read leaves out.message empty and callers never see a
    // half-read message.
    Message m;
    if (const char* e = ReadKind(kind - 1, r, m)) {
        out.error = e;
        return out;
    }
    // Catches a sender whose layout has more fields than this one, which would otherwise decode
    // with the extra data silently lost.
    if (!r.AtEnd()) {
        out.error = "bytes left over";
        return out;
    }
    out.message = std::move(m);
    return out;
}

}  // namespace engine::net
