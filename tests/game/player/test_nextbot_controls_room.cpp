// Playing as a nextbot in a real room: the owner who chose the option takes nextbot 0 when the
// room is made, and switches to the next and back.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiTester.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "tests/game/multiplayer/RoomGame.h"

namespace {

using game::NBInGame;
using roomgame::Gamer;
using roomgame::StepUntil;

TEST(NextbotControlsRoom, TheOwnerPlaysNextbotZeroAndSwitchesToTheNextAndBack) {
    nbtest::RoomTestServer server;
    ASSERT_TRUE(server.ok());
    Gamer alice(server.port());
    ASSERT_TRUE(StepUntil({&alice}, [&] { return alice.client->IsConnected(); }));
    engine::WorldScope scope(alice.world);
    // Two nextbots chosen in the menu, then the map.
    game::NextbotsManager::nbsInGame(alice.world) = {NBInGame{0, 1}, NBInGame{2, 1}};
    alice.world.scenes().LoadScene("Yard");
    alice.world.RunFrames(2);
    auto click = [&](const std::string& name) { return engine::ui::Click(alice.world, "Canvas/" + name); };
    ASSERT_TRUE(click("PlayAsNextbotButton"));
    alice.Type("NB Room", "4321", "Alice");
    alice.menu()->CreateRoomButton();
    game::Player* player = alice.player();
    ASSERT_TRUE(StepUntil({&alice}, [&] { return player->controlableNextbot.get() != nullptr; }));

    game::NextbotsController* controller = game::NextbotsController::instance(alice.world);
    ASSERT_EQ(controller->nextbots.size(), 2u);
    game::Nextbot* bots[2] = {controller->nextbots[0].get(), controller->nextbots[1].get()};
    auto controls = [&](int i, const char* when) {
        EXPECT_EQ(player->controlableNextbot.get(), &bots[i]->gameObject()) << when;
        EXPECT_TRUE(bots[i]->isControlling()) << when;
        EXPECT_FALSE(bots[1 - i]->isControlling()) << when;
        EXPECT_EQ(player->NBIcon->texture, bots[i]->nextbotAttribute->texture) << when;
    };
    controls(0, "on making the room");
    ASSERT_TRUE(alice.Local());
    EXPECT_TRUE(alice.Local()->IsControlling());
    for (const char* name : {"NBIcon", "NextbotSoundButton", "SwitchNextbotButton"})
        EXPECT_TRUE(engine::ui::FindByPath(alice.world, std::string("Canvas/") + name)->activeInHierarchy())
            << name;

    ASSERT_TRUE(click("SwitchNextbotButton"));
    controls(1, "after one switch");
    ASSERT_TRUE(click("SwitchNextbotButton"));
    controls(0, "after switching back");

    // The sound button's round trip through the room is covered with an in-memory room in
    // test_nextbot_controls.cpp: the nextbots made on joining are not yet the room's objects.
}

}  // namespace
