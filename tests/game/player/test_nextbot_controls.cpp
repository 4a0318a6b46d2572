// Playing as a nextbot in the map scenes: the controls every map builds, the play-as-nextbot
// option, and a room owner taking a nextbot, switching between two and switching its sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/RoomTransport.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTester.h"
#include "game/common/Content.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/Scenes.h"
#include "tests/net/FakeRoom.h"
#include "tests/support/GameServices.h"
#include "tests/support/TestWorld.h"

namespace player_test {
namespace {

using game::NBInGame;

// This client's avatar in the room, recording its control flag.
class OwnAvatar : public engine::Component, public game::IRoomAvatar {
public:
    NB_TYPENAME(OwnAvatar)
    bool controlling = false;
    // Holds each SetVoice call in order, so a repeated or an early call shows up as an extra
    // entry.
    std::vector<bool> voice;
    engine::Transform* AvatarTransform() override { return &transform(); }
    bool IsControlling() const override { return controlling; }
    // An avatar whose user is playing a nextbot counts as not alive, so the two answers are always
    // opposite here.
    bool IsAlive() const override { return !controlling; }
    void SetControlling(bool value) override { controlling = value; }
    // Left empty because these tests look at the local flag only.
    void BroadcastControlling() override {}
    void SetVoice(bool on) override { voice.push_back(on); }
};

// A map scene as the game builds it, with `chosen` nextbots.
struct MapGame {
    // The order matters: the services and the chosen nextbots must be in place before the scene
    // loads, since its controls depend on them. The frames afterwards let the new objects start.
    MapGame(const std::string& map, std::vector<NBInGame> chosen)
        : world(nbtest::QuietOptions()), scope(world) {
        nbtest::StartGameServices(world);
        game::NextbotsManager::nbsInGame(world) = std::move(chosen);
        world.scenes().LoadScene(map);
        world.RunFrames(3);
    }
    engine::GameObject* At(const std::string& name) {
        return engine::ui::FindByPath(world, "Canvas/" + name);
    }
    // False for a missing object as well as for a hidden one, so a test that needs the object to
    // exist must check At separately. A hidden parent also makes it false.
    bool Shown(const std::string& name) {
        engine::GameObject* go = At(name);
        return go && go->activeInHierarchy();
    }
    bool Click(const std::string& name) { return engine::ui::Click(world, "Canvas/" + name); }

