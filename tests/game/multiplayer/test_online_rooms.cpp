// Three players of one room, each a whole game in its own World, against a real server.
#include <gtest/gtest.h>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/multiplayer/RoomVoice.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/world/ItemsController.h"
#include "game/world/Timer.h"
#include "game/world/WorldSettingsManager.h"
#include "tests/game/multiplayer/RoomGame.h"

namespace {

using roomgame::Gamer;
using roomgame::StepFor;
using roomgame::StepUntil;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The server is declared first, so it is destroyed last and outlives the clients connected to it.
// The list all holds plain pointers to the three gamers and is passed to the step functions so
// that every game keeps running while one of them waits.
struct Room3 : ::testing::Test {
    nbtest::RoomTestServer server;
    std::unique_ptr<Gamer> alice, bob, carol;
    std::vector<Gamer*> all;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a
        // running server and three connected clients.
        ASSERT_TRUE(server.ok());
        alice = std::make_unique<Gamer>(server.port());
        bob = std::make_unique<Gamer>(server.port());
        carol = std::make_unique<Gamer>(server.port());
        all = {alice.get(), bob.get(), carol.get()};
        ASSERT_TRUE(StepUntil(all, [&] {
            return alice->client->IsConnected() && bob->client->IsConnected() && carol->client->IsConnected();
        }));
    }

    // Joins through the menu once the room shows in this player's list.
    bool Join(Gamer& g, const std::string& room, const std::string& pin, const std::string& name) {
        // The button is pressed again on each step, because the room may not be in this player's
        // list yet. Online is checked first, so there is no press after the join has succeeded.
        // The result is false when the wait runs out, which callers turn into a failure with
        // ASSERT_TRUE.
        g.Type(room, pin, name);
        return StepUntil(all, [&] {
            if (g.Online()) return true;
            engine::WorldScope scope(g.world);
            g.menu()->JoinRoomButton();
            return false;
        });
    }

    // The function returns void because ASSERT_TRUE needs that. It waits for Alice's own avatar as
    // well as for the room, so tests may use both right after it. The red colour set here is the
    // one the colour test later looks for on Bob's side.
    void CreateByAlice() {
        alice->Type("Room1", "1234", "Alice");
        alice->menu()->playerColor = {1, 0, 0, 1};
        {
            // The scope makes Alice's world the current one for the button's code. The braces end
            // it before StepUntil runs the other worlds.
            engine::WorldScope scope(alice->world);
            alice->menu()->CreateRoomButton();
        }
        ASSERT_TRUE(StepUntil(all, [&] { return alice->Online() && alice->Local(); }));
    }
};

// The typed name "Room1" comes back as "room1" in the title and chat: room names are kept in lower
// case, which is also why Bob can join with "ROOM1".
TEST_F(Room3, CreateJoinOwnerBadgeWrongPinNoticesAndColours) {
    CreateByAlice();
    EXPECT_EQ(alice->Title(), "In Room room1");
    EXPECT_TRUE(Contains(alice->Chat(), "\nRoom room1 created."));
    EXPECT_TRUE(alice->menu()->isOwner);
    EXPECT_TRUE(alice->menu()->ownerText->activeSelf());

    // A wrong pin is refused, and the title names the code.
    carol->Type("room1", "999", "Carol");
    // The title is read before each press, so the loop ends as soon as the refusal arrives.
    // Earlier presses may come to nothing while the room is still missing from Carol's list.
    ASSERT_TRUE(StepUntil(all, [&] {
        engine::WorldScope scope(carol->world);
        if (carol->Title() == "Wrong Pin") return true;
        carol->menu()->JoinRoomButton();
        return false;
    }));
    EXPECT_FALSE(carol->Online());

    // The typed name differs in letter case from the created one.
    ASSERT_TRUE(Join(*bob, "ROOM1", "1234", "Bob"));
    EXPECT_EQ(bob->Title(), "In Room room1");
    EXPECT_FALSE(bob->menu()->isOwner);
    EXPECT_FALSE(bob->menu()->ownerText->activeSelf());
    // Bob joined after the room was created, yet his chat must have the creation line too.
    EXPECT_TRUE(Contains(bob->Chat(), "\nRoom room1 created."));

    ASSERT_TRUE(StepUntil(all, [&] { return Contains(alice->Chat(), "Bob joined room."); }));
    // One second after Bob's join, the colours have been exchanged.
    ASSERT_TRUE(StepUntil(all, [&] {
        // Any link of this chain can be null while Alice's copy is still being set up in Bob's
        // world, so a missing part means "not yet" and the wait goes on.
        game::MultiplayerAvatar* a = bob->CopyOf(alice->menu()->myUserName);
        auto* r = a && a->body ? a->body->GetComponent<engine::MeshRenderer>() : nullptr;
        return r && r->instanceColor == engine::Color(1, 0, 0, 1);
    }));
    // Two and not three: Carol's refused attempt must not have left her in the list.
    EXPECT_EQ(alice->menu()->UsersInRoom().size(), 2u);
    EXPECT_EQ(bob->menu()->UsersInRoom().size(), 2u);

    // Bob leaves the room (the connection's way): Alice reads the notice.
    bob->client->LeaveRoom();
    ASSERT_TRUE(StepUntil(all, [&] { return Contains(alice->Chat(), "Bob left room."); }));
    EXPECT_EQ(alice->menu()->UsersInRoom().size(), 1u);
}

