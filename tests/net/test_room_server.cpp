// The room server and the room client together, over loopback: a real server on a free port
// and several clients, each in its own World, in one process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/net/Protocol.h"
#include "engine/net/WireBuffer.h"
#include "tests/net/RoomTestServer.h"

using namespace engine;
using namespace engine::net;
using nbtest::PumpFor;
using nbtest::PumpUntil;
using nbtest::RoomTestClient;
using nbtest::RoomTestServer;

namespace {

// Each client registers its Probe under this same id, which is how a call or field from one World
// finds its counterpart in another.
constexpr NetworkId kProbeId = 7;

// Records what reaches a component and from whom, so that tests can compare whole histories rather
// than just final values.
class Probe : public SyncComponent {
public:
    NB_TYPENAME(Probe)
    Probe() { RegisterRemote("Step", &Probe::Step); }
    // remoteSender() is empty when the call runs on the caller's own copy and holds the user name
    // when it came from the room: "0 from " against "0 from user3".
    void Step(int n) { steps.push_back(std::to_string(n) + " from " + remoteSender()); }
    SyncVar<int> score{*this, "score", 0};
    std::vector<std::string> steps;
    // Filled by the handler that AddProbe installs, for local writes as well as those from the
    // room.
    std::vector<std::string> scoreChanges;
};

// The handler goes in before Register, because registering inside a room can deliver a kept value
// at once, and that change has to be recorded too.
Probe* AddProbe(RoomTestClient& c) {
    Probe* p = c.world.CreateGameObject("Probe")->AddComponent<Probe>();
    p->score.OnChanged(
        [p](int, int now) { p->scoreChanges.push_back(std::to_string(now) + " from " + p->remoteSender()); });
    c->Register(*p, kProbeId, true);
    return p;
}

nbtest::OwnerRecordProbe* AddRecord(RoomTestClient& c) {
    auto* r = c.world.CreateGameObject("RoomManager")->AddComponent<nbtest::OwnerRecordProbe>();
    c->Register(*r, kOwnerRecordNetworkId, true);
    return r;
}

// Pumps just the clients in the list, so a client left out makes no progress here. The result is
// false when PumpUntil gives up.
bool Connect(const std::vector<RoomTestClient*>& clients) {
    return PumpUntil(clients, [&] {
        for (RoomTestClient* c : clients)
            if (!c->client->IsConnected()) return false;
        return true;
    });
}

// Joins every client not yet in `room`, in order.
bool JoinAll(const std::vector<RoomTestClient*>& clients, const std::string& room, std::uint16_t pin) {
    if (!Connect(clients)) return false;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // Lets MakeRoom pass its full list, creator included, and lets a test add clients to a
        // room that already has some.
        if ((*clients[i])->InRoom()) continue;
        if (!(*clients[i])->JoinRoom(room, pin)) return false;
        if (!PumpUntil(clients, [&] {
                // Members already inside must also see the newcomer before the next one joins.
                // With three clients and i = 1, the first two must both list 2 users. This fixes
                // the join order, and it assumes the room holds nobody outside the list.
                for (RoomTestClient* c : clients)
                    if (c->client->InRoom() && c->client->users().size() != i + 1) return false;
                return (*clients[i])->InRoom();
            }))
            return false;
    }
    return true;
}

// Creates `room` on the first client and joins the others, in order.
bool MakeRoom(const std::vector<RoomTestClient*>& clients, const std::string& room, std::uint16_t pin) {
    // The list must not be empty, as its first client creates the room. With a single client
    // JoinAll finds it already inside and returns true, which is how tests make a room and keep
    // the others out.
    if (!Connect(clients)) return false;
    if (!(*clients[0])->CreateRoom(room, pin)) return false;
    if (!PumpUntil(clients, [&] { return (*clients[0])->InRoom(); })) return false;
    return JoinAll(clients, room, pin);
}

}  // namespace