    // Declared before scope because members are built in declaration order and scope needs a
    // finished world. Destruction runs the other way round, so the scope ends first.
    engine::World world;
    engine::WorldScope scope;
};

const char* const kHiddenUntilControlling[] = {"NBIcon", "NextbotSoundButton", "SwitchNextbotButton",
                                               "MicrophoneButton"};

TEST(NextbotControls, EveryMapBuildsThemHiddenAndThePlayAsNextbotOptionToggles) {
    // A new game for each map, so nothing toggled in one scene carries over to the next.
    for (const std::string& map : game::MapSceneNames()) {
        MapGame g(map, {NBInGame{0, 1}, NBInGame{1, 1}});
        game::Player* player = game::Player::instance();
        ASSERT_NE(player, nullptr) << map;
        EXPECT_EQ(player->NBIcon.get(), g.At("NBIcon")->GetComponent<engine::RawImage>()) << map;
        EXPECT_EQ(player->switchNextbot.get(), g.At("SwitchNextbotButton")) << map;
        ASSERT_TRUE(player->toggleSoundNextbot) << map;
        EXPECT_EQ(&player->toggleSoundNextbot->gameObject(), g.At("NextbotSoundButton")) << map;
        EXPECT_EQ(&player->microImage->gameObject(), g.At("MicrophoneButton/Icon")) << map;
        EXPECT_TRUE(player->toggleSoundNextbotSprite[0] && player->toggleSoundNextbotSprite[1]) << map;
        EXPECT_NE(player->toggleSoundNextbotSprite[0], player->toggleSoundNextbotSprite[1]) << map;
        for (const char* name : kHiddenUntilControlling) EXPECT_FALSE(g.Shown(name)) << map << " " << name;

        game::NextbotsController* controller = game::NextbotsController::instance();
        ASSERT_NE(controller, nullptr) << map;
        EXPECT_EQ(controller->playAsNBButton.get(), g.At("PlayAsNextbotButton")) << map;
        ASSERT_TRUE(g.Shown("PlayAsNextbotButton")) << map;
        EXPECT_TRUE(g.At("PlayAsNextbotButton")->GetComponent<engine::Image>()->sprite) << map;
        EXPECT_FALSE(g.Shown("PlayAsNextbotButton/Tick")) << map;
        // The third click leaves the option switched on, which gives the offline check below its
        // meaning: the player stays a person although the option is set.
        for (bool on : {true, false, true}) {
            ASSERT_TRUE(g.Click("PlayAsNextbotButton")) << map;
            EXPECT_EQ(controller->isControllingNextbot, on) << map;
            EXPECT_EQ(g.Shown("PlayAsNextbotButton/Tick"), on) << map;
        }
        // Offline the option waits for a room: the player is still a person.
        g.world.RunFrames(2);
        EXPECT_FALSE(player->controlableNextbot) << map;
    }
}

TEST(NextbotControls, NoChosenNextbotHidesThePlayAsNextbotButton) {
    MapGame g("Yard", {});
    // The button must be built but hidden. Shown alone could not tell that from a button that was
    // never created.
    EXPECT_NE(g.At("PlayAsNextbotButton"), nullptr);
    EXPECT_FALSE(g.Shown("PlayAsNextbotButton"));
}

TEST(NextbotControls, TheRoomOwnerTakesNextbotZeroSwitchesAndSwitchesItsSound) {
    nbtest::FakeRoom room;  // outlives the World, whose transport leaves it when destroyed
    MapGame g("Yard", {NBInGame{0, 1}, NBInGame{2, 1}});
    // The World owns the transport and knows it by its interface only. The concrete pointer is
    // kept for Register and sentRemotes.
    auto* transport = static_cast<nbtest::FakeTransport*>(
        &g.world.SetService<engine::IRoomTransport>(std::make_unique<nbtest::FakeTransport>(room, "alice")));
    nbtest::FakeTransport member(room, "bob");  // another client of the room hears the owner

    // Chosen before joining, so the takeover has to happen as a result of the join and not of a
    // click inside the room.
    ASSERT_TRUE(g.Click("PlayAsNextbotButton"));
    auto* network = game::NextbotsRoomMenu::instance();
    ASSERT_NE(network, nullptr);
    auto* avatar = g.world.CreateGameObject("Avatar")->AddComponent<OwnAvatar>();
    network->isMultiplayer = true;
    network->isOwner = true;
    network->myUserName = network->ownerName = "alice";
    // The owner's state and avatar are filled in before onJoinRoom, so that the join already finds
    // a local avatar to mark as controlling.
    network->localAvatar = avatar;
    network->usersInRoom = {avatar};
    network->onJoinRoom(transport, "Yard room", "alice");

    game::NextbotsController* controller = game::NextbotsController::instance();
    game::Player* player = game::Player::instance();
    ASSERT_NE(controller, nullptr);
    // The room package would register the owner's new nextbots as it spawns them.
    engine::NetworkId id = 100;
    // Ids count up from 100, so no two nextbots share one, and those already registered are
    // skipped.
    for (game::Nextbot* nb : g.world.FindObjectsOfType<game::Nextbot>())
        if (!nb->IsRegistered()) transport->Register(*nb, id++, true);
    // Taking over may need several frames. The limit of 30 turns a takeover that never comes into
    // a failed check instead of an endless loop.
    for (int frame = 0; frame < 30 && !player->controlableNextbot; ++frame) g.world.RunFrames(1);
    ASSERT_EQ(controller->nextbots.size(), 2u);
    game::Nextbot* bots[2] = {controller->nextbots[0].get(), controller->nextbots[1].get()};
    ASSERT_TRUE(bots[0] && bots[1]);
    // Checks that player, nextbots and icon agree. With two nextbots 1 - i is the other one, which
    // must have been let go: a switch that only took the new one would leave both controlled.
    auto controls = [&](int i, const char* when) {
        EXPECT_EQ(player->controlableNextbot.get(), &bots[i]->gameObject()) << when;
        EXPECT_TRUE(bots[i]->isControlling()) << when;
        EXPECT_FALSE(bots[1 - i]->isControlling()) << when;
        EXPECT_EQ(player->NBIcon->texture, bots[i]->nextbotAttribute->texture) << when;
    };
    controls(0, "on joining");
    EXPECT_TRUE(avatar->controlling);
    for (const char* name : {"NBIcon", "NextbotSoundButton", "SwitchNextbotButton"})
        EXPECT_TRUE(g.Shown(name)) << name;
    EXPECT_FALSE(g.Shown("HealthPanel"));

    ASSERT_TRUE(g.Click("SwitchNextbotButton"));
    controls(1, "after one switch");
    // With two nextbots the second switch has to wrap round from index 1 to index 0.
    ASSERT_TRUE(g.Click("SwitchNextbotButton"));
    controls(0, "after switching back");

    // The sound button switches the played nextbot's sound for the whole room.
    engine::Image* soundIcon = player->toggleSoundNextbot.get();
    // The sound is on at first, so the first click must switch it off and the second on again.
    for (bool on : {false, true}) {
        const int sent = transport->sentRemotes;
        ASSERT_TRUE(g.Click("NextbotSoundButton"));
        EXPECT_EQ(bots[0]->ad->enabled(), on);
        // Exactly one remote per click: none would leave the other clients with the old sound
        // state, and a second one would be a duplicate.
        EXPECT_EQ(transport->sentRemotes, sent + 1);
        // Sprite 1 stands for sound on and sprite 0 for sound off.
        EXPECT_EQ(soundIcon->sprite, player->toggleSoundNextbotSprite[on ? 1 : 0]);
    }
}

TEST(NextbotControls, TheMicrophoneTalksWhileHeldAndHoldsOnAfterTheRelease) {
    MapGame g("Maze", {NBInGame{0, 1}});
    auto* avatar = g.world.CreateGameObject("Avatar")->AddComponent<OwnAvatar>();
    game::NextbotsRoomMenu::instance()->localAvatar = avatar;
    game::Player* player = game::Player::instance();
    g.At("MicrophoneButton")->SetActive(true);  // as the room menu shows it in a room
    // Taken after the button is shown, and used for both press and release so that the two land on
    // the same control.
    const engine::Vector2 at =
        g.At("MicrophoneButton")->GetComponent<engine::RectTransform>()->ScreenRect().center();
    auto& events = g.world.Service<engine::EventSystem>();

    events.PointerDown(0, at);
    g.world.RunFrames(1);
    // Comparing the whole list also proves that holding the button has sent true just once so far.
    EXPECT_EQ(avatar->voice, std::vector<bool>{true});
    EXPECT_EQ(player->microImage->color, game::JoystickController::instance()->enabledButtonColor);
    events.PointerUp(0, at);
    g.world.RunFrames(1);
    EXPECT_GT(player->microTime, 0.0f);  // released: the voice holds on for a moment
    // Still a single true: no false has been sent yet, because microTime has not run out one frame
    // after the release.
    EXPECT_EQ(avatar->voice, std::vector<bool>{true});
}

}  // namespace
}  // namespace player_test
