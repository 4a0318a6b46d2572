/*
 * Loads the shipped maps through the real loader and set-up functions, then plays each of the
 * modes 0, 1 and 2 far enough to see its outcome. Each test builds its own world: preferences go
 * in first, loading the scene fills a shared context that the set-up functions work on, and a few
 * frames let the components start. The tests then look up controllers by type and move the player
 * onto items and doors, so pick-ups happen through the running game and not through direct calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/player/Player.h"
#include "game/player/PlayerSetup.h"
#include "game/world/CoinController.h"
#include "game/world/ItemsSetup.h"
#include "game/world/KeysController.h"
#include "game/world/MedkitController.h"
#include "game/world/TimerSetup.h"
#include "game/world/WorldSettingsManager.h"
#include "game/world/WorldSettingsSetup.h"
#include "tests/support/TestWorld.h"

namespace {

using game::WorldSettingsManager;

// A shipped map with the player, the online state, the timer, the world settings and the
// pick-ups, built as the map scene builds it (without the nextbots).
struct ShippedMap : nbtest::QuietWorld {
    // Set as the last step of the scene callback. It stays false when the map cannot be loaded, so
    // a test can stop there before it uses controllers that do not exist.
    bool built = false;

    ShippedMap(const std::string& map, int mode, int difficulty) {
        // The content root has to be known before LoadScene, because the callback builds the map's
        // path from it. The preferences are written early too, since the world settings take mode
        // and difficulty from them when they start.
        game::SetContentRoot(world, NB_CONTENT_DIR);
        world.prefs().SetInt("GameMode", mode);
        world.prefs().SetInt("difficultyLevel", difficulty);
        // The name is captured by copy because the scene manager keeps the callback beyond this
        // statement. The captured this is needed to report through built.
        world.scenes().RegisterScene(map, [this, map](engine::World& w) {
            engine::MapLoadResult result;
            engine::MapLoadOptions options;
            options.bakeNavMesh = false;
            engine::GameObject* root =
                engine::MapLoader::Load(w, game::ContentPath(w, "maps/" + map + ".gltf"), result, options);
            // A failed load leaves the world without player or controllers and built at false.
            if (!root) return;
            game::MapSceneContext ctx{w, map, root, {}, nullptr};
            // The loader's marker groups are copied into the context under their own names, since
            // the context is what the set-up functions get to see.
            for (const auto& [group, markers] : result.groups) ctx.markers[group] = markers.markers;
            // The context starts with a null canvas, so the canvas is made and stored before the
            // first set-up function receives the context.
            ctx.canvas = w.CreateGameObject("Canvas");
            ctx.canvas->AddComponent<engine::RectTransform>();
            ctx.canvas->AddComponent<engine::Canvas>();
            game::SetUpPlayer(ctx);
            game::SetUpNetwork(ctx);
            game::SetUpTimer(ctx);
            game::SetUpWorldSettings(ctx);
            game::SetUpItems(ctx);
            built = true;
        });
        world.scenes().LoadScene(map);
        // Components start inside a frame, so nothing they fill in, such as the counter text, can
        // be checked before frames have run.
        world.RunFrames(2);
    }

    game::Player* player() { return world.Singleton<game::Player>("Player"); }
    template <class C>
    C* Controller() {
        // Inactive objects are searched as well, which the tests need: the keys controller is
        // inactive in coins mode and the coin controller in survival. The first match wins, and
        // null means that no object has the component.
        for (engine::GameObject* g : world.AllGameObjects())
            if (C* c = g->GetComponent<C>()) return c;
        return nullptr;
    }
    // Takes every present item of a controller by standing on it.
    void CollectAll(game::ItemsController& c) {
        // The frame after each move is what lets the item notice the player. Several moves within
        // one frame would leave only the last position to be seen. Items already taken are
        // skipped, as their handle may no longer lead to an object.
        for (int k = 0; k < c.itemCount(); ++k) {
            if (!c.ItemPresent(k)) continue;
            player()->Teleport(c.items[static_cast<std::size_t>(k)].item->transform().position(), 0);
            world.RunFrames(1);
        }
    }
};

TEST(ItemsSetup, EveryShippedMapHasItsPickUpsAndPanels) {
    for (const char* map : {"Yard", "Building", "Maze"}) {
        ShippedMap m(map, 0, 0);
        ASSERT_TRUE(m.built) << map;
        auto* coins = m.Controller<game::CoinController>();
        auto* keys = m.Controller<game::KeysController>();
        auto* medkits = m.Controller<game::MedkitController>();
        ASSERT_TRUE(coins && keys && medkits) << map;
        EXPECT_GE(coins->itemCount(), 10) << map;
        EXPECT_GE(keys->transform().childCount(), 6) << map;  // marks; it has not started in this mode
        EXPECT_GE(medkits->itemCount(), 4) << map;
        EXPECT_FALSE(keys->door.empty()) << map;
        // (A coin may lie by the first respawn point and be taken at once.)
        EXPECT_EQ(coins->coinsCountText->text,
                  "Coins: " + std::to_string(coins->coinsCount()) + "/" + std::to_string(coins->itemCount()))
            << map;
        for (int k = 0; k < coins->itemCount(); ++k) {
            // The handle is null for a coin that was taken during the first frames, so only the
            // coins still lying there are checked for a child object.
            if (engine::GameObject* item = coins->items[static_cast<std::size_t>(k)].item.get()) {
                EXPECT_GE(item->transform().childCount(), 1);
            }
        }
        EXPECT_FALSE(m.world.Find("Win panel"));  // inactive until a win
        auto* settings = WorldSettingsManager::instance();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->fogSkybox && settings->fogSkybox->HasColor("_Tint"));
        EXPECT_TRUE(settings->skyObject && settings->obstacles && settings->boxLinks &&
                    settings->keyModeObject);
        EXPECT_FALSE(keys->gameObject().activeInHierarchy()) << map;  // coins mode
    }
}

// The expected text uses the map's own number of coins on both sides of the slash, so the test
// holds however many coins the map has.
TEST(ItemsSetup, CollectingEveryCoinWinsTheCoinsMode) {
    ShippedMap m("Yard", 0, 1);
    auto* coins = m.Controller<game::CoinController>();
    ASSERT_NE(coins, nullptr);
    m.CollectAll(*coins);
    EXPECT_TRUE(coins->isWon());
    const std::string n = std::to_string(coins->itemCount());
    EXPECT_EQ(coins->coinsCountText->text, "Coins: " + n + "/" + n);
    engine::GameObject* panel = coins->winPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
}

// Winning takes two steps in this order: the last key opens the exit, and only reaching a door
// then wins. Checking isWon between the steps shows that the keys alone are not enough.
TEST(ItemsSetup, KeysThenADoorWinTheEscapeMode) {
    ShippedMap m("Maze", 2, 3);
    auto* keys = m.Controller<game::KeysController>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->gameObject().activeInHierarchy());
    // Difficulty 3 is the level at which the settings switch fog on.
    EXPECT_TRUE(m.world.Service<engine::RenderSettings>().fog);
    m.CollectAll(*keys);
    ASSERT_TRUE(keys->isExitOpen());
    EXPECT_FALSE(keys->isWon());
    m.player()->Teleport(keys->door[0]->position(), 0);
    m.world.RunFrames(1);
    EXPECT_TRUE(keys->isWon());
}

TEST(ItemsSetup, SurvivalHidesTheCountersAndKeepsStaminaFull) {
    ShippedMap m("Building", 1, 2);
    auto* settings = WorldSettingsManager::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->itemsText->activeSelf());
    EXPECT_FALSE(m.Controller<game::CoinController>()->gameObject().activeInHierarchy());
    game::Player* p = m.player();
    EXPECT_TRUE(p->infinityStamina);
    EXPECT_TRUE(p->enableBunnyhop);
    // Speeding up while moving is what would use stamina. The comparison allows a rise, so only a
    // loss over the 100 frames fails.
    p->SpeedUpButton(true);
    p->Move(0, 1, 1);
    const float before = p->stamina;
    m.world.RunFrames(100);
    EXPECT_GE(p->stamina, before);
}

}  // namespace