// When the owner leaves, the remaining members must agree on one new owner, but which of them it
// is stays open. The test therefore counts owners and compares names and doesn't expect a
// particular player.
TEST_F(Room3, OwnerLeavingAThreeRoomReloadsEveryoneAndLeavesOneOwner) {
    CreateByAlice();
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    ASSERT_TRUE(Join(*carol, "room1", "1234", "Carol"));
    ASSERT_TRUE(StepUntil(all, [&] {
        return alice->menu()->UsersInRoom().size() == 3 && bob->menu()->UsersInRoom().size() == 3 &&
               carol->menu()->UsersInRoom().size() == 3;
    }));
    // The old menu addresses are kept only for comparison. A map load replaces the menu, so a
    // different address shows that the reload took place; the old pointers must not be
    // dereferenced after it.
    game::NextbotsRoomMenu* before[3] = {alice->menu(), bob->menu(), carol->menu()};
    {
        engine::WorldScope scope(alice->world);
        alice->menu()->LeaveRoomButton();
    }
    // Every client loads its map again; Bob and Carol are back in the room, Alice offline.
    ASSERT_TRUE(StepUntil(
        all,
        [&] {
            // Alice's menu can be null in the middle of a load, hence the first check. For Bob and
            // Carol, Online alone could still describe the old room, so a new menu is required as
            // well. The wait gets 20 seconds because three maps load and two players rejoin.
            return alice->menu() && alice->menu() != before[0] && bob->Online() && bob->menu() != before[1] &&
                   carol->Online() && carol->menu() != before[2];
        },
        20));
    // One more second lets the ownership settle before it is read, and would expose a late return
    // of Alice to the room.
    StepFor(all, 1.0);
    EXPECT_FALSE(alice->Online());
    EXPECT_FALSE(alice->client->InRoom());
    EXPECT_EQ(alice->Title(), "Rooms");
    // Each flag counts as 0 or 1, so a sum of 1 rules out both no owner and two owners.
    const int owners = int(bob->menu()->isOwner) + int(carol->menu()->isOwner);
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(bob->menu()->ownerName, carol->menu()->ownerName);
    EXPECT_NE(bob->menu()->ownerName, "");
    EXPECT_EQ(bob->menu()->UsersInRoom().size(), 2u);
    EXPECT_EQ(carol->menu()->UsersInRoom().size(), 2u);
    Gamer* owner = bob->menu()->isOwner ? bob.get() : carol.get();
    EXPECT_TRUE(owner->menu()->ownerText->activeSelf());
}

// Every part of an avatar that the renderer would draw.
int VisibleRenderers(engine::GameObject& root) {
    int n = 0;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled()) ++n;
    return n;
}