TEST(RoomServer, CreateAndJoinMatchRoomNamesAcrossLetterCase) {
    RoomTestServer server;
    ASSERT_TRUE(server.ok());
    RoomTestClient a(server.port()), b(server.port());
    std::vector<RoomTestClient*> all{&a, &b};
    ASSERT_TRUE(Connect(all));
    ASSERT_NE(a->userName(), b->userName()) << "the server hands out unique names";

    ASSERT_TRUE(a->CreateRoom("Map1_Room1", 48213));
    // Nothing is pumped between these calls, so the first request is still unanswered and the
    // client itself turns the next two down by returning false.
    EXPECT_FALSE(a->CreateRoom("Map1_Room1", 48213)) << "one request at a time";
    EXPECT_FALSE(a->JoinRoom("Map1_Room1", 48213));
    ASSERT_TRUE(PumpUntil(all, [&] { return a->InRoom(); }));
    EXPECT_EQ(a->lastCode(), RoomCode::Ok);
    EXPECT_EQ(a.events.back(), "joined Map1_Room1 as " + a->userName());

    b->RefreshRoomList();
    ASSERT_TRUE(PumpUntil(all, [&] { return !b->rooms().empty(); }));
    EXPECT_EQ(b->rooms().front().name, "Map1_Room1");
    EXPECT_EQ(b->rooms().front().users, 1);

    // A second room of the same name in other letters is the same room.
    ASSERT_TRUE(b->CreateRoom("map1_room1", 1));
    // A true return from CreateRoom means only that the request went out. The refusal shows up
    // later as a lastCode other than Ok, so the code has to be cleared before the next wait of
    // this kind.
    ASSERT_TRUE(PumpUntil(all, [&] { return b->lastCode() != RoomCode::Ok; }));
    EXPECT_STREQ(RoomCodeName(b->lastCode()), "RoomAlreadyExists");
    b->ClearLastCode();

    ASSERT_TRUE(b->JoinRoom("MAP1_ROOM1", 48213));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->InRoom() && a->users().size() == 2; }));
    // The joiner is given the creator's spelling, not the one it typed.
    EXPECT_EQ(b->roomName(), "Map1_Room1");
    EXPECT_EQ(a.events.back(), "other joined " + b->userName());
    ASSERT_EQ(b->users().size(), 2u);
    EXPECT_EQ(b->users()[0].name, a->userName());
    EXPECT_EQ(b->users()[1].name, b->userName());

    b->RefreshRoomList();
    // The earlier listing with one user may still be held, so waiting for a non-empty list alone
    // could pass before the new reply arrives.
    ASSERT_TRUE(PumpUntil(all, [&] { return !b->rooms().empty() && b->rooms().front().users == 2; }));

    // The pin travels only from the client to the server: no log line shows it.
    for (const std::string& line : server.Lines()) EXPECT_EQ(line.find("48213"), std::string::npos) << line;
}

TEST(RoomServer, WrongPinIsRefusedByNameAndRepeatedGuessesAreBlocked) {
    nbserver::ServerOptions options;
    // Three wrong pins, 100, 101 and 102, use up this allowance, and the fourth attempt is refused
    // whatever its pin.
    options.joinFailures = 3;
    RoomTestServer server(options);
    RoomTestClient a(server.port()), b(server.port());
    std::vector<RoomTestClient*> all{&a, &b};
    ASSERT_TRUE(MakeRoom({&a}, "Map1_r", 7));
    ASSERT_TRUE(Connect(all));

    for (int attempt = 0; attempt < 3; ++attempt) {
        // Without this, the second round's wait would end at once on the WrongPin left by the
        // first.
        b->ClearLastCode();
        ASSERT_TRUE(b->JoinRoom("Map1_r", static_cast<std::uint16_t>(100 + attempt)));
        ASSERT_TRUE(PumpUntil(all, [&] { return b->lastCode() != RoomCode::Ok; }));
        EXPECT_STREQ(RoomCodeName(b->lastCode()), "WrongPin");
        EXPECT_FALSE(b->InRoom());
    }
    // Now even the right pin waits: this address has guessed too often.
    b->ClearLastCode();
    ASSERT_TRUE(b->JoinRoom("Map1_r", 7));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->lastCode() != RoomCode::Ok; }));
    EXPECT_STREQ(RoomCodeName(b->lastCode()), "TooManyAttempts");
    EXPECT_FALSE(b->InRoom());
    EXPECT_EQ(a->users().size(), 1u);

    b->ClearLastCode();
    // No such room exists, yet the answer is the same as for a real one, so a blocked client
    // learns nothing about which names are in use.
    ASSERT_TRUE(b->JoinRoom("Map1_nothing", 7));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->lastCode() != RoomCode::Ok; }));
    EXPECT_STREQ(RoomCodeName(b->lastCode()), "TooManyAttempts") << "blocked before the room is looked up";
}

