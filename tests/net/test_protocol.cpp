/*
 * Checks the message codec by passing bytes through Encode and Decode, with no server or socket
 * involved. Samples() supplies one message for each alternative of the Message variant, and the
 * first two tests walk that list, once for round trips and once for cut or lengthened bytes. The
 * malformed-field test takes valid bytes and spoils one part, or writes the fields by hand with
 * ByteWriter, so its byte offsets depend on the layout that Encode produces. The last test covers
 * code names and the name and UTF-8 checks on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/net/Protocol.h"
#include "engine/net/WireBuffer.h"

using namespace engine;
using namespace engine::net;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One filled-in sample of every message kind, in kind order.
std::vector<Message> Samples() {
    Quaternion q{0.f, 0.7071f, 0.f, 0.7071f};
    return {
        Hello{},
        ListRooms{},
        CreateRoom{"Map1_room1", 4321, "user7", 8},
        JoinRoom{"map1_ROOM1", 65535, ""},
        LeaveRoom{},
        Remote{42,
               "HurtBroadcastRemote",
               {RemoteArg{}, RemoteArg{std::in_place_type<bool>, true},
                RemoteArg{std::in_place_type<int>, -5}, RemoteArg{std::in_place_type<float>, 2.5f},
                RemoteArg{std::in_place_type<std::string>, "Привет 👋"},
                RemoteArg{std::in_place_type<Vector3>, Vector3{1, 2, 3}},
                RemoteArg{std::in_place_type<Color>, Color{0.1f, 0.2f, 0.3f, 1.f}}}},
        SetField{9, "syncRot", SyncValue{std::in_place_type<Quaternion>, q}},
        SetOwnerRecord{"user7"},
        Spawn{3, "Avatar", {1, 0, -1}, q},
        Despawn{0x80000001u},
        Pose{0x80000001u, {4, 5, 6}, q},
        Voice{17, Bytes(64, 0xAB)},
        Welcome{kProtocolVersion, "user12"},
        Refused{4, RoomCode::WrongPin},
        RoomList{{{"Map1_room1", 3}, {"Map2_x", 1}}},
        RoomJoined{"Map1_room1", 2, "user7", {{1, "user3"}, {2, "user7"}}},
        RoomReady{},
        RoomLeft{RoomCode::ServerStopping},
        UserJoined{{5, "user9"}},
        UserLeft{5},
        RemoteFrom{1, 42, "Jump", {}},
        FieldFrom{1, 9, "Name", SyncValue{std::in_place_type<std::string>, "Bob"}},
        OwnerRecordIs{""},
        Spawned{0x80000002u, 1, 3, "Avatar", {0, 1, 0}, q},
        Despawned{0x80000002u},
        VoiceFrom{1, 18, Bytes(3, 1)},
        FieldAck{9, "syncRot"},
    };
}

// Works on a copy, so one valid encoding can serve several cases. at() throws on an offset past
// the end instead of writing there.
Bytes Patch(Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Protocol, EveryKindSurvivesEncodeAndDecode) {
    std::vector<Message> samples = Samples();
    // Together with the index check in the loop, this proves that each kind is covered once: a
    // kind added to Message without a sample stops the test here.
    ASSERT_EQ(samples.size(), std::variant_size_v<Message>);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Message& m = samples[i];
        ASSERT_EQ(m.index(), i) << "samples in kind order";
        Bytes bytes = Encode(m);
        Decoded d = Decode(bytes);
        ASSERT_TRUE(d.message) << KindName(KindOf(m)) << ": " << d.error;
        // Encoding what was decoded gives the same bytes: every field made the trip.
        EXPECT_EQ(Encode(*d.message), bytes) << KindName(KindOf(m));
    }
    EXPECT_STREQ(KindName(KindOf(Remote{})), "Remote");
    EXPECT_TRUE(IsClientMessage(Voice{}));
    EXPECT_FALSE(IsClientMessage(Welcome{}));
}

TEST(Protocol, EveryTruncationAndEveryExtraByteIsRefused) {
    for (const Message& m : Samples()) {
        Bytes bytes = Encode(m);
        // n stops one short of the full size, so the uncut message is not tried; n = 0 is the
        // empty buffer.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(Decode(cut).message) << KindName(KindOf(m)) << " cut to " << n;
        }
        EXPECT_FALSE(Decode(Cat(bytes, {0})).message) << KindName(KindOf(m)) << " with a byte more";
    }
}

TEST(Protocol, MalformedFieldsAreRefusedWithAReason) {
    // Offsets: kind 0, netId 1-4, length 5-6, 'M' 7, count 8, tag 9, value 10. The patches at 9
    // and 10 below rely on them, hence the size check.
    Bytes remote = Encode(Remote{1, "M", {RemoteArg{std::in_place_type<bool>, true}}});
    // kind, netId(4), len(2) 'M', count, tag, value
    ASSERT_EQ(remote.size(), 11u);
    // The one-byte name puts the value's tag at offset 8, where the wrong-tag case patches it.
    Bytes field = Encode(SetField{1, "f", SyncValue{std::in_place_type<float>, 1.f}});
    Bytes join = Encode(JoinRoom{"room", 1, "bob"});  // kind, len(2) "room", pin(2), len(2) "bob"

    // The same fields as the valid SetField above, with NaN as the one difference.
    ByteWriter nan;
    nan.U8(KindOf(SetField{}));
    nan.U32(1);
    nan.String("f");
    nan.U8(static_cast<std::uint8_t>(FieldType::Float));
    nan.F32(std::numeric_limits<float>::quiet_NaN());

    // The loop writes kMaxArgs + 1 tags, as many as the count announces, so the message is refused
    // for its count and not for being cut short.
    ByteWriter tooMany;
    tooMany.U8(KindOf(Remote{}));
    tooMany.U32(1);
    tooMany.String("M");
    tooMany.U8(static_cast<std::uint8_t>(kMaxArgs + 1));
    for (std::size_t i = 0; i <= kMaxArgs; ++i) tooMany.U8(0);

    ByteWriter longName;
    longName.U8(KindOf(JoinRoom{}));
    longName.String(std::string(kMaxRoomNameBytes + 1, 'a'));
    longName.U16(1);
    longName.String("bob");

    ByteWriter hugeList;
    hugeList.U8(KindOf(RoomList{}));
    hugeList.U16(static_cast<std::uint16_t>(kMaxListedRooms + 1));

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // In the two join cases offset 3 is the 'r' of "room". 0xC3 opens a two-byte UTF-8 sequence,
    // and the 'o' after it cannot continue one.
    const Case cases[] = {
        {"empty", {}},
        {"kind 0", {0}},
        {"unknown kind", {200, 1, 2}},
        {"bool other than 0 or 1", Patch(remote, 10, 2)},
        {"unknown argument tag", Patch(remote, 9, 99)},
        {"wrong field tag", Patch(field, 8, 77)},
        {"not-a-number float", nan.Take()},
        {"too many arguments", tooMany.Take()},
        {"room name over its limit", longName.Take()},
        {"control character in a name", Patch(join, 3, '\n')},
        {"broken UTF-8 in a name", Patch(join, 3, 0xC3)},
        {"empty method name", Encode(Remote{1, "", {}})},
        {"too many rooms", hugeList.Take()},
        {"over the message limit", Bytes(kMaxMessageBytes + 1, KindOf(ListRooms{}))},
        {"unknown response code", Patch(Encode(Refused{1, RoomCode::Ok}), 2, kRoomCodeCount)},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.bytes);
        EXPECT_FALSE(d.message) << c.what;
        EXPECT_NE(d.error, nullptr) << c.what;
    }
}

TEST(Protocol, NamesAndCodes) {
    EXPECT_STREQ(RoomCodeName(RoomCode::WrongPin), "WrongPin");
    // A value outside the enum still gets a printable name.
    EXPECT_STREQ(RoomCodeName(static_cast<RoomCode>(250)), "Unknown");
    // The limit counts bytes, not letters: twelve Cyrillic letters of two bytes and three ASCII
    // characters make 27.
    EXPECT_TRUE(IsValidName("Карта_кімната 1", kMaxRoomNameBytes));
    EXPECT_FALSE(IsValidName("", kMaxRoomNameBytes));
    EXPECT_FALSE(IsValidName("tab\there", kMaxRoomNameBytes));
    // These bytes would decode to U+D800, and the pair below to '/', which UTF-8 must write as one
    // byte.
    EXPECT_FALSE(IsValidName(std::string("\xED\xA0\x80"), kMaxRoomNameBytes)) << "a surrogate";
    EXPECT_FALSE(IsValidName(std::string("\xC0\xAF"), kMaxRoomNameBytes)) << "an overlong form";
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x91\x8B"));
    EXPECT_FALSE(IsValidUtf8("\xF0\x9F\x91"));
}