// A player's own avatar exists in the player's world but draws nothing there, while the copy of it
// in another world has visible parts. Both sides are checked, since hiding the avatar everywhere
// would pass the first half alone.
TEST_F(Room3, OwnAvatarIsHiddenLocallyAndShownToOthers) {
    CreateByAlice();
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    // The user name is the key by which other worlds find their copy of this player's avatar.
    const std::string bobUser = bob->menu()->myUserName;
    ASSERT_TRUE(StepUntil(all, [&] { return bob->Local() && alice->CopyOf(bobUser); }));
    // The avatars now exist, but they get a few more frames to set their renderers before these
    // are counted.
    StepFor(all, 0.3);
    for (Gamer* g : {alice.get(), bob.get()}) {
        engine::WorldScope scope(g->world);
        EXPECT_EQ(VisibleRenderers(g->Local()->gameObject()), 0);
    }
    EXPECT_GT(VisibleRenderers(alice->CopyOf(bobUser)->gameObject()), 0);
}

// The nextbots of a World by network id, with their ids; only set-up ones count.
std::map<engine::NetworkId, game::Nextbot*> NextbotsOf(Gamer& g) {
    // The map is sorted by id, so begin() is the nextbot with the lowest id, the same one in each
    // world once the ids match. A world without a controller gives an empty map, so a wait on the
    // size simply continues.
    std::map<engine::NetworkId, game::Nextbot*> out;
    if (game::NextbotsController* c = game::NextbotsController::instance(g.world))
        for (auto& ref : c->nextbots)
            if (game::Nextbot* nb = ref.get(); nb && nb->nextbotAttribute && nb->IsRegistered())
                out[nb->networkId()] = nb;
    return out;
}

TEST_F(Room3, MembersGetTheOwnersNextbotsWithTheirIdsAndSoundSwitch) {
    // The lists are set in each world before the room exists. One nextbot of id 0 and two of id 2
    // give the three that Alice must have.
    for (Gamer* g : all)
        game::NextbotsManager::nbsInGame(g->world) = {game::NBInGame{0, 1}, game::NBInGame{2, 2}};
    CreateByAlice();
    ASSERT_TRUE(StepUntil(all, [&] { return NextbotsOf(*alice).size() == 3; }));
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    ASSERT_TRUE(Join(*carol, "room1", "1234", "Carol"));
    // Equal sizes plus each of Alice's ids found in the other world means the two sets of ids are
    // the same. The count check comes before theirs[id], because operator[] would add a null entry
    // for a missing id.
    auto same = [&](Gamer& g) {
        auto mine = NextbotsOf(*alice), theirs = NextbotsOf(g);
        if (theirs.size() != mine.size()) return false;
        for (auto& [id, nb] : mine)
            if (!theirs.count(id) || theirs[id]->nextbotId != nb->nextbotId) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(
        all, [&] { return same(*bob) && same(*carol); }, 15));
    EXPECT_FALSE(alice->world.log().Contains("No room spawner"));

    // The owner's sound switch reaches the copies; a member's forged one does not.
    const engine::NetworkId first = NextbotsOf(*alice).begin()->first;
    // The map is built afresh at each call, so no pointer is held between steps. The id must exist
    // in that world, which the wait on same has just established.
    auto soundOn = [&](Gamer& g) { return NextbotsOf(g)[first]->SoundEnabled(); };
    {
        engine::WorldScope scope(alice->world);
        // The switch is thrown once, in the owner's world, and all three worlds must end with the
        // sound off.
        NextbotsOf(*alice)[first]->RemoteToggleSound();
    }
    ASSERT_TRUE(StepUntil(all, [&] { return !soundOn(*alice) && !soundOn(*bob) && !soundOn(*carol); }));
    {
        engine::WorldScope scope(carol->world);
        // Carol sends the remote call herself, with true, the opposite of the current state, so
        // that accepting it would be visible.
        NextbotsOf(*carol)[first]->Broadcast("ToggleSound", true);
    }
    // Nothing happening can't be waited for, so the games run for half a second and the old state
    // is then checked in the other two worlds.
    StepFor(all, 0.5);
    EXPECT_FALSE(soundOn(*alice));
    EXPECT_FALSE(soundOn(*bob));
}

