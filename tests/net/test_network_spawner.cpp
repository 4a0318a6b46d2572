// Spawned objects in real Worlds: the spawner builds a copy of every room object from its
// template, copies follow their owner's pose smoothly, fields reach copies and reloaded
// scenes, and a leaving owner takes its objects along.
#include <gtest/gtest.h>

#include "engine/net/NetworkSpawner.h"
#include "engine/net/NetworkTransform.h"
#include "tests/net/RoomTestServer.h"

using namespace engine;
using nbtest::RoomTestServer;

namespace {

class AvatarProbe : public SyncComponent {
public:
    NB_TYPENAME(AvatarProbe)
    AvatarProbe() { RegisterRemote("Jump", &AvatarProbe::Jump); }
    void Jump() { jumps.push_back(remoteSender()); }
    SyncVar<std::string> Name{*this, "Name", std::string(), SyncWrite::OwnerOnly};
    std::vector<std::string> jumps;
};

Prefab AvatarTemplate() {
    return Prefab{"Avatar", [](GameObject& go) {
                      go.AddComponent<NetworkTransform>();
                      go.AddComponent<AvatarProbe>();
                  }};
}

struct Client {
    World world{nbtest::QuietOptions()};
    EnetRoomClient* client;
    NetworkSpawner* spawner = nullptr;

    explicit Client(std::uint16_t port) {
        RoomClientOptions o;
        o.port = port;
        client = &InstallRoomClient(world, o);
        Reload();
    }
    // A fresh scene: the old spawner and its copies go, a new spawner starts.
    void Reload() {
        if (spawner) {
            for (GameObject* go : world.AllGameObjects()) world.DestroyImmediate(go);
        }
        spawner = world.CreateGameObject("Network")->AddComponent<NetworkSpawner>();
        spawner->AddTemplate(AvatarTemplate());
    }
    GameObject* Avatar(NetworkId id) { return spawner->Find(id); }
};

bool Step(std::vector<Client*> clients, const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        for (Client* c : clients) c->world.Frame(0.02f);
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(NetworkSpawner, CopiesFollowTheirOwnerAndComeBackAfterAReload) {
    RoomTestServer server;
    Client a(server.port()), b(server.port());
    std::vector<Client*> all{&a, &b};
    ASSERT_TRUE(Step(all, [&] { return a.client->IsConnected() && b.client->IsConnected(); }));
    ASSERT_TRUE(a.client->CreateRoom("Map1_avatars", 3));
    ASSERT_TRUE(Step(all, [&] { return a.client->InRoom(); }));
    ASSERT_TRUE(b.client->JoinRoom("Map1_avatars", 3));
    ASSERT_TRUE(Step(all, [&] { return b.client->InRoom(); }));

    a.spawner->Spawn("Avatar", {1, 0, 0}, Quaternion{});
    ASSERT_TRUE(Step(all, [&] { return !a.client->spawned().empty() && !b.client->spawned().empty(); }));
    NetworkId id = a.client->spawned().begin()->first;
    ASSERT_TRUE(Step(all, [&] { return a.Avatar(id) && b.Avatar(id); }));
    GameObject* mine = a.Avatar(id);
    EXPECT_TRUE(mine->GetComponent<NetworkTransform>()->sends());
    EXPECT_FALSE(b.Avatar(id)->GetComponent<NetworkTransform>()->sends());
    EXPECT_TRUE(mine->GetComponent<AvatarProbe>()->isMine());
    EXPECT_FALSE(b.Avatar(id)->GetComponent<AvatarProbe>()->isMine());

    // A walk is followed smoothly: the copy trails, then arrives.
    mine->transform().SetPosition({3, 0, 0});
    ASSERT_TRUE(Step(all, [&] { return b.Avatar(id)->transform().position().x > 1.05f; }));
    float trailing = b.Avatar(id)->transform().position().x;
    EXPECT_LT(trailing, 2.95f) << "the copy is smoothed, not set";
    ASSERT_TRUE(Step(all, [&] { return std::abs(b.Avatar(id)->transform().position().x - 3) < 0.01f; }));

    // A teleport is a jump.
    mine->transform().SetPosition({50, 0, 0});
    ASSERT_TRUE(Step(all, [&] { return b.Avatar(id)->transform().position().x > 4; }));
    EXPECT_FLOAT_EQ(b.Avatar(id)->transform().position().x, 50);

    // Fields and calls reach the copy with their sender; a copy may not write owner fields.
    mine->GetComponent<AvatarProbe>()->Name = "Bob";
    mine->GetComponent<AvatarProbe>()->Broadcast("Jump");
    ASSERT_TRUE(Step(all, [&] { return b.Avatar(id)->GetComponent<AvatarProbe>()->jumps.size() == 1; }));
    EXPECT_EQ(b.Avatar(id)->GetComponent<AvatarProbe>()->Name.value(), "Bob");
    EXPECT_EQ(b.Avatar(id)->GetComponent<AvatarProbe>()->jumps[0], a.client->userName());
    EXPECT_FALSE(b.Avatar(id)->GetComponent<AvatarProbe>()->Name.Set("Mallory"));

    // A reloaded scene gets the avatar back where it is, with its name.
    b.Reload();
    EXPECT_EQ(b.Avatar(id), nullptr);
    ASSERT_TRUE(Step(all, [&] { return b.Avatar(id) != nullptr; }));
    EXPECT_EQ(b.Avatar(id)->GetComponent<AvatarProbe>()->Name.value(), "Bob");
    ASSERT_TRUE(Step(all, [&] { return std::abs(b.Avatar(id)->transform().position().x - 50) < 0.01f; }));

    // The owner leaves: its avatar goes everywhere.
    a.client->LeaveRoom();
    ASSERT_TRUE(Step(all, [&] { return b.Avatar(id) == nullptr && a.Avatar(id) == nullptr; }));
}