// Both clients connect under the same name without trouble; the clash is judged when the second
// one asks to join.
TEST(RoomServer, UserNamesAreUniqueInARoom) {
    RoomTestServer server;
    RoomTestClient a(server.port(), "Bob"), b(server.port(), "Bob");
    std::vector<RoomTestClient*> all{&a, &b};
    ASSERT_TRUE(MakeRoom({&a}, "Map1_r", 1));
    ASSERT_TRUE(Connect(all));
    ASSERT_TRUE(b->JoinRoom("Map1_r", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->lastCode() != RoomCode::Ok; }));
    EXPECT_STREQ(RoomCodeName(b->lastCode()), "UserNameTaken");
}

TEST(RoomServer, OwnerRecordHasOneWriterAndPassesToExactlyOneMember) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port()), c(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &c};
    // Records are registered before any room exists, so a joiner has somewhere to put the value it
    // receives while joining.
    auto* ra = AddRecord(a);
    auto* rb = AddRecord(b);
    auto* rc = AddRecord(c);
    // The game's hand-over: whoever sees the owner leave while the record still names them
    // claims the record. The server has already passed it on, so nobody needs to.
    std::vector<Connection> handOver;
    for (auto [client, record] : {std::pair{&a, ra}, {&b, rb}, {&c, rc}}) {
        // handOver keeps each Connection until the test ends, so the handlers are in place for the
        // owner's departure further down.
        handOver.push_back(
            client->client->onOtherLeftRoom.Subscribe([client, record](const std::string& user) {
                if (record->ownerName.value() == user) record->ownerName = client->client->userName();
            }));
    }

    ASSERT_TRUE(MakeRoom({&a}, "Map1_own", 5));
    // The creator finds the record empty and claims it.
    EXPECT_EQ(ra->ownerName.value(), "");
    ra->ownerName = a->userName();
    ASSERT_TRUE(JoinAll(all, "Map1_own", 5));
    // Nothing is pumped after JoinAll returns, so the value must have come in with the join
    // itself.
    EXPECT_EQ(rb->ownerName.value(), a->userName()) << "a joiner sees the record before its join completes";
    EXPECT_EQ(rc->ownerName.value(), a->userName());

    // A member that is not the owner cannot take the record; its own copy is put right.
    rc->ownerName = c->userName();
    ASSERT_TRUE(PumpUntil(all, [&] { return rc->ownerName.value() == a->userName(); }));
    // Gives a wrongly forwarded write time to reach a and b before their copies are checked.
    PumpFor(all, 0.1);
    EXPECT_EQ(ra->ownerName.value(), a->userName());
    EXPECT_EQ(rb->ownerName.value(), a->userName());

    // The owner cannot leave the room without an owner, nor name someone who is not there.
    for (std::string bad : {std::string(), std::string("nobody")}) {
        ra->ownerName = bad;
        ASSERT_TRUE(PumpUntil(all, [&] { return ra->ownerName.value() == a->userName(); }))
            << "a write of \"" << bad << "\"";
    }
    // Clearing a copy locally tells the room nothing.
    rb->ownerName.SetLocally("");
    PumpFor(all, 0.1);
    EXPECT_EQ(ra->ownerName.value(), a->userName());
    EXPECT_EQ(rc->ownerName.value(), a->userName());
    // The clear was never sent, so the room has no reason to correct it. Restoring the value by
    // hand makes b agree with the others before the owner leaves.
    rb->ownerName.SetLocally(a->userName());

    // The owner leaves a room of three: exactly one of the others is named, everywhere.
    a->LeaveRoom();
    ASSERT_TRUE(
        PumpUntil(all, [&] { return !a->InRoom() && b->users().size() == 2 && c->users().size() == 2; }));
    // Leaves time for a stray claim from one of the hand-over handlers to show up, since the test
    // is about the record settling on one name.
    PumpFor(all, 0.2);
    // b joined before c, an order that JoinAll guarantees.
    EXPECT_EQ(rb->ownerName.value(), b->userName()) << "the longest-staying member takes over";
    EXPECT_EQ(rc->ownerName.value(), b->userName());
    EXPECT_EQ(b->ownerRecord(), b->userName());

    // The new owner may hand the record on; the old one, back in the room, may not take it.
    ASSERT_TRUE(a->JoinRoom("Map1_own", 5));
    ASSERT_TRUE(PumpUntil(all, [&] { return a->InRoom() && b->users().size() == 3; }));
    EXPECT_EQ(ra->ownerName.value(), b->userName());
    ra->ownerName = a->userName();
    ASSERT_TRUE(PumpUntil(all, [&] { return ra->ownerName.value() == b->userName(); }));
    // Accepted because b holds the record now and c is in the room, unlike the empty and unknown
    // names tried earlier.
    rb->ownerName = c->userName();
    ASSERT_TRUE(PumpUntil(all, [&] {
        return rc->ownerName.value() == c->userName() && ra->ownerName.value() == c->userName();
    }));
}