TEST_F(Room3, AMemberAsksAgainForNextbotIdsItMissed) {
    for (Gamer* g : all) game::NextbotsManager::nbsInGame(g->world) = {game::NBInGame{2, 2}};
    CreateByAlice();
    ASSERT_TRUE(StepUntil(all, [&] { return NextbotsOf(*alice).size() == 2; }));
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    // The owner's first answer is lost: the copies stay without descriptors until asked again.
    game::NextbotsController* c = game::NextbotsController::instance(bob->world);
    // The normal exchange must finish first; otherwise the first answer could arrive after the
    // reset below and the retry would not be tested.
    ASSERT_TRUE(StepUntil(all, [&] { return NextbotsOf(*bob).size() == 2; }));
    // Without its attribute a nextbot no longer counts in NextbotsOf, so the size falls from 2 to
    // 0. The id is cleared as well, so a leftover 2 can't satisfy the final check.
    for (auto& ref : c->nextbots) {
        ref->nextbotAttribute.reset();
        ref->nextbotId = 0;
    }
    ASSERT_TRUE(StepUntil(
        all,
        [&] {
            // Only a repeated request can fill in both copies again. The limit is two retry
            // periods and one second, which leaves room for one full period to pass before the
            // request goes out.
            auto copies = NextbotsOf(*bob);
            return copies.size() == 2 && copies.begin()->second->nextbotId == 2;
        },
        2 * game::NextbotsController::kSyncRetrySeconds + 1));
}

// Voice frames are counted on the listener's side, under the speaker's user name. The count must
// stay at zero, grow while the microphone is on, and stop growing once it is off.
TEST_F(Room3, AVoicePlaysThroughTheSpeakersAvatarWhileTheMicrophoneIsOn) {
    CreateByAlice();
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    const std::string aliceUser = alice->menu()->myUserName;
    ASSERT_TRUE(
        StepUntil(all, [&] { return bob->CopyOf(aliceUser) && game::RoomVoice::instance(alice->world); }));
    engine::GameObject* micro = alice->menu()->mircoButton.get();
    ASSERT_NE(micro, nullptr);
    EXPECT_EQ(micro->Path(), "Canvas/MicrophoneButton");
    EXPECT_TRUE(micro->activeSelf());

    game::RoomVoice* aliceVoice = game::RoomVoice::instance(alice->world);
    game::RoomVoice* bobVoice = game::RoomVoice::instance(bob->world);
    // A synthetic source replaces the microphone, so the test needs no recording device. It is
    // already in place during the silent check, which shows that the button and not a lack of
    // input keeps Bob's count at zero.
    aliceVoice->SetSource(std::make_unique<engine::SyntheticVoiceSource>());
    StepFor(all, 0.3);
    EXPECT_EQ(bobVoice->framesPlayed(aliceUser), 0);  // silent until the button is held

    {
        engine::WorldScope scope(alice->world);
        alice->player()->EnableMicro(true);
    }
    ASSERT_TRUE(StepUntil(all, [&] { return bobVoice->framesPlayed(aliceUser) >= 10; }));
    // This is the source on Bob's copy of Alice's avatar, so the voice comes from where she stands
    // in his world. It must also have a low-pass filter beside it.
    engine::AudioSource* mouth = bob->CopyOf(aliceUser)->voice.get();
    ASSERT_NE(mouth, nullptr);
    EXPECT_TRUE(mouth->isPlaying());
    EXPECT_NE(mouth->GetComponent<engine::AudioLowPassFilter>(), nullptr);

    {
        engine::WorldScope scope(alice->world);
        alice->Local()->SetVoice(false);
    }
    // Frames sent before the switch may still be on their way, so the baseline is read after a
    // short pause. Half a second later the count must be exactly the same.
    StepFor(all, 0.3);
    const int heard = bobVoice->framesPlayed(aliceUser);
    StepFor(all, 0.5);
    EXPECT_EQ(bobVoice->framesPlayed(aliceUser), heard);
}

