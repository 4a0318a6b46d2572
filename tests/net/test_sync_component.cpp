#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/SyncComponent.h"
#include "tests/net/FakeRoom.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using nbtest::FakeRoom;
using nbtest::FakeTransport;

namespace {

// Records every call it receives as "Method(args) from sender".
class Probe : public SyncComponent {
public:
    NB_TYPENAME(Probe)
    Probe() {
        RegisterRemote("Hit", &Probe::Hit);
        RegisterRemote("Ping", &Probe::Ping);
        RegisterRemote("Chat", &Probe::Chat);
        RegisterRemote("Raw", {ArgType::None, ArgType::Int}, [this](const std::vector<RemoteArg>& args) {
            Record("Raw(" + std::to_string(std::get<int>(args[1])) + ")");
        });
    }
    void Hit(int amount, float time) {
        std::ostringstream s;
        s << "Hit(" << amount << "," << time << ")";
        Record(s.str());
    }
    void Ping() { Record("Ping()"); }
    void Chat(const std::string& text, Vector3 at, Color c, bool loud) {
        std::ostringstream s;
        s << "Chat(" << text << "," << at.x << "/" << at.y << "/" << at.z << ",#" << c.ToHtmlRGB() << ","
          << (loud ? "loud" : "quiet") << ")";
        Record(s.str());
    }

    SyncVar<int> score{*this, "score", 0};
    SyncVar<bool> dead{*this, "dead", false, SyncWrite::OwnerOnly};
    SyncVar<Quaternion> facing{*this, "facing"};
    std::vector<std::string> calls;

private:
    void Record(const std::string& what) { calls.push_back(what + " from '" + remoteSender() + "'"); }
};

Probe* MakeProbe(World& w) {
    return w.CreateGameObject("Probe")->AddComponent<Probe>();
}

int Warnings(World& w) {
    int n = 0;
    for (const std::string& l : w.log().History()) n += l.rfind("Warning:", 0) == 0;
    return n;
}

// "alice" in World a and "bob" in World b, each with a probe, in one room (declared first,
// so that it outlives the Worlds that hold members of it).
struct TwoClients {
    FakeRoom room;
    World a{nbtest::QuietOptions()};
    World b{nbtest::QuietOptions()};
    FakeTransport& ta = Join(a, "alice");
    FakeTransport& tb = Join(b, "bob");
    Probe* pa = MakeProbe(a);
    Probe* pb = MakeProbe(b);

    FakeTransport& Join(World& w, const char* user) {
        return static_cast<FakeTransport&>(
            w.SetService<IRoomTransport>(std::make_unique<FakeTransport>(room, user)));
    }
};

}  // namespace

