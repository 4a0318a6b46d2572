/*
 * Checks the pick-up rules of coins, keys and medkits: range, one item a frame, remote messages,
 * healing, thresholds, resets and winning. A test builds an ItemsScene, makes a controller over
 * its marks, sets the fields it needs and runs a frame, which places the items. Items are then
 * taken in one of three ways: walking the player onto them so that the frame's scan finds them,
 * calling OnItemPickUp directly, or delivering another member's message. The results are read from
 * the controller and from what it acts on, such as the player's health, the nextbots, the timer,
 * the win panel and the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerSounds.h"
#include "game/world/CoinController.h"
#include "game/world/CountedItemsController.h"
#include "game/world/KeysController.h"
#include "game/world/MedkitController.h"
#include "tests/game/world/ItemsFixture.h"

namespace {

using engine::Vector3;
using game::CoinController;
using game::ItemsController;
using game::KeysController;
using game::MedkitController;
using nbtest::CountLog;
using nbtest::ItemsScene;

// The reach is 1.2, and that distance itself is outside it. nextafter gives the largest float
// below 1.2, so the first two rows are neighbouring values and leave no room for a tolerance or a
// <= comparison.
TEST(ItemsController, PicksUpOnlyStrictlyInsideTheRange) {
    struct Case {
        float distance;
        bool picked;
    };
    const Case cases[] = {{1.2f, false}, {std::nextafter(1.2f, 0.0f), true}, {0.0f, true}, {5.0f, false}};
    for (const Case& c : cases) {
        ItemsScene scene;
        auto* items = scene.MakeController<ItemsController>("Items", {{c.distance, 0, 0}});
        scene.world.RunFrames(2);
        ASSERT_EQ(items->itemCount(), 1);
        EXPECT_EQ(!items->ItemPresent(0), c.picked) << "distance " << c.distance;
    }
}

TEST(ItemsController, PicksOneItemPerFrameLowerIndexFirst) {
    ItemsScene scene;
    // The first two lie equally far from the player, at 0.5, so the index has to decide between
    // them; the third at 30 is out of reach and must outlast both frames.
    auto* items = scene.MakeController<ItemsController>("Items", {{0.5f, 0, 0}, {0, 0, 0.5f}, {30, 0, 0}});
    scene.world.RunFrames(1);  // starts (placing the items) and scans once
    EXPECT_FALSE(items->ItemPresent(0));
    EXPECT_TRUE(items->ItemPresent(1));
    scene.world.RunFrames(1);
    EXPECT_FALSE(items->ItemPresent(1));
    EXPECT_TRUE(items->ItemPresent(2));
}

TEST(ItemsController, NothingIsPickedWhileControllingANextbot) {
    ItemsScene scene;
    engine::GameObject* nb = scene.world.CreateGameObject("Controlled");
    // While this is set, the key at 0.3 must stay untouched for three frames although it is in
    // range. Once it is cleared a single frame takes the key, and as it is the only one, the exit
    // opens.
    scene.player->controlableNextbot = nb;
    auto* keys = scene.MakeController<KeysController>("Keys", {{0.3f, 0, 0}});
    engine::GameObject* door = scene.world.CreateGameObject("Door");
    keys->door.emplace_back(&door->transform());
    scene.world.RunFrames(3);
    EXPECT_TRUE(keys->ItemPresent(0));
    EXPECT_EQ(keys->keysCount(), 0);
    scene.player->controlableNextbot = nullptr;
    scene.world.RunFrames(1);
    EXPECT_FALSE(keys->ItemPresent(0));
    EXPECT_TRUE(keys->isExitOpen());
}

TEST(ItemsController, ItemsPlacedAtTheirMarksUnderTheController) {
    ItemsScene scene;
    auto* items = scene.MakeController<ItemsController>("Items", ItemsScene::Row(3));
    scene.world.RunFrames(1);
    ASSERT_EQ(items->itemCount(), 3);
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* item = items->items[static_cast<std::size_t>(k)].item.get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->transform().parent(), &items->transform());
        EXPECT_EQ(item->transform().position(), ItemsScene::Row(3)[static_cast<std::size_t>(k)]);
    }
}

TEST(ItemsController, WinsOnceOnly) {
    ItemsScene scene;
    auto bots = scene.AddNextbots(2);
    auto* items = scene.MakeController<ItemsController>("Items", ItemsScene::Row(1));
    scene.world.RunFrames(1);
    ASSERT_TRUE(scene.timer->isWork);

    items->OnWin(true);
    EXPECT_TRUE(items->isWon());
    EXPECT_TRUE(scene.winPanel->activeSelf());
    EXPECT_FALSE(scene.timer->isWork);
    for (auto* nb : bots) EXPECT_TRUE(nb->freeze);

    // Whatever comes after the win changes nothing: a second local win, a late remote one.
    for (auto* nb : bots) nb->freeze = false;
    // The effects of the win are undone by hand, so if the second or the remote win ran them
    // again, the nextbots would freeze and the timer would stop once more.
    scene.timer->isWork = true;
    items->OnWin(true);
    items->DeliverRemote("BroadCastOnWin", {std::string("bob")}, "bob");
    EXPECT_EQ(CountLog(scene.world, "You win"), 1);
    for (auto* nb : bots) EXPECT_FALSE(nb->freeze);
    EXPECT_TRUE(scene.timer->isWork);
}

TEST(ItemsController, ARemotePickUpOfAnItemPickedThisFrameCountsOnce) {
    ItemsScene scene;
    scene.network->myUserName = "alice";
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(4));
    scene.world.RunFrames(1);
    coins->OnItemPickUp(2, true);
    // No frame runs between the two, so bob's message meets a coin already taken here. The
    // delivery still returns true, but the count stays at 1.
    EXPECT_TRUE(coins->DeliverRemote("BroadCastPickUp", {2, std::string("bob")}, "bob"));
    EXPECT_EQ(coins->coinsCount(), 1);
}

TEST(ItemsController, RemotePickUpsOutOfRangeOrFromOurselvesAreIgnored) {
    ItemsScene scene;
    scene.network->myUserName = "alice";
    // Low enough for a coin to heal, so an ignored message that healed all the same would show as
    // extra health at the end: 50 plus one coin is 60.
    scene.player->healthBar.value = 50;
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(3));
    coins->playerClass = scene.player;
    scene.world.RunFrames(1);
    // Three items make 0 to 2 the valid ids: one is below, one just past the end and one far off.
    for (int id : {-1, 3, 1000}) coins->DeliverRemote("BroadCastPickUp", {id, std::string("bob")}, "bob");
    coins->DeliverRemote("BroadCastPickUp", {0, std::string("alice")}, "alice");
    EXPECT_EQ(coins->coinsCount(), 0);
    EXPECT_TRUE(coins->ItemPresent(0));
    // Another member's pick-up counts here and heals the local player.
    coins->DeliverRemote("BroadCastPickUp", {1, std::string("bob")}, "bob");
    EXPECT_EQ(coins->coinsCount(), 1);
    EXPECT_FALSE(coins->ItemPresent(1));
    EXPECT_EQ(scene.player->healthBar.value, 60);
}

TEST(ItemsController, OwnPickUpsSoundAsThePlayersAndOthersAtTheItem) {
    ItemsScene scene;
    scene.network->myUserName = "alice";
    auto* bank = scene.playerObject->AddComponent<game::PlayerSounds>();
    auto* own = scene.playerObject->AddComponent<engine::AudioSource>();
    bank->playerAudiosSource = own;
    auto set = std::make_shared<game::PlayerSoundsAttributes>();
    set->name = "Pickup";
    // A tenth of a second long; a positioned sound outlives its clip by a second, so bob's is
    // still there when the objects are counted again after our own pick-up.
    set->sound.push_back(engine::AudioClip::Create("Pickup", 4410, 1, 44100));
    bank->playerSoundsAttributes.push_back(set);
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(2));
    coins->playerSounds = bank;
    coins->itemSoundName = "Pickup";
    coins->soundVolume = 0.7f;
    scene.world.RunFrames(1);
    auto oneShots = [&] {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* g : scene.world.AllGameObjects())
            if (g->name() == "One shot audio") found.push_back(g);
        return found;
    };

    // Read before the delivery, because the pick-up takes the item away.
    const Vector3 remoteAt = coins->items[1].item->transform().position();
    coins->DeliverRemote("BroadCastPickUp", {1, std::string("bob")}, "bob");
    ASSERT_EQ(oneShots().size(), 1u);
    EXPECT_LT(Vector3::Distance(oneShots()[0]->transform().position(), remoteAt), 1e-4f);
    EXPECT_EQ(own->clip, nullptr);  // not heard as the player's own

    scene.PickByWalking(*coins, 0);
    EXPECT_EQ(own->clip, set->sound[0]);
    EXPECT_FLOAT_EQ(own->volume, 0.7f);
    EXPECT_EQ(oneShots().size(), 1u);  // no positioned copy for our own pick-up
}

TEST(ItemsController, ReloadBringsItemsBackButNeverUndoesAWin) {
    ItemsScene scene;
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(2));
    scene.world.RunFrames(1);
    scene.PickByWalking(*coins, 0);
    scene.PickByWalking(*coins, 1);
    ASSERT_TRUE(coins->isWon());
    // Takes the player off coin 1's mark, where the last walk left it, before that coin returns.
    scene.MovePlayer({-50, 0, 0});
    coins->Reload(false);
    EXPECT_TRUE(coins->ItemPresent(0));
    EXPECT_TRUE(coins->ItemPresent(1));
    EXPECT_EQ(coins->coinsCount(), 0);
    EXPECT_TRUE(coins->isWon());
    // Collecting everything again reaches the full count a second time, yet the log must still
    // show one win.
    scene.PickByWalking(*coins, 0);
    scene.PickByWalking(*coins, 1);
    EXPECT_EQ(CountLog(scene.world, "You win"), 1);
}

TEST(CoinController, TwentyCoinsAtDifficultyOne) {
    ItemsScene scene;
    auto bots = scene.AddNextbots(2);
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(20));
    engine::Text* label = scene.world.CreateGameObject("Count")->AddComponent<engine::Text>();
    coins->coinsCountText = label;
    coins->defaultCoin = scene.normal;
    coins->highlightCoin = scene.highlight;
    coins->difficultyLevel = 1;
    coins->playerClass = scene.player;
    scene.world.RunFrames(1);
    EXPECT_EQ(label->text, "Coins: 0/20");

    for (int k = 0; k < 20; ++k) {
        // The marks are 3 apart and the reach is 1.2, so a step onto one coin takes that coin
        // alone and the count grows by one a frame.
        scene.PickByWalking(*coins, k);
        const int n = k + 1;
        ASSERT_EQ(coins->coinsCount(), n);
        // 20 x 0.55 = 11, so the nextbots speed up from the eleventh coin on.
        for (auto* nb : bots)
            EXPECT_FLOAT_EQ(nb->criticalSpeedMultiplier, n >= 11 ? 1.1f : 1.0f) << "coin " << n;
        // 20 x 0.65 = 13 starts the glow. The look is read from coin 19, the last to be taken, and
        // is skipped at 20, when that coin is gone.
        if (n < 20) {
            EXPECT_EQ(ItemsScene::LookOf(*coins, 19), n >= 13 ? scene.highlight.get() : scene.normal.get())
                << "coin " << n;
        }
        EXPECT_EQ(coins->isWon(), n == 20) << "coin " << n;
    }
    EXPECT_EQ(label->text, "Coins: 20/20");
    EXPECT_FALSE(scene.timer->isWork);
    for (auto* nb : bots) EXPECT_TRUE(nb->freeze);
    EXPECT_TRUE(scene.winPanel->activeSelf());
}

TEST(CoinController, NoSpeedUpAtTheLowestDifficultyButStillTheHighlight) {
    for (int stored : {0, -1}) {
        ItemsScene scene;
        auto bots = scene.AddNextbots(1);
        auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(20));
        coins->highlightCoin = scene.highlight;
        coins->difficultyLevel = stored;  // -1: the (missing) preference, read as 0
        scene.world.RunFrames(1);
        // Nineteen coins pass both the speed-up at 11 and the highlight at 13 without winning, so
        // an unchanged multiplier comes from the difficulty and not from too few coins.
        for (int k = 0; k < 19; ++k) coins->OnItemPickUp(k, true);
        EXPECT_FLOAT_EQ(bots[0]->criticalSpeedMultiplier, 1.0f);
        EXPECT_EQ(ItemsScene::LookOf(*coins, 19), scene.highlight.get());
    }
}

TEST(CoinController, AnOutOfRangeStoredDifficultyIsClampedWithAWarning) {
    ItemsScene scene;
    scene.world.prefs().SetInt("difficultyLevel", 9);
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(2));
    // With -1 the controller takes the stored preference when it starts, so the 9 has to be stored
    // before the first frame; it comes out as 3, the upper bound.
    coins->difficultyLevel = -1;
    scene.world.RunFrames(1);
    EXPECT_EQ(coins->difficultyLevel, 3);
    EXPECT_EQ(CountLog(scene.world, "Difficulty 9"), 1);
}

TEST(CountedItemsController, ThresholdsAreComparedInSinglePrecision) {
    struct Case {
        int n;
        int speedUpFrom;
        int highlightFrom;
    };
    // In double precision 100 x 0.55 is just above 55 and 200 x 0.65 just below 130.
    const Case cases[] = {{5, 3, 4},     {10, 6, 7},     {20, 11, 13},
                          {100, 55, 65}, {180, 99, 117}, {200, 110, 130}};
    using C = game::CountedItemsController;
    // Testing one below and at each threshold pins the smallest count that reaches it. 5 x 0.55 =
    // 2.75 gives 3 and 5 x 0.65 = 3.25 gives 4; where the product is whole, as 11 for 20 items,
    // the count equal to it is enough.
    for (const Case& c : cases) {
        EXPECT_FALSE(C::Reached(c.speedUpFrom - 1, c.n, C::kSpeedUpShare)) << c.n;
        EXPECT_TRUE(C::Reached(c.speedUpFrom, c.n, C::kSpeedUpShare)) << c.n;
        EXPECT_FALSE(C::Reached(c.highlightFrom - 1, c.n, C::kHighlightShare)) << c.n;
        EXPECT_TRUE(C::Reached(c.highlightFrom, c.n, C::kHighlightShare)) << c.n;
    }
}

TEST(CoinController, SpeedUpAtOneHundredCoinsComesAtTheFiftyFifth) {
    ItemsScene scene;
    auto bots = scene.AddNextbots(1);
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(100));
    coins->difficultyLevel = 2;
    scene.world.RunFrames(1);
    // Ids count from 0, so 0 to 53 are 54 coins and id 54 is the fifty-fifth. Direct calls spare a
    // frame of walking per coin.
    for (int k = 0; k < 54; ++k) coins->OnItemPickUp(k, true);
    EXPECT_FLOAT_EQ(bots[0]->criticalSpeedMultiplier, 1.0f);
    coins->OnItemPickUp(54, true);
    EXPECT_FLOAT_EQ(bots[0]->criticalSpeedMultiplier, 1.1f);
}

TEST(PickUps, Heals) {
    struct Case {
        const char* kind;
        int health;
        int after;
    };
    // A coin adds 10 only below 90, so 89 becomes 99 and 90 stays. A key adds 10 with a cap at
    // 100, so 95 becomes 100. A medkit takes 40 straight to 100.
    const Case cases[] = {{"coin", 89, 99}, {"coin", 90, 90}, {"key", 95, 100},    {"key", 100, 100},
                          {"key", 90, 100}, {"key", 50, 60},  {"medkit", 40, 100}, {"medkit", 100, 100}};
    for (const Case& c : cases) {
        ItemsScene scene;
        ItemsController* controller = nullptr;
        if (std::string(c.kind) == "coin") {
            auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(3));
            coins->playerClass = scene.player;
            controller = coins;
        } else if (std::string(c.kind) == "key") {
            auto* keys = scene.MakeController<KeysController>("Keys", ItemsScene::Row(3));
            keys->playerClass = scene.player;
            controller = keys;
        } else {
            auto* medkits = scene.MakeController<MedkitController>("Medkits", ItemsScene::Row(3));
            medkits->playerClass = scene.player;
            controller = medkits;
        }
        scene.world.RunFrames(1);
        scene.player->healthBar.value = c.health;
        scene.PickByWalking(*controller, 0);
        EXPECT_EQ(scene.player->healthBar.value, c.after) << c.kind << " at " << c.health;
    }
}

TEST(CoinController, DeathPutsEveryCoinBack) {
    ItemsScene scene;
    auto* coins = scene.MakeController<CoinController>("Coins", ItemsScene::Row(20));
    engine::Text* label = scene.world.CreateGameObject("Count")->AddComponent<engine::Text>();
    coins->coinsCountText = label;
    coins->defaultCoin = scene.normal;
    coins->highlightCoin = scene.highlight;
    coins->playerClass = scene.player;
    scene.world.RunFrames(1);
    // Fifteen of twenty is past the highlight at 13, so the five coins left are glowing, and the
    // reset has to restore their look as well as bring the others back.
    for (int k = 0; k < 15; ++k) coins->OnItemPickUp(k, true);
    ASSERT_EQ(label->text, "Coins: 15/20");
    scene.player->onDeath();
    EXPECT_EQ(label->text, "Coins: 0/20");
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(coins->ItemPresent(k)) << k;
        EXPECT_EQ(ItemsScene::LookOf(*coins, k), scene.normal.get()) << k;
    }
}

// Three keys at x = 10, 13 and 16, and two doors at z = -20, far from them. The base is built
// first, so the members can use its world; the keys start in the constructor's last line, after
// their texts, player and doors are set.
struct EscapeScene : ItemsScene {
    KeysController* keys = MakeController<KeysController>("Keys", Row(3));
    engine::Text* label = world.CreateGameObject("Count")->AddComponent<engine::Text>();
    engine::Text* notice = world.CreateGameObject("Go exit")->AddComponent<engine::Text>();
    EscapeScene() {
        keys->keysCountText = label;
        keys->goExitText = notice;
        keys->playerClass = player;
        notice->gameObject().SetActive(false);
        // The doors are 0.8 apart, so a player at x = 0.4 is 0.4 from each and within reach of
        // both at once.
        for (Vector3 at : {Vector3{0, 0, -20}, Vector3{0.8f, 0, -20}}) {
            engine::GameObject* door = world.CreateGameObject("Door");
            door->transform().SetPosition(at);
            keys->door.emplace_back(&door->transform());
        }
        world.RunFrames(1);
    }
};

TEST(KeysController, TheExitOpensAfterTheLastKeyAndADoorWinsOnce) {
    EscapeScene scene;
    // At a door before the last key: nothing.
    scene.keys->OnItemPickUp(0, true);
    scene.keys->OnItemPickUp(1, true);
    scene.MovePlayer({0.4f, 0, -20});  // within reach of both doors
    scene.world.RunFrames(2);
    EXPECT_FALSE(scene.keys->isWon());
    EXPECT_FALSE(scene.notice->gameObject().activeSelf());

    // The last key is at x = 16, away from the doors, so the exit opens without a win in the same
    // frame.
    scene.PickByWalking(*scene.keys, 2);
    EXPECT_EQ(scene.label->text, "Keys: 3/3");
    EXPECT_TRUE(scene.keys->isExitOpen());
    EXPECT_TRUE(scene.notice->gameObject().activeSelf());
    EXPECT_FALSE(scene.keys->isWon());

    scene.MovePlayer({0.4f, 0, -20});
    // Several frames within reach of two doors give more than one chance to win, but the log must
    // show a single win.
    scene.world.RunFrames(3);
    EXPECT_TRUE(scene.keys->isWon());
    EXPECT_EQ(CountLog(scene.world, "You win"), 1);
}

TEST(KeysController, TheExitStaysOpenAfterADeath) {
    EscapeScene scene;
    for (int k = 0; k < 3; ++k) scene.keys->OnItemPickUp(k, true);
    // The death puts the key count back to zero, but an exit once opened stays open, so reaching a
    // door wins without collecting the keys again.
    scene.player->onDeath();
    EXPECT_EQ(scene.label->text, "Keys: 0/3");
    EXPECT_TRUE(scene.keys->isExitOpen());
    scene.MovePlayer({0, 0, -20});
    scene.world.RunFrames(1);
    EXPECT_TRUE(scene.keys->isWon());
}

TEST(PickUps, AMapWithoutItemsIsNeverWon) {
    ItemsScene scene;
    auto* coins = scene.MakeController<CoinController>("Coins", {});
    engine::Text* label = scene.world.CreateGameObject("Count")->AddComponent<engine::Text>();
    coins->coinsCountText = label;
    auto* keys = scene.MakeController<KeysController>("Keys", {});
    engine::GameObject* door = scene.world.CreateGameObject("Door");
    // The door is left at the origin, where the player stands, so an exit opened by mistake would
    // be a win straight away.
    keys->door.emplace_back(&door->transform());
    scene.world.RunFrames(5);
    EXPECT_EQ(label->text, "Coins: 0/0");
    EXPECT_FALSE(coins->isWon());
    EXPECT_FALSE(keys->isExitOpen());
    EXPECT_FALSE(keys->isWon());
    // Zero of zero must not pass for a full count, neither in the frames above nor after a reload.
    coins->Reload(true);
    EXPECT_FALSE(coins->isWon());
}

}  // namespace
