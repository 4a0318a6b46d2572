/*
 * Checks how the world settings turn stored preferences into a running scene, how the interface
 * setters store and apply their values, and how a room's members take over the owner's choice. The
 * single-scene tests write preferences, run a frame so that the settings start, and read the
 * result from the objects, player and render settings wired to them. Two values must be told apart
 * throughout: the mode kept in the preferences and the gameMode field that the scene is playing.
 * The room tests pass mode and difficulty from the owner's copy to the member's by remote call,
 * with checks on sender, addressee and range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/common/IGameRules.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/player/Player.h"
#include "game/world/CoinController.h"
#include "game/world/KeysController.h"
#include "game/world/WorldSettingsManager.h"
#include "tests/game/world/ItemsFixture.h"
#include "tests/net/FakeRoom.h"

namespace {

using engine::Color;
using game::WorldSettingsManager;
using nbtest::CountLog;

// Differs from the white of the fog material and from the green fog colour used below, so a fog
// colour equal to it can only have come from _Tint.
const Color kTint{0.3f, 0.2f, 0.1f, 1.0f};

// A map scene with the world settings and everything the modes switch.
struct SettingsScene : nbtest::ItemsScene {
    // Members are initialised in the order they are declared, so each object must stand above the
    // component that is added to it. The name Settings matters, as instance() finds the manager by
    // it.
    engine::GameObject* settingsObject = world.CreateGameObject("Settings");
    WorldSettingsManager* settings = settingsObject->AddComponent<WorldSettingsManager>();
    engine::GameObject* sky = world.CreateGameObject("Sky");
    engine::GameObject* obstacles = world.CreateGameObject("Obstacles");
    engine::GameObject* boxLinks = world.CreateGameObject("Box links");
    engine::GameObject* escape = world.CreateGameObject("Escape mode");
    engine::GameObject* itemsText = world.CreateGameObject("Items text");
    game::CoinController* coins = MakeController<game::CoinController>("Coins", Row(4));
    game::KeysController* keys = MakeController<game::KeysController>("Keys", Row(2));
    engine::Camera* camera = MakeCamera();

    // All links are set before any frame runs, because the manager applies mode and difficulty to
    // these objects when it starts in the first frame.
    SettingsScene() {
        // The keys hang below the escape object, so switching that object on or off carries the
        // keys with it.
        keys->transform().SetParent(&escape->transform());
        settings->skyObject = sky;
        settings->obstacles = obstacles;
        settings->boxLinks = boxLinks;
        settings->keyModeObject = escape;
        settings->itemsText = itemsText;
        settings->coins = coins;
        settings->keys = keys;
        settings->fogSkybox = std::make_shared<engine::Material>(Color::white(), "Fog skybox");
        settings->fogSkybox->SetColor("_Tint", kTint);
    }
    // No field of the manager is given this camera. The tag marks it as the main camera, whose
    // clearFlags the skybox setting changes.
    engine::Camera* MakeCamera() {
        engine::GameObject* g = world.CreateGameObject("Main Camera");
        g->SetTag("MainCamera");
        return g->AddComponent<engine::Camera>();
    }
    engine::RenderSettings& render() { return world.Service<engine::RenderSettings>(); }
};

TEST(WorldSettings, IsFoundByTheObjectNameSettings) {
    SettingsScene scene;
    EXPECT_EQ(WorldSettingsManager::instance(), scene.settings);
}

// Missing preferences count as mode 0 and difficulty 0. Bunny hop is switched on beforehand to
// show that the settings actively turn it off and do not merely leave the default.
TEST(WorldSettings, FirstStartWithEmptyPreferences) {
    SettingsScene scene;
    scene.player->enableBunnyhop = true;
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.settings->gameMode, 0);
    EXPECT_EQ(scene.settings->difficultyLevel, 0);
    EXPECT_FALSE(scene.player->enableBunnyhop);
    EXPECT_TRUE(scene.coins->gameObject().activeSelf());
    EXPECT_TRUE(scene.itemsText->activeSelf());
    EXPECT_TRUE(scene.obstacles->activeSelf());
    EXPECT_FALSE(scene.boxLinks->activeSelf());
    EXPECT_FALSE(scene.escape->activeSelf());
    EXPECT_EQ(game::RunningGameMode(scene.world), 0);
}

// Levels 1 to 3 allow bunny hop, and level 3 adds fog unless the scene keeps its own. Stored
// values are clamped to 0..3: 7 plays as 3 and -2 plays as 0.
TEST(WorldSettings, DifficultyGivesBunnyHopAndFogOnlyAtTheHardest) {
    struct Case {
        int stored;
        bool customFog;
        int level;
        bool hop;
        bool fog;
    };
    const Case cases[] = {
        {0, false, 0, false, false},  {1, false, 1, true, false}, {2, false, 2, true, false},
        {3, false, 3, true, true},    {3, true, 3, true, false},  {7, false, 3, true, true},  // clamped
        {-2, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SettingsScene scene;
        scene.world.prefs().SetInt("difficultyLevel", c.stored);
        scene.settings->customFog = c.customFog;
        // A recognisable skybox and a green fog colour stand for the scene's own look. Whether the
        // settings replaced them or left them alone can then be told from the values.
        auto keptSkybox = std::make_shared<engine::Material>(Color::black(), "scene sky");
        scene.render().skybox = keptSkybox;
        scene.render().fog = c.customFog;  // a scene that keeps its own fog has it on
        scene.render().fogColor = Color::green();
        scene.world.RunFrames(1);
        const std::string what = "stored " + std::to_string(c.stored) + (c.customFog ? " custom fog" : "");
        EXPECT_EQ(scene.settings->difficultyLevel, c.level) << what;
        EXPECT_EQ(scene.player->enableBunnyhop, c.hop) << what;
        // With customFog the fog is on because the scene had it on, not because of the difficulty.
        // The skybox and colour checks below tell these two cases apart.
        EXPECT_EQ(scene.render().fog, c.fog || c.customFog) << what;
        if (c.fog) {
            EXPECT_EQ(scene.render().skybox, scene.settings->fogSkybox) << what;
            EXPECT_EQ(scene.render().fogColor, kTint) << what;
        } else {
            EXPECT_EQ(scene.render().skybox, keptSkybox) << what;
            EXPECT_EQ(scene.render().fogColor, Color::green()) << what;
        }
        // A clamped value is reported once and a value in range not at all: stored 7 with level 3
        // expects 1 entry, stored 2 with level 2 expects 0.
        EXPECT_EQ(CountLog(scene.world, "outside 0..3"), c.stored == c.level ? 0 : 1) << what;
    }
}

// The preferences hold values that would visibly change the scene if they were read. With
// onlyStart the field keeps 1 although 2 is stored, the difficulty stays 0 although 3 is stored,
// and just the time scale goes from 0.25 back to 1.
TEST(WorldSettings, OnlyStartResetsTheTimeScaleAndNothingElse) {
    SettingsScene scene;
    scene.world.prefs().SetInt("GameMode", 2);
    scene.world.prefs().SetInt("difficultyLevel", 3);
    scene.settings->onlyStart = true;
    scene.settings->gameMode = 1;
    scene.world.time().timeScale = 0.25f;
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.world.time().timeScale, 1.0f);
    EXPECT_EQ(scene.settings->gameMode, 1);
    EXPECT_EQ(scene.settings->difficultyLevel, 0);
    EXPECT_FALSE(scene.player->enableBunnyhop);
    EXPECT_FALSE(scene.render().fog);
    EXPECT_TRUE(scene.escape->activeSelf());  // untouched
}

// Mode 1 switches off everything to do with collecting, the counter text included. It also
// exchanges obstacles for boxLinks, the reverse of what mode 0 leaves active.
TEST(WorldSettings, SurvivalHidesThePickUpsAndMakesStaminaEndless) {
    SettingsScene scene;
    scene.world.prefs().SetInt("GameMode", 1);
    scene.world.RunFrames(2);
    EXPECT_EQ(scene.settings->gameMode, 1);
    EXPECT_TRUE(scene.player->infinityStamina);
    EXPECT_FALSE(scene.itemsText->activeSelf());
    EXPECT_FALSE(scene.coins->gameObject().activeSelf());
    EXPECT_FALSE(scene.escape->activeSelf());
    EXPECT_FALSE(scene.obstacles->activeSelf());
    EXPECT_TRUE(scene.boxLinks->activeSelf());
    EXPECT_EQ(game::RunningGameMode(scene.world), 1);
}

// Applying a mode is not skipped when it is already running: a second SetGameMode(2) drops the
// count from 1 to 0 and puts the taken key back.
TEST(WorldSettings, EscapeShowsTheKeysAndEachApplyingReloads) {
    SettingsScene scene;
    scene.world.prefs().SetInt("GameMode", 2);
    scene.world.RunFrames(2);
    EXPECT_TRUE(scene.escape->activeSelf());
    EXPECT_FALSE(scene.coins->gameObject().activeSelf());
    EXPECT_TRUE(scene.itemsText->activeSelf());
    EXPECT_FALSE(scene.player->infinityStamina);
    ASSERT_TRUE(scene.keys->started());
    scene.keys->OnItemPickUp(0, true);
    ASSERT_EQ(scene.keys->keysCount(), 1);
    scene.settings->SetGameMode(2);
    EXPECT_EQ(scene.keys->keysCount(), 0);
    EXPECT_TRUE(scene.keys->ItemPresent(0));
}

// The first frame applies mode 0. Mode 5 is then stored in the field, but the objects stay as mode
// 0 left them, with coins shown and escape hidden.
TEST(WorldSettings, AModeOutsideTheTableIsKeptAndAppliesNothing) {
    SettingsScene scene;
    scene.world.RunFrames(1);
    scene.settings->SetGameMode(5);
    EXPECT_EQ(scene.settings->gameMode, 5);
    EXPECT_TRUE(scene.coins->gameObject().activeSelf());
    EXPECT_FALSE(scene.escape->activeSelf());
}

// Each setter has to do two things, store its value under a fixed key and apply it to the running
// game, and both are checked. The keys are part of the saved data, so their spelling, odd or not,
// must stay as it is.
TEST(WorldSettings, InterfaceSettingsStoreTheirKeysAndReadBack) {
    SettingsScene scene;
    scene.world.RunFrames(1);
    WorldSettingsManager& s = *scene.settings;
    auto& prefs = scene.world.prefs();
    auto& quality = scene.world.Service<engine::QualitySettings>();

    s.SetGraphicsTier(2);
    EXPECT_EQ(prefs.GetInt("GRAPHICSTIER"), 2);
    EXPECT_EQ(s.GraphicsTier(), 2);
    EXPECT_EQ(quality.graphicsTier(), 2);

    s.SetQualityLevel(1);
    EXPECT_EQ(prefs.GetInt("QUALITYLEVEL"), 1);
    EXPECT_EQ(s.QualityLevel(), 1);
    EXPECT_EQ(quality.GetQualityLevel(), 1);

    // Pointers to the setter and getter let one loop put all four flags through the same checks.
    struct Flag {
        const char* key;
        void (WorldSettingsManager::*set)(bool);
        bool (WorldSettingsManager::*get)() const;
    };
    const Flag flags[] = {
        {"POSTPROCCESSING", &WorldSettingsManager::SetPostProccesing, &WorldSettingsManager::PostProccesing},
        {"SKYDRAW", &WorldSettingsManager::SetSkyDraw, &WorldSettingsManager::SkyDraw},
        {"SKYBOXDRAW", &WorldSettingsManager::SetSkyboxDraw, &WorldSettingsManager::SkyboxDraw},
        {"PLAYERGODMODE", &WorldSettingsManager::SetPlayerGodMode, &WorldSettingsManager::playerGodMode},
    };
    // The sequence covers switching in both directions and ends on true. The god mode check
    // further down relies on that last value.
    for (const Flag& f : flags)
        for (bool v : {true, false, true}) {
            (s.*f.set)(v);
            EXPECT_EQ(prefs.GetInt(f.key), v ? 1 : 0) << f.key;
            EXPECT_EQ((s.*f.get)(), v) << f.key;
        }
    prefs.SetInt("SKYDRAW", 2);  // only 1 reads as on
    EXPECT_FALSE(s.SkyDraw());

    s.SetSkyDraw(false);
    EXPECT_FALSE(scene.sky->activeSelf());
    s.SetSkyDraw(true);
    EXPECT_TRUE(scene.sky->activeSelf());
    // Without the skybox the camera clears to a plain colour, and switching it on again must
    // restore the Skybox flag.
    s.SetSkyboxDraw(false);
    EXPECT_EQ(scene.camera->clearFlags, engine::Camera::SolidColor);
    s.SetSkyboxDraw(true);
    EXPECT_EQ(scene.camera->clearFlags, engine::Camera::Skybox);
    // Still on from the flag loop above, which shows that the setter reached the player and not
    // just the preferences.
    EXPECT_TRUE(scene.player->godMode);
    s.SetPlayerGodMode(false);
    EXPECT_FALSE(scene.player->godMode);

    // The number of stored entries is taken before the call, so a new key written by SetTimeScale
    // would show as a difference.
    const std::size_t stored = prefs.entries().size();
    s.SetTimeScale(0.5f);
    EXPECT_EQ(s.timeScale(), 0.5f);
    EXPECT_EQ(scene.world.time().timeScale, 0.5f);
    EXPECT_EQ(prefs.entries().size(), stored);  // not stored
}

// Two clients of one room: "alice" owns it, "bob" joins.
struct RoomPair {
    // The room must be declared before the scenes. Members are destroyed in reverse order, so the
    // worlds and the transports they own go first, while the room they were built on still exists.
    nbtest::FakeRoom room;
    SettingsScene owner, member;
    // These pointers do not own anything: each transport belongs to the world it was installed in
    // as a service.
    nbtest::FakeTransport* transports[2];

    RoomPair() {
        SettingsScene* scenes[2] = {&owner, &member};
        const char* names[2] = {"alice", "bob"};
        for (int i = 0; i < 2; ++i) {
            SettingsScene& s = *scenes[i];
            // SetService takes ownership and returns the interface. The cast back is valid because
            // the object just handed over is a FakeTransport.
            transports[i] = static_cast<nbtest::FakeTransport*>(&s.world.SetService<engine::IRoomTransport>(
                std::make_unique<nbtest::FakeTransport>(room, names[i])));
            // Both managers are registered under the same id, which makes them two copies of one
            // networked object, so a call sent by one can reach the other.
            transports[i]->Register(*s.settings, 11, true);
            s.network->isMultiplayer = true;
            s.network->myUserName = names[i];
            // Just the first scene is the owner, yet both are told the owner's name, because a
            // member compares the sender of the settings with it.
            s.network->isOwner = i == 0;
            s.network->ownerName = "alice";
        }
    }
};

// Joining makes the member ask for the settings, and the owner answers with its mode 2 and
// difficulty 3. The owner's frame has to run first, since its fields take those values from the
// preferences only on starting.
TEST(WorldSettingsRoom, AJoiningMemberTakesTheOwnersModeAndDifficulty) {
    RoomPair pair;
    pair.owner.world.prefs().SetInt("GameMode", 2);
    pair.owner.world.prefs().SetInt("difficultyLevel", 3);
    pair.member.world.prefs().SetInt("GameMode", 1);
    {
        // Two worlds are alive at once, so each block names the one it works in before running its
        // code.
        engine::WorldScope s(pair.owner.world);
        pair.owner.world.RunFrames(1);
    }
    {
        engine::WorldScope s(pair.member.world);
        pair.member.world.RunFrames(1);
        // Makes sure the member really played its own mode 1 first, so that the 2 found later must
        // come from the owner.
        ASSERT_EQ(pair.member.settings->gameMode, 1);
        // Joining is reported through the network object's event here, which also checks that the
        // settings listen to it. The next test calls JoinedRoom directly.
        pair.member.network->onJoinRoom(pair.transports[1], "Yard room", "bob");
    }
    WorldSettingsManager& m = *pair.member.settings;
    EXPECT_EQ(m.gameMode, 2);
    EXPECT_EQ(m.difficultyLevel, 3);
    EXPECT_TRUE(pair.member.player->enableBunnyhop);
    EXPECT_TRUE(pair.member.render().fog);
    EXPECT_TRUE(pair.member.escape->activeSelf());
    // GameMode() reads the stored choice while gameMode is what the scene plays, here 1 against 2.
    // The difficulty is treated differently: the owner's 3 is written to the member's preferences
    // as well.
    EXPECT_EQ(m.GameMode(), 1);  // its own menu choice stays
    EXPECT_EQ(pair.member.world.prefs().GetInt("GameMode"), 1);
    EXPECT_EQ(pair.member.world.prefs().GetInt("difficultyLevel"), 3);
    // The owner's own copy ignored the answer meant for bob.
    EXPECT_EQ(pair.owner.settings->gameMode, 2);
}

// The answer must be built from the owner's running fields. Stored mode 1 and running mode 2
// differ on purpose, so an answer taken from the preferences would arrive as 1.
TEST(WorldSettingsRoom, TheOwnerAnswersWithTheModeTheRoomPlays) {
    RoomPair pair;
    // The owner took over a room playing escape while its own menu choice is survival.
    pair.owner.world.prefs().SetInt("GameMode", 1);
    {
        engine::WorldScope s(pair.owner.world);
        pair.owner.world.RunFrames(1);
        // Set after the first frame, because starting would overwrite the fields with the stored
        // values.
        pair.owner.settings->gameMode = 2;
        pair.owner.settings->difficultyLevel = 2;
    }
    {
        engine::WorldScope s(pair.member.world);
        pair.member.world.RunFrames(1);
        pair.member.settings->JoinedRoom(pair.transports[1], "room", "bob");
    }
    EXPECT_EQ(pair.member.settings->gameMode, 2);
    EXPECT_EQ(pair.member.settings->difficultyLevel, 2);
}

// A message is taken when its sender is the owner or is empty, its mode is 0..2 and its difficulty
// is 0..3. It is taken whole or not at all: each refused row carries a mode other than the running
// 0, so a half-applied message would show.
TEST(WorldSettingsRoom, ThrowSettingsIsTakenOnlyFromTheOwnerAndOnlyInRange) {
    struct Case {
        const char* sender;
        int mode;
        int difficulty;
        bool taken;
    };
    const Case cases[] = {
        {"alice", 2, 3, true},  {"mallory", 2, 3, false}, {"alice", 3, 1, false}, {"alice", -1, 1, false},
        {"alice", 1, 4, false}, {"alice", 1, -1, false},  {"", 2, 1, true},  // a local run
    };
    for (const Case& c : cases) {
        SettingsScene scene;
        scene.network->myUserName = "bob";
        scene.network->ownerName = "alice";
        // Gives the scene a known state of mode 0 and difficulty 1, which a refused message must
        // leave in place, in the fields as well as in the preferences.
        scene.world.prefs().SetInt("difficultyLevel", 1);
        scene.world.RunFrames(1);
        const std::string what =
            std::string(c.sender) + " " + std::to_string(c.mode) + "/" + std::to_string(c.difficulty);
        // The arguments are addressee, mode and difficulty. The result is true for refused rows
        // too: it says that the method was found and called, not that the settings were accepted.
        EXPECT_TRUE(scene.settings->DeliverRemote("ThrowSettings", {std::string("bob"), c.mode, c.difficulty},
                                                  c.sender))
            << what;
        EXPECT_EQ(scene.settings->gameMode, c.taken ? c.mode : 0) << what;
        EXPECT_EQ(scene.settings->difficultyLevel, c.taken ? c.difficulty : 1) << what;
        EXPECT_EQ(scene.world.prefs().GetInt("difficultyLevel"), c.taken ? c.difficulty : 1) << what;
    }
}

// With ownerName unset there is nothing to compare the sender with, so even a message with valid
// values and the right addressee is refused and logged once.
TEST(WorldSettingsRoom, WithoutAKnownOwnerRemoteSettingsAreRefused) {
    SettingsScene scene;
    scene.network->myUserName = "bob";
    scene.world.RunFrames(1);
    scene.settings->DeliverRemote("ThrowSettings", {std::string("bob"), 2, 3}, "alice");
    EXPECT_EQ(scene.settings->gameMode, 0);
    EXPECT_EQ(CountLog(scene.world, "does not own the room"), 1);
}

// Sender and values would pass here. The message is dropped solely because it is addressed to
// carol and this copy belongs to bob.
TEST(WorldSettingsRoom, AnAnswerForAnotherUserChangesNothing) {
    SettingsScene scene;
    scene.network->myUserName = "bob";
    scene.network->ownerName = "alice";
    scene.world.RunFrames(1);
    scene.settings->DeliverRemote("ThrowSettings", {std::string("carol"), 2, 3}, "alice");
    EXPECT_EQ(scene.settings->gameMode, 0);
    EXPECT_EQ(scene.settings->difficultyLevel, 0);
}

// The same request is made twice, first as an ordinary member and then as the owner, and only the
// owner may answer it.
TEST(WorldSettingsRoom, OnlyTheOwnerAnswersAskSettings) {
    SettingsScene scene;
    scene.network->isOwner = false;
    scene.network->myUserName = "bob";
    scene.world.prefs().SetInt("GameMode", 2);
    scene.world.RunFrames(1);
    // Running mode 0 now differs from the stored 2, so an answer built from the preferences would
    // show up as a change to 2.
    scene.settings->gameMode = 0;
    scene.settings->AskSettings("bob");  // offline, a broadcast would run here at once
    EXPECT_EQ(scene.settings->gameMode, 0);
    scene.network->isOwner = true;
    scene.settings->gameMode = 1;
    // Offline the owner's answer runs on this same copy. It is accepted because the addressee,
    // bob, is also this copy's own user name.
    scene.settings->AskSettings("bob");
    EXPECT_EQ(scene.settings->gameMode, 1);
    EXPECT_FALSE(scene.coins->gameObject().activeSelf());  // the answer applied survival
}

}  // namespace