TEST(RoomServer, FieldsReachLateJoinersAndReloadedScenesWithTheirWriter) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port());
    std::vector<RoomTestClient*> all{&a, &b};
    Probe* pa = AddProbe(a);
    ASSERT_TRUE(MakeRoom({&a}, "Map1_f", 1));
    pa->score = 5;
    pa->score = 6;
    // Pumps a alone so that both writes leave for the server before b joins.
    PumpFor({&a}, 0.1);

    Probe* pb = AddProbe(b);
    ASSERT_TRUE(JoinAll(all, "Map1_f", 1));
    EXPECT_EQ(pb->score.value(), 6);
    // The single entry shows that the room keeps one value per field along with the name of its
    // writer: b sees 6 from a and never the 5.
    EXPECT_EQ(pb->scoreChanges, std::vector<std::string>{"6 from " + a->userName()})
        << "only the latest value";

    // A scene reloaded inside the room registers fresh components: they get the value too.
    b.world.DestroyImmediate(&pb->gameObject());
    Probe* again = AddProbe(b);
    // Checked straight after AddProbe with no pumping in between: Register itself has to apply the
    // value the client holds.
    EXPECT_EQ(again->score.value(), 6);

    // No echo: the writer's handler ran once per write, never again from the room.
    EXPECT_EQ(pa->scoreChanges, (std::vector<std::string>{"5 from ", "6 from "}));
}

// c never writes, so its copy shows the order the server settled on, while a and b must each give
// up their own value if it lost.
TEST(RoomServer, ConcurrentWritesSettleOnTheServersOrderEverywhere) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port()), c(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &c};
    Probe* pa = AddProbe(a);
    Probe* pb = AddProbe(b);
    Probe* pc = AddProbe(c);
    ASSERT_TRUE(MakeRoom(all, "Map1_w", 1));
    for (int round = 1; round <= 20; ++round) {
        // Both write before either hears the other.
        pa->score = round * 10 + 1;
        pb->score = round * 10 + 2;
        ASSERT_TRUE(PumpUntil(all,
                              [&] {
                                  // Either writer may win. In round 3 the candidates are 31 and
                                  // 32, and both divide to 3, while a value left over from round 2
                                  // divides to 2 and keeps the wait going.
                                  return pa->score.value() == pb->score.value() &&
                                         pb->score.value() == pc->score.value() &&
                                         pc->score.value() / 10 == round;
                              }))
            << "round " << round << ": " << pa->score.value() << " " << pb->score.value() << " "
            << pc->score.value();
    }
}

TEST(RoomServer, RemoteCallsArriveInOrderWithTheirSender) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port()), c(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &c};
    Probe* pa = AddProbe(a);
    Probe* pb = AddProbe(b);
    Probe* pc = AddProbe(c);
    ASSERT_TRUE(MakeRoom(all, "Map1_calls", 1));
    for (int i = 0; i < 100; ++i) {
        pa->Broadcast("Step", i);
        // Adds ten calls from c, 1000 to 1090, among the hundred from a, so each copy ends up with
        // 110 steps.
        if (i % 10 == 0) pc->Broadcast("Step", 1000 + i);
    }
    // The sender's own copy ran each call at once.
    ASSERT_EQ(pa->steps.size(), 100u);
    EXPECT_EQ(pa->steps[0], "0 from ");
    ASSERT_TRUE(PumpUntil(
        all, [&] { return pb->steps.size() == 110 && pc->steps.size() == 110 && pa->steps.size() == 110; }));
    for (Probe* p : {pb, pc}) {
        int next = 0;
        for (const std::string& s : p->steps) {
            // Order is promised per sender, so c's calls may fall anywhere between a's and are
            // skipped. On c's own copy those carry an empty sender and are skipped as well.
            if (s.find(" from " + a->userName()) == std::string::npos) continue;
            EXPECT_EQ(s, std::to_string(next) + " from " + a->userName());
            ++next;
        }
        EXPECT_EQ(next, 100);
    }
    EXPECT_EQ(pb->steps[0], "0 from " + a->userName());
}