TEST_F(Room3, AvatarsMirrorStateAndOnlyTheOwnersHurtsCount) {
    CreateByAlice();
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    ASSERT_TRUE(Join(*carol, "room1", "1234", "Carol"));
    const std::string bobUser = bob->menu()->myUserName;
    ASSERT_TRUE(StepUntil(all, [&] { return alice->CopyOf(bobUser) && carol->CopyOf(bobUser); }));

    // A hurt on Bob's copy on the owner's client costs Bob health once.
    game::Player* bobPlayer = bob->player();
    // Health regenerates, so the test counts the drops.
    std::vector<int> drops;
    int last = bobPlayer->healthBar.value;
    // Only falls are recorded: going from 100 to 90 adds 10 to drops, and regenerating from 90 to
    // 91 adds nothing. Updating last on each change makes every drop relative to the value just
    // before it.
    auto watch = bobPlayer->onHealthChanged.Subscribe([&](int value) {
        if (value < last) drops.push_back(last - value);
        last = value;
    });
    {
        engine::WorldScope scope(alice->world);
        alice->CopyOf(bobUser)->Hurt(10, 60);
    }
    ASSERT_TRUE(StepUntil(all, [&] { return !drops.empty(); }));
    // A second relay of the same hurt would show up in this pause as another entry, so one single
    // 10 means it was applied once.
    StepFor(all, 0.3);
    EXPECT_EQ(drops, std::vector<int>{10});

    // Forged relays from a member change nothing.
    bobPlayer->hurtTime = 0;
    {
        // Carol tries both ways: the ordinary Hurt on her copy and the remote call sent directly.
        // The amount of 50 can't be mistaken for the earlier 10.
        engine::WorldScope scope(carol->world);
        game::MultiplayerAvatar* copy = carol->CopyOf(bobUser);
        copy->Hurt(50, 0);
        copy->Broadcast("HurtBroadcastRemote", 50, -5);
    }
    StepFor(all, 0.5);
    EXPECT_EQ(drops, std::vector<int>{10});

    // A jump and a landing sound on the copies, from their own sources.
    auto sounding = [&](Gamer& g) {
        engine::AudioSource* ad = g.CopyOf(bobUser)->ad.get();
        return ad && ad->isPlaying();
    };
    // The two events need the same type for this list to compile. The sources are stopped before
    // each event, so a sound still playing from the jump can't pass for the landing.
    for (auto* event : {&bobPlayer->onJump, &bobPlayer->onFall}) {
        for (Gamer* g : {alice.get(), carol.get()})
            if (engine::AudioSource* ad = g->CopyOf(bobUser)->ad.get()) ad->Stop();
        {
            engine::WorldScope scope(bob->world);
            event->Invoke();
        }
        ASSERT_TRUE(StepUntil(all, [&] { return sounding(*alice) && sounding(*carol); }));
    }

    // Crouch and flashlight mirror on the copies.
    {
        // The events are raised in Bob's world only, and their effect is then looked for on the
        // copies in the other worlds.
        engine::WorldScope scope(bob->world);
        bobPlayer->onCrouch.Invoke(true);
        bobPlayer->onFLToggle.Invoke(true);
    }
    ASSERT_TRUE(StepUntil(all, [&] {
        game::MultiplayerAvatar* a = alice->CopyOf(bobUser);
        return a->isCrouch && a->FL->gameObject().activeSelf();
    }));
    EXPECT_TRUE(carol->CopyOf(bobUser)->isCrouch);
    // Carol cannot speak for Bob's avatar.
    {
        engine::WorldScope scope(carol->world);
        // Carol's message would make the copy stand up. Alice still seeing it crouch shows that a
        // member can't change another player's avatar.
        carol->CopyOf(bobUser)->Broadcast("CrouchBody", false);
    }
    StepFor(all, 0.5);
    EXPECT_TRUE(alice->CopyOf(bobUser)->isCrouch);
}

}  // namespace