TEST(SyncComponent, MismatchedCallsAreDroppedWithAWarning) {
    World w(nbtest::QuietOptions());
    Probe* p = MakeProbe(w);
    struct Case {
        const char* method;
        std::vector<RemoteArg> args;
        const char* why;
    };
    const Case cases[] = {
        {"Hit", {RemoteArg{3}}, "expected 2 argument(s), got 1"},
        {"Hit", {RemoteArg{3}, RemoteArg{0.5f}, RemoteArg{true}}, "expected 2 argument(s), got 3"},
        {"Hit", {RemoteArg{1.0f}, RemoteArg{0.5f}}, "argument 1 is Float, expected Int"},
        {"Hit", {RemoteArg{3}, RemoteArg{2}}, "argument 2 is Int, expected Float"},
        {"Ping", {RemoteArg{std::string("x")}}, "expected 0 argument(s), got 1"},
        {"Raw", {RemoteArg{1}, RemoteArg{1}}, "argument 1 is Int, expected None"},
        {"Nope", {}, "no such remote method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int before = Warnings(w);
        EXPECT_FALSE(p->DeliverRemote(c.method, c.args, "mallory"));
        ASSERT_EQ(Warnings(w), before + 1);
        const std::string& line = w.log().History().back();
        EXPECT_NE(line.find(std::string("\"") + c.method + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
    EXPECT_TRUE(p->calls.empty());

    // A broadcast that does not match its registration is dropped the same way.
    p->Broadcast("Hit", 1, 2);
    EXPECT_TRUE(p->calls.empty());
    EXPECT_TRUE(w.log().Contains("argument 2 is Int, expected Float"));

    // A good call goes through, with the sender's name visible during the call only.
    EXPECT_TRUE(p->DeliverRemote("Raw", {RemoteArg{}, RemoteArg{9}}, "bob"));
    EXPECT_EQ(p->calls, std::vector<std::string>{"Raw(9) from 'bob'"});
    EXPECT_EQ(p->remoteSender(), "");
}

TEST(SyncComponent, OfflineBroadcastRunsLocallyOnce) {
    FakeRoom room;  // outlives the World that holds a member of it
    World w(nbtest::QuietOptions());
    Probe* p = MakeProbe(w);
    p->Broadcast("Hit", 3, 0.5);  // a double is boxed as a float
    EXPECT_EQ(p->calls, std::vector<std::string>{"Hit(3,0.5) from ''"});

    // A transport that is not in a room changes nothing: local run, nothing sent.
    auto& t = static_cast<FakeTransport&>(
        w.SetService<IRoomTransport>(std::make_unique<FakeTransport>(room, "alice")));
    t.inRoom = false;
    p->Broadcast("Ping");
    EXPECT_EQ(p->calls.size(), 2u);
    EXPECT_EQ(t.sentRemotes, 0);
}

TEST(SyncComponent, RoomBroadcastRunsOnSenderAndOncePerPeer) {
    TwoClients clients;
    auto& [room, a, b, ta, tb, pa, pb] = clients;
    ta.Register(*pa, 7, true);
    tb.Register(*pb, 7, false);
    EXPECT_TRUE(pa->isMine());
    EXPECT_FALSE(pb->isMine());

    pa->Broadcast("Chat", "hi there", Vector3{1, 2, 3}, Color::red(), true);
    EXPECT_EQ(pa->calls, std::vector<std::string>{"Chat(hi there,1/2/3,#FF0000,loud) from ''"});
    EXPECT_EQ(pb->calls, std::vector<std::string>{"Chat(hi there,1/2/3,#FF0000,loud) from 'alice'"});
    EXPECT_EQ(ta.sentRemotes, 1);

    pb->Broadcast("Ping");
    EXPECT_EQ(pa->calls.back(), "Ping() from 'bob'");
    EXPECT_EQ(pb->calls.back(), "Ping() from ''");
    EXPECT_EQ(pa->calls.size(), 2u);
    EXPECT_EQ(pb->calls.size(), 2u);

    // A destroyed peer no longer receives anything, and nothing breaks.
    b.DestroyImmediate(&pb->gameObject());
    pa->Broadcast("Ping");
    EXPECT_EQ(tb.registry.Find(7), nullptr);
    EXPECT_EQ(pa->calls.size(), 3u);
}

TEST(SyncComponent, UnregisteredComponentDropsBroadcastsSilently) {
    TwoClients clients;
    auto& [room, a, b, ta, tb, pa, pb] = clients;
    tb.Register(*pb, 7, false);
    std::size_t logged = a.log().History().size();
    pa->Broadcast("Hit", 1, 1.0f);
    pa->score = 4;  // kept here, not sent
    EXPECT_TRUE(pa->calls.empty());
    EXPECT_TRUE(pb->calls.empty());
    EXPECT_EQ(ta.sentRemotes + ta.sentFields, 0);
    EXPECT_EQ(a.log().History().size(), logged);
    EXPECT_EQ(pa->score.value(), 4);

    // Once registered it works; once unregistered it is silent again.
    ta.Register(*pa, 7, true);
    pa->Broadcast("Ping");
    EXPECT_EQ(pb->calls.size(), 1u);
    ta.Unregister(*pa);
    pa->Broadcast("Ping");
    EXPECT_EQ(pb->calls.size(), 1u);
    EXPECT_EQ(pa->calls.size(), 1u);
}

TEST(SyncComponent, SyncVarsTravelOnChangeAndRespectOwnership) {
    TwoClients clients;
    auto& [room, a, b, ta, tb, pa, pb] = clients;
    ta.Register(*pa, 3, true);
    tb.Register(*pb, 3, false);

    std::vector<std::string> changes;
    pb->score.OnChanged([&](const int& before, const int& now) {
        changes.push_back(std::to_string(before) + "->" + std::to_string(now) + " by '" + pb->remoteSender() +
                          "'");
    });
    pa->score = 5;
    pa->score = 5;  // unchanged: not sent again
    EXPECT_EQ(pb->score.value(), 5);
    EXPECT_EQ(changes, std::vector<std::string>{"0->5 by 'alice'"});
    EXPECT_EQ(ta.sentFields, 1);
    pb->score = 6;  // anyone may write this one
    EXPECT_EQ(pa->score.value(), 6);

    // Owner-only: the copy's write is refused, the owner's goes through.
    EXPECT_FALSE(pb->dead.Set(true));
    EXPECT_FALSE(pb->dead.value());
    EXPECT_TRUE(b.log().Contains("\"dead\""));
    EXPECT_TRUE(pa->dead.Set(true));
    EXPECT_TRUE(pb->dead.value());

    Quaternion turn = Quaternion::Euler(0, 90, 0);
    pa->facing = turn;
    EXPECT_EQ(pb->facing.value(), turn);

    // Values of the wrong type or for unknown fields are dropped with a warning.
    int before = Warnings(b);
    EXPECT_FALSE(pb->DeliverField("score", SyncValue{1.5f}, "mallory"));
    EXPECT_FALSE(pb->DeliverField("nothing", SyncValue{1}, "mallory"));
    EXPECT_EQ(Warnings(b), before + 2);
    EXPECT_EQ(pb->score.value(), 6);
    EXPECT_EQ(pb->FindField("facing")->type(), FieldType::Quaternion);
    EXPECT_EQ(pb->syncFields().size(), 3u);

    // Offline writes stay local, and owner-only fields are writable offline.
    World solo(nbtest::QuietOptions());
    Probe* p = MakeProbe(solo);
    EXPECT_TRUE(p->dead.Set(true));
    EXPECT_TRUE(p->dead.value());
}
