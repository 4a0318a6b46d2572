// The room server's limits: option parsing, the rate limiters, and the limits holding against
// real clients.
#include <gtest/gtest.h>

#include "apps/nextbots-server/RateLimit.h"
#include "apps/nextbots-server/ServerOptions.h"
#include "tests/net/RoomTestServer.h"

using namespace engine;
using namespace engine::net;
using nbtest::PumpFor;
using nbtest::PumpUntil;
using nbtest::RoomTestClient;
using nbtest::RoomTestServer;

TEST(ServerOptions, ParsesLimitsAndRefusesNonsense) {
    nbserver::ParsedOptions ok = nbserver::ParseServerOptions(
        {"--port", "0", "--bind", "0.0.0.0", "--max-users", "8", "--rate", "50.5", "--join-window", "2"});
    ASSERT_TRUE(ok.options);
    // Zero is a valid port here, meaning any free one, while zero users per room is refused below.
    EXPECT_EQ(ok.options->port, 0);
    EXPECT_EQ(ok.options->bindAddress, "0.0.0.0");
    EXPECT_EQ(ok.options->maxUsersPerRoom, 8);
    EXPECT_DOUBLE_EQ(ok.options->reliableRate, 50.5);
    EXPECT_EQ(nbserver::ParseServerOptions({}).options->bindAddress, "127.0.0.1") << "loopback unless told";

    // Covers one past the 16-bit range, trailing letters, a missing value, values too small and an
    // unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"},  {"--port", "12x"}, {"--port"},
        {"--max-users", "0"}, {"--rate", "-1"},  {"--what"},
    };
    for (const auto& args : bad) {
        nbserver::ParsedOptions r = nbserver::ParseServerOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_TRUE(r.error) << args[0];
        EXPECT_NE(r.message.find("Usage"), std::string::npos);
    }
    // Asking for help yields no options and yet is no error, so a caller has to look at error to
    // tell it from a bad command line.
    nbserver::ParsedOptions help = nbserver::ParseServerOptions({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_FALSE(help.error);
}

// Both limiters take the time as an argument, so the test moves the clock by hand and never
// sleeps.
TEST(RateLimit, BucketsRefillAndFailuresAgeOut) {
    nbserver::TokenBucket bucket(10, 3);
    int taken = 0;
    // Take returns a bool that adds 0 or 1: three tokens go and the other seven tries fail.
    for (int i = 0; i < 10; ++i) taken += bucket.Take(0.0);
    EXPECT_EQ(taken, 3) << "the burst";
    EXPECT_FALSE(bucket.Take(0.05));
    // At 0.05 only half a token had come back. The refused try cost nothing, so 0.15 seconds at 10
    // a second make 1.5 tokens, enough for one.
    EXPECT_TRUE(bucket.Take(0.15)) << "one token a tenth of a second";
    // The long pause would earn about 1000 tokens, but only 3 are kept, and these ten tries drain
    // them.
    for (int i = 0; i < 10; ++i) bucket.Take(100.0);
    EXPECT_FALSE(bucket.Take(100.0)) << "refill stops at the burst";

    nbserver::FailedJoinLimiter limiter(2, 10);
    limiter.Failed(1, 0);
    EXPECT_FALSE(limiter.Blocked(1, 1));
    limiter.Failed(1, 5);
    EXPECT_TRUE(limiter.Blocked(1, 6));
    EXPECT_FALSE(limiter.Blocked(2, 6)) << "per address";
    // Two failures within 10 seconds block an address. At 10.5 the one from time 0 is too old,
    // which leaves just the one from time 5.
    EXPECT_FALSE(limiter.Blocked(1, 10.5)) << "the first failure aged out";
}

TEST(RoomServer, LimitsHoldAgainstRealClients) {
    nbserver::ServerOptions options;
    options.maxUsersPerRoom = 2;
    options.reliableRate = 20;
    options.listRate = 1;
    options.maxFieldBytesPerRoom = 64;
    RoomTestServer server(options);
    RoomTestClient a(server.port()), b(server.port()), c(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &c};
    ASSERT_TRUE(PumpUntil(all, [&] { return a->IsConnected() && b->IsConnected() && c->IsConnected(); }));
    ASSERT_TRUE(a->CreateRoom("Map1_full", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return a->InRoom(); }));
    ASSERT_TRUE(b->JoinRoom("Map1_full", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->InRoom(); }));

    // Full.
    ASSERT_TRUE(c->JoinRoom("Map1_full", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return c->lastCode() != RoomCode::Ok; }));
    EXPECT_STREQ(RoomCodeName(c->lastCode()), "RoomFull");

    // Room lists asked for in a burst: the extra ones are refused, not sent.
    std::vector<RoomCode> refusedLists;
    Connection listSub = c->onRefused.Subscribe([&](std::uint8_t kind, RoomCode code) {
        // The refusal carries the kind of the request it answers, so refusals of other messages do
        // not disturb the count.
        if (kind == KindOf(ListRooms{})) refusedLists.push_back(code);
    });
    for (int i = 0; i < 6; ++i) c->RefreshRoomList();
    // Two of the six get through at a rate of 1, just as 40 calls do at a rate of 20 further down:
    // the burst is twice the rate.
    ASSERT_TRUE(PumpUntil(all, [&] { return refusedLists.size() == 4; }));
    EXPECT_EQ(refusedLists.front(), RoomCode::RateLimited);

    // Kept fields have a byte budget per room.
    std::vector<RoomCode> refusedFields;
    Connection fieldSub = a->onRefused.Subscribe([&](std::uint8_t kind, RoomCode code) {
        if (kind == KindOf(SetField{})) refusedFields.push_back(code);
    });
    a->SendField(9, "note", SyncValue{std::in_place_type<std::string>, std::string(40, 'x')});
    // The first 40 characters fit in the 64-byte budget; another 40 would make at least 80, so
    // this one is refused.
    a->SendField(9, "more", SyncValue{std::in_place_type<std::string>, std::string(40, 'y')});
    ASSERT_TRUE(PumpUntil(all, [&] { return refusedFields.size() == 1; }));

    // A flood of calls: the burst goes through, the rest is dropped, and the sender hears it.
    struct Counter : SyncComponent {
        NB_TYPENAME(Counter)
        Counter() { RegisterRemote("Tick", &Counter::Tick); }
        void Tick() { ++ticks; }
        int ticks = 0;
    };
    auto* ca = a.world.CreateGameObject("C")->AddComponent<Counter>();
    auto* cb = b.world.CreateGameObject("C")->AddComponent<Counter>();
    // Both sides are already in the room and must use the same id, or a's calls would not find b's
    // counter.
    a->Register(*ca, 5, true);
    b->Register(*cb, 5, true);
    bool limited = false;
    // The |= keeps the flag set once a rate refusal has been heard, whatever codes follow.
    Connection rateSub = a->onRefused.Subscribe(
        [&](std::uint8_t, RoomCode code) { limited |= code == RoomCode::RateLimited; });
    PumpFor(all, 1.0);  // the bucket refills after the sends above
    for (int i = 0; i < 500; ++i) ca->Broadcast("Tick");
    ASSERT_TRUE(PumpUntil(all, [&] { return limited; }));
    PumpFor(all, 0.2);
    // The lower bound leaves some slack below the burst of 40, and the upper one allows a full
    // second of refill on top of it.
    EXPECT_GE(cb->ticks, 30);
    EXPECT_LE(cb->ticks, 60) << "a burst of 40 and 20 a second";
    // Broadcast runs the local copy before the server's limit can apply, so a and b end up with
    // different counts.
    EXPECT_EQ(ca->ticks, 500) << "the sender's own copy ran every call";
}