namespace {

game::WorldSettingsManager* SettingsOf(Gamer& g) {
    return game::WorldSettingsManager::instance(g.world);
}

// Settings come from the room's owner only, while timer resets, pick-ups and wins are shared
// between members. The mode and difficulty are chosen before the room is created, so Bob must
// receive them on joining.
TEST_F(Room3, ModeTimerPickUpsAndWinsAreSharedAndForgedSettingsChangeNothing) {
    {
        engine::WorldScope scope(alice->world);
        SettingsOf(*alice)->SetGameMode(1);
        SettingsOf(*alice)->difficultyLevel = 2;
    }
    CreateByAlice();
    ASSERT_TRUE(Join(*bob, "room1", "1234", "Bob"));
    ASSERT_TRUE(StepUntil(all, [&] { return SettingsOf(*bob)->gameMode == 1; }));
    EXPECT_EQ(SettingsOf(*bob)->difficultyLevel, 2);

    // A timer reset on one client resets every member's.
    game::Timer* bobTimer = game::Timer::instance(bob->world);
    // A value other than zero is put in first; otherwise the reset to 0 could not be told from a
    // timer that had never been touched.
    bobTimer->timeMin = 5;
    {
        engine::WorldScope scope(alice->world);
        game::Timer::instance(alice->world)->ResetTimer(true);
    }
    ASSERT_TRUE(StepUntil(all, [&] { return bobTimer->timeMin == 0; }));

    // A pick-up and a win on one client show on the other.
    auto itemsOf = [](Gamer& g) {
        // This takes the first controller that has items and still holds item 0. The cast at the
        // end gives both return statements the same type, which the lambda's deduced return type
        // requires.
        for (game::ItemsController* c : g.world.FindObjectsOfType<game::ItemsController>())
            if (c->itemCount() > 0 && c->ItemPresent(0)) return c;
        return static_cast<game::ItemsController*>(nullptr);
    };
    game::ItemsController* aliceItems = itemsOf(*alice);
    game::ItemsController* bobItems = itemsOf(*bob);
    ASSERT_TRUE(aliceItems && bobItems);
    // Each world searches by itself, so equal paths are needed to show that both pointers mean the
    // same object of the map.
    ASSERT_EQ(aliceItems->gameObject().Path(), bobItems->gameObject().Path());
    {
        engine::WorldScope scope(alice->world);
        aliceItems->OnItemPickUp(0, true);
        aliceItems->OnWin(true);
    }
    ASSERT_TRUE(StepUntil(all, [&] { return !bobItems->ItemPresent(0) && bobItems->isWon(); }));

    // Carol joins and, not owning the room, tells Bob to play another mode: nothing changes.
    ASSERT_TRUE(Join(*carol, "room1", "1234", "Carol"));
    ASSERT_TRUE(StepUntil(all, [&] { return SettingsOf(*carol)->gameMode == 1; }));
    {
        engine::WorldScope scope(carol->world);
        // Mode 2 and difficulty 0 both differ from the room's 1 and 2, so accepting either would
        // fail a check below.
        SettingsOf(*carol)->Broadcast("ThrowSettings", bob->menu()->myUserName, 2, 0);
    }
    StepFor(all, 0.5);
    EXPECT_EQ(SettingsOf(*bob)->gameMode, 1);
    EXPECT_EQ(SettingsOf(*bob)->difficultyLevel, 2);
    // The log line shows that the message reached Bob and was refused, and that the settings did
    // not stay the same merely because nothing arrived.
    EXPECT_TRUE(bob->world.log().Contains("does not own the room"));
    // Nor can Carol restart Bob's map.
    game::NextbotsRoomMenu* bobMenu = bob->menu();
    {
        engine::WorldScope scope(carol->world);
        // The component is found by the remote it offers, so the test doesn't depend on its type.
        // The call has no arguments, hence the empty list.
        for (engine::SyncComponent* c : carol->world.Find("Settings")->GetComponents<engine::SyncComponent>())
            if (c->HasRemote("SyncRestartSceneNotOwner")) c->BroadcastBoxed("SyncRestartSceneNotOwner", {});
    }
    StepFor(all, 0.5);
    // A restart would replace the menu, so the same address means that Bob's map was not loaded
    // again.
    EXPECT_EQ(bob->menu(), bobMenu);
}

}  // namespace