TEST(RoomServer, AVanishedClientLeavesAndTheLastOneClosesTheRoom) {
    nbserver::ServerOptions options;
    // A vanished client announces nothing, so the server has to notice the silence. The short
    // timeout keeps that well inside the wait of 10 below.
    options.peerTimeout = 1;
    RoomTestServer server(options);
    RoomTestClient a(server.port()), b(server.port()), watcher(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &watcher};
    ASSERT_TRUE(MakeRoom({&a, &b}, "Map1_gone", 1));
    // Copied now because the comparison happens after b's connection is gone.
    std::string bName = b->userName();
    b->VanishForTest();
    ASSERT_TRUE(PumpUntil(
        all, [&] { return a->users().size() == 1; }, 10));
    EXPECT_EQ(a.events.back(), "other left " + bName);

    a->LeaveRoom();
    ASSERT_TRUE(PumpUntil(all, [&] { return !a->InRoom(); }));
    EXPECT_EQ(a.events.back(), "left");
    ASSERT_TRUE(Connect({&watcher}));
    watcher->RefreshRoomList();
    // An empty list looks the same before and after the reply, so there is no condition to wait
    // for; a fixed time is pumped, and the log line confirms the closing separately.
    PumpFor(all, 0.2);
    EXPECT_TRUE(watcher->rooms().empty());
    EXPECT_TRUE(server.Logged("Room \"Map1_gone\" closed"));
}

TEST(RoomServer, MalformedMessagesAreDroppedAndFloodsClosed) {
    nbserver::ServerOptions options;
    // The six junk messages below stay under this limit, so the connection must survive them. The
    // ten sent at the end push it over.
    options.maxMalformed = 12;
    RoomTestServer server(options);
    RoomTestClient a(server.port()), mallory(server.port());
    std::vector<RoomTestClient*> all{&a, &mallory};
    Probe* pa = AddProbe(a);
    Probe* pm = AddProbe(mallory);
    ASSERT_TRUE(MakeRoom(all, "Map1_bad", 1));
    // Puts an int score in the room first, so that the string written to it later has a type to
    // conflict with.
    pa->score = 3;
    PumpFor(all, 0.1);
    std::vector<RoomCode> refusals;
    Connection sub =
        mallory->onRefused.Subscribe([&](std::uint8_t, RoomCode code) { refusals.push_back(code); });

    // Cut to five bytes below, this keeps the kind, the two length bytes and "Ma" of the
    // eight-byte room name.
    std::vector<std::uint8_t> join = Encode(JoinRoom{"Map1_bad", 1, "x"});
    ByteWriter badTag;
    badTag.U8(KindOf(Remote{}));
    badTag.U32(kProbeId);
    badTag.String("Step");
    badTag.U8(1);
    badTag.U8(42);  // no such argument type
    std::vector<std::vector<std::uint8_t>> junk = {
        {},
        std::vector<std::uint8_t>(join.begin(), join.begin() + 5),                // truncated
        std::vector<std::uint8_t>(kMaxClientMessageBytes + 1, KindOf(Remote{})),  // oversized
        Encode(Welcome{kProtocolVersion, "me"}),                                  // a server's message
        badTag.Take(),
        {0xFF, 0, 0},
    };
    for (const auto& bytes : junk) mallory->SendRawForTest(bytes);
    // Well-formed but wrongly typed for the room: the score is an int there.
    mallory->SendRawForTest(
        Encode(SetField{kProbeId, "score", SyncValue{std::in_place_type<std::string>, "x"}}));
    // Each bad message earns one refusal, the empty one included: six from junk and one for the
    // mistyped field.
    ASSERT_TRUE(PumpUntil(all, [&] { return refusals.size() == junk.size() + 1; })) << refusals.size();
    EXPECT_EQ(std::count(refusals.begin(), refusals.end(), RoomCode::MalformedMessage), 6);
    // Refusals come back in sending order, so the last one answers the SetField. It decodes
    // properly and is therefore not counted as malformed.
    EXPECT_EQ(refusals.back(), RoomCode::NotAllowed);
    EXPECT_EQ(pa->score.value(), 3);
    EXPECT_TRUE(pa->steps.empty());

    // The connection still works.
    pm->Broadcast("Step", 1);
    // One step in total also shows that the Remote with the unknown tag never ran.
    ASSERT_TRUE(PumpUntil(all, [&] { return pa->steps.size() == 1; }));

    // Garbage past the limit closes the connection; the room goes on.
    for (int i = 0; i < 10; ++i) mallory->SendRawForTest(std::vector<std::uint8_t>{0xEE});
    ASSERT_TRUE(PumpUntil(all, [&] { return !mallory->IsConnected() && a->users().size() == 1; }));
    // Six from junk and the first six of these ten reach 12; the remaining four make no difference
    // to the count in the log.
    EXPECT_TRUE(server.Logged("closed after 12 malformed messages"));
    pa->Broadcast("Step", 2);
    // One step came from mallory and one is a's own local run, which needs no pumping.
    EXPECT_EQ(pa->steps.size(), 2u);
}

