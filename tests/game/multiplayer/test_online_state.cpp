/*
 * Checks how the room menu behaves in a world that never connects to a room. Each test builds its
 * own World and makes it current with a WorldScope, which is what lets
 * NextbotsRoomMenu::instance() work without an argument. The menu is found through an object
 * called "Network", and the tests then read its state directly or after a few frames. Together
 * they fix the offline defaults that single-player code can count on: the player is the owner, and
 * the user lists are empty.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiBuild.h"
#include "game/common/MapSceneContext.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "tests/support/TestWorld.h"

namespace {

using game::NextbotsRoomMenu;

TEST(OnlineState, MapSceneStartsOfflineAsOwner) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    game::MapSceneContext ctx{world, "Yard", nullptr, {}, nullptr};
    game::SetUpNetwork(ctx);

    // Found through the object "Network" before the component has started.
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->gameObject().name(), "Network");
    // The defaults must hold after the menu has started and updated, not only right after it was
    // built. The instance must also stay the same once the component is running.
    world.RunFrames(3);
    EXPECT_EQ(NextbotsRoomMenu::instance(), menu);
    EXPECT_FALSE(menu->isMultiplayer);
    EXPECT_TRUE(menu->isOwner);
    EXPECT_EQ(menu->myUserName, "");
    EXPECT_EQ(menu->playerColor, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(menu->usersInRoom.empty());
    EXPECT_TRUE(menu->GetAliveUsers().empty());
    EXPECT_EQ(menu->PlayerNameText(), "");
    EXPECT_EQ(menu->LocalAvatar(), nullptr);
}

TEST(OnlineState, OwnerFlagKeepsTheSceneValueOffline) {
    // Both values are tried, each in a fresh world, because a menu that forced either one would
    // still pass with the other. The flag is set before the first frame, as a value loaded with
    // the scene would be.
    for (bool sceneValue : {true, false}) {
        engine::World world(nbtest::QuietOptions());
        engine::WorldScope scope(world);
        auto* menu = world.CreateGameObject("Network")->AddComponent<NextbotsRoomMenu>();
        menu->isOwner = sceneValue;
        world.RunFrames(5);
        EXPECT_EQ(menu->isOwner, sceneValue);
        EXPECT_FALSE(menu->isMultiplayer);
    }
}

TEST(OnlineState, InstanceIsFoundAgainAfterTheCachedOneIsDestroyed) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    EXPECT_EQ(NextbotsRoomMenu::instance(), nullptr);  // no "Network" object: nothing, no crash
    engine::GameObject* first = world.CreateGameObject("Network");
    NextbotsRoomMenu* old = first->AddComponent<NextbotsRoomMenu>();
    // This call makes the menu the cached instance, which the test needs before it destroys the
    // object.
    ASSERT_EQ(NextbotsRoomMenu::instance(), old);
    world.Destroy(first);
    // The frame lets the destruction take effect before a new object gets the same name, so the
    // next lookup can find only the fresh one.
    world.RunFrames(1);
    auto* fresh = world.CreateGameObject("Network")->AddComponent<NextbotsRoomMenu>();
    EXPECT_EQ(NextbotsRoomMenu::instance(), fresh);
}

TEST(OnlineState, PlayerNameIsTheTextOfTheNameField) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    auto* menu = world.CreateGameObject("Network")->AddComponent<NextbotsRoomMenu>();
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    engine::InputField* field = engine::ui::CreateInputField(*canvas, "Name");
    menu->playerName = field;
    field->SetText("Runner");
    EXPECT_EQ(menu->PlayerNameText(), "Runner");
}

TEST(OnlineState, AliveUsersAreFreshEmptyListsOffline) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    auto* menu = world.CreateGameObject("Network")->AddComponent<NextbotsRoomMenu>();
    auto first = menu->GetAliveUsers();
    // The null entry goes into the caller's own list. The next call must still return an empty
    // list, which shows that the result isn't shared with the menu's state.
    first.push_back(nullptr);  // the caller may change its copy
    EXPECT_TRUE(menu->GetAliveUsers().empty());
    EXPECT_TRUE(menu->usersInRoom.empty());
}

}  // namespace
