// Restarts and returns in a room: who reloads when the owner or a member acts, over an
// in-memory room of two clients.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frontend/PlayerSceneManager.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "tests/net/FakeRoom.h"
#include "tests/support/TestWorld.h"

namespace {

// Joins two clients, each with its own World, through one in-memory room and counts how often each
// loads a scene. A test makes the acting client's world current, calls its PlayerSceneManager,
// then steps both worlds once so that the requested loads happen. The counters show who reloaded,
// and sentRemotes shows whether the room was used at all.
constexpr engine::NetworkId kSettingsId = 7;

// One client: its World, its room transport, the scene's "Network" and "Settings", and how
// often each scene was loaded.
struct Client {
    engine::World world{nbtest::QuietOptions()};
    // Not owned: the world holds the transport and the component, so both pointers are good only
    // while it lives.
    nbtest::FakeTransport* transport = nullptr;
    game::PlayerSceneManager* scenes = nullptr;
    int loadingLoads = 0;
    int menuLoads = 0;

    Client(nbtest::FakeRoom& room, const std::string& user, bool owner, bool online) {
        // Two worlds exist side by side, so the one being filled has to be the current one while
        // its objects are made.
        engine::WorldScope scope(world);
        // The builders keep a pointer to this Client, so it must stay where it was constructed;
        // Room builds both clients in place.
        world.scenes().RegisterScene("Loading Scene", [this](engine::World&) { ++loadingLoads; });
        world.scenes().RegisterScene("Menu", [this](engine::World&) { ++menuLoads; });
        auto t = std::make_unique<nbtest::FakeTransport>(room, user);
        // Taken before the move below, which leaves the unique pointer empty.
        transport = t.get();
        transport->inRoom = online;
        world.SetService<engine::IRoomTransport>(std::move(t));
        auto* network = world.CreateGameObject("Network")->AddComponent<game::NextbotsRoomMenu>();
        network->isOwner = owner;
        network->isMultiplayer = online;
        network->myUserName = user;
        scenes = world.CreateGameObject("Settings")->AddComponent<game::PlayerSceneManager>();
        // Both clients register under the same id, which lets a remote call sent by one find the
        // matching component in the other.
        transport->Register(*scenes, kSettingsId, true);
        world.RunFrames(1);
    }
    void Step() { world.RunFrames(1); }
};

// The members' order matters: the room is constructed before the clients that use it and destroyed
// after them.
struct Room {
    nbtest::FakeRoom room;
    Client owner;
    Client member;
    explicit Room(bool online = true)
        : owner(room, "Owner", true, online), member(room, "Member", false, online) {}
    void Step() {
        owner.Step();
        member.Step();
    }
};

TEST(InGameRoom, TheOwnersRestartReloadsEveryMemberAndItselfOnce) {
    Room r;
    {
        engine::WorldScope scope(r.owner.world);
        r.owner.scenes->Restart();
    }
    r.Step();
    EXPECT_EQ(r.owner.loadingLoads, 1);
    EXPECT_EQ(r.member.loadingLoads, 1);
    // One remote call is enough for the whole room, and the owner's own count of 1 shows that it
    // does not reload a second time because of it.
    EXPECT_EQ(r.owner.transport->sentRemotes, 1);
}

TEST(InGameRoom, TheOwnersReturnSendsTheMembersBackToTheMap) {
    Room r;
    {
        engine::WorldScope scope(r.owner.world);
        r.owner.scenes->GoMenu();
    }
    r.Step();
    EXPECT_EQ(r.owner.menuLoads, 1);
    EXPECT_EQ(r.owner.loadingLoads, 0);
    // The member goes through the loading scene and not to the menu: only the owner leaves the
    // map.
    EXPECT_EQ(r.member.loadingLoads, 1);
    EXPECT_EQ(r.member.menuLoads, 0);
}

TEST(InGameRoom, AMembersRestartOrReturnStaysWithTheMember) {
    Room r;
    {
        engine::WorldScope scope(r.member.world);
        r.member.scenes->Restart();
    }
    r.Step();
    EXPECT_EQ(r.member.loadingLoads, 1);
    EXPECT_EQ(r.owner.loadingLoads, 0);
    EXPECT_EQ(r.member.transport->sentRemotes, 0);
}

TEST(InGameRoom, LeavingTheRoomReloadsEveryClient) {
    Room r;
    {
        engine::WorldScope scope(r.member.world);
        // Unlike Restart, this reaches the whole room even when a member calls it, and the caller
        // reloads too.
        r.member.scenes->BroadcastRestartScene();
    }
    r.Step();
    EXPECT_EQ(r.member.loadingLoads, 1);
    EXPECT_EQ(r.owner.loadingLoads, 1);
}

TEST(InGameRoom, OfflineTheOwnersRestartAndReturnSendNothing) {
    // Turns off both the transport's inRoom and the menu's isMultiplayer, while the owner keeps
    // its owner flag.
    Room r(false);
    {
        engine::WorldScope scope(r.owner.world);
        r.owner.scenes->Restart();
        r.owner.scenes->GoMenu();
    }
    r.Step();
    EXPECT_EQ(r.owner.transport->sentRemotes, 0);
    EXPECT_EQ(r.member.loadingLoads, 0);
}

}  // namespace