TEST(RoomServer, RequestsOutsideARoomAreRefused) {
    RoomTestServer server;
    RoomTestClient a(server.port());
    ASSERT_TRUE(Connect({&a}));
    std::vector<RoomCode> refusals;
    Connection sub = a->onRefused.Subscribe([&](std::uint8_t, RoomCode code) { refusals.push_back(code); });
    // Sent raw so that the server gives the answers and not the client's own checks.
    a->SendRawForTest(Encode(Remote{kProbeId, "Step", {RemoteArg{std::in_place_type<int>, 1}}}));
    a->SendRawForTest(Encode(LeaveRoom{}));
    a->SendRawForTest(Encode(Hello{}));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return refusals.size() == 3; }));
    // The order matters: the call and the leave fail for want of a room, while a Hello on a
    // connection that is already up is not allowed at all.
    EXPECT_EQ(refusals,
              (std::vector<RoomCode>{RoomCode::NotInRoom, RoomCode::NotInRoom, RoomCode::NotAllowed}));
}

TEST(RoomServer, SpawnedObjectsBelongToTheirOwnerAndGoWithIt) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port());
    std::vector<RoomTestClient*> all{&a, &b};
    ASSERT_TRUE(MakeRoom(all, "Map1_obj", 1));
    std::uint32_t request = a->RequestSpawn("Avatar", {1, 2, 3}, Quaternion{});
    ASSERT_TRUE(PumpUntil(all, [&] { return a->spawned().size() == 1 && b->spawned().size() == 1; }));
    // A reference into a's own map, used only while the object exists; a leaving the room ends
    // that.
    const SpawnedObject& mine = a->spawned().begin()->second;
    EXPECT_TRUE(mine.mine);
    // The id returned by RequestSpawn is how the requester tells which of its requests an object
    // answers.
    EXPECT_EQ(mine.requestId, request);
    // Spawned objects take ids from a range of their own, away from hand-picked ones such as
    // kProbeId.
    EXPECT_GE(mine.netId, kFirstSpawnedNetworkId);
    EXPECT_FALSE(b->spawned().begin()->second.mine);
    EXPECT_EQ(b->spawned().begin()->second.owner, a->userName());

    std::vector<Vector3> seen;
    Connection sub = b->onPose.Subscribe([&](NetworkId, Vector3 p, Quaternion) { seen.push_back(p); });
    a->SendPose(mine.netId, {4, 5, 6}, Quaternion{});
    b->SendPose(mine.netId, {9, 9, 9}, Quaternion{});  // not b's: dropped
    ASSERT_TRUE(PumpUntil(all, [&] { return !seen.empty(); }));
    // Gives b's refused pose time to turn up as a second entry before the count is checked.
    PumpFor(all, 0.1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x, 4);

    // A member joining later finds the object where it was last seen.
    RoomTestClient c(server.port());
    // Later waits use this list, so c has to be in it to be pumped.
    all.push_back(&c);
    ASSERT_TRUE(Connect({&c}));
    ASSERT_TRUE(c->JoinRoom("Map1_obj", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return c->InRoom() && c->spawned().size() == 1; }));
    // 5 is the y of a's pose. A 2 would be the spawn point, and a 9 would mean that b's pose had
    // been accepted.
    EXPECT_EQ(c->spawned().begin()->second.position.y, 5);

    a->LeaveRoom();
    ASSERT_TRUE(PumpUntil(all, [&] { return b->spawned().empty() && c->spawned().empty(); }));
}

TEST(RoomServer, ClientReconnectsWhenTheServerComesBack) {
    // Held by pointer so the server can be destroyed and replaced while the client lives on.
    auto server = std::make_unique<RoomTestServer>();
    std::uint16_t port = server->port();
    RoomTestClient a(port);
    ASSERT_TRUE(MakeRoom({&a}, "Map1_back", 1));
    server.reset();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return !a->IsConnected(); }));
    EXPECT_FALSE(a->InRoom());
    EXPECT_STREQ(RoomCodeName(a->lastCode()), "ServerStopping");

    // Must take the old port, as the client keeps trying the address it was given.
    server = std::make_unique<RoomTestServer>(nbserver::ServerOptions{}, port);
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return a->IsConnected(); }, 10));
    // The exact list rules out an automatic rejoin and a repeated "left". The user name is read
    // after the reconnect, so the comparison also needs it to match the name from the first
    // server.
    EXPECT_EQ(a.events, (std::vector<std::string>{"connected", "joined Map1_back as " + a->userName(), "left",
                                                  "disconnected", "connected"}));
    // The room went with the old server; a new one can be made at once.
    a->ClearLastCode();
    ASSERT_TRUE(a->CreateRoom("Map1_back", 1));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a->InRoom(); }));
}

// Runs the real server program as a child process and follows its output through a pipe, since
// signal handling and the exit code cannot be seen from a server living inside the test.
TEST(RoomServer, ProgramStopsCleanlyOnSigterm) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const char* path = NB_BINARY_DIR "/apps/nextbots-server/nextbots-server";
        // Port 0 lets the system choose a free port, which the child then prints. The path is
        // given twice, as the file to run and as argv[0], and the cast gives the variadic call a
        // null of pointer type.
        execl(path, path, "--port", "0", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the exit handlers it
        // inherited from the test program.
        _exit(127);
    }
    // While the parent holds a write end, the pipe never reports end of file, and the reading loop
    // at the end would hang.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256];
    int port = 0;
    while (port == 0 && std::fgets(line, sizeof line, stream)) {
        // 23 is the length of the searched text, so atoi starts at the first digit after the
        // colon. If the output ends without this line, port stays 0 and the check below fails.
        if (const char* at = std::strstr(line, "Listening on 127.0.0.1:")) port = std::atoi(at + 23);
    }
    ASSERT_GT(port, 0);
    {
        RoomTestClient a(static_cast<std::uint16_t>(port));
        ASSERT_TRUE(MakeRoom({&a}, "Map1_stop", 1));
        kill(pid, SIGTERM);
        ASSERT_TRUE(PumpUntil({&a}, [&] { return !a->InRoom(); }));
        EXPECT_STREQ(RoomCodeName(a->lastCode()), "ServerStopping");
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A normal exit shows that the program handled the signal; death by SIGTERM itself would make
    // this false.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string rest;
    while (std::fgets(line, sizeof line, stream)) rest += line;
    fclose(stream);
    // rest holds just the lines after the one with the port, as the earlier loop discarded what it
    // read.
    EXPECT_NE(rest.find("Signal SIGTERM received"), std::string::npos) << rest;
    EXPECT_NE(rest.find("Stopped"), std::string::npos) << rest;
}

TEST(RoomClient, ServerAddressSetting) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"", true, "127.0.0.1", kDefaultPort},           {"rooms.local", true, "rooms.local", kDefaultPort},
        {"10.0.0.2:4000", true, "10.0.0.2", 4000},       {":4000", false, "127.0.0.1", kDefaultPort},
        {"host:", false, "127.0.0.1", kDefaultPort},     {"host:70000", false, "127.0.0.1", kDefaultPort},
        {"host:12ab", false, "127.0.0.1", kDefaultPort},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so the defaults expected after a refusal are really
        // untouched: "host:70000" must not leave "host" behind with the default port.
        RoomClientOptions o;
        EXPECT_EQ(ParseServerAddress(c.text, o), c.ok) << c.text;
        EXPECT_EQ(o.host, c.host) << c.text;
        EXPECT_EQ(o.port, c.port) << c.text;
    }
}
