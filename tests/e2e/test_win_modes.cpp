// Each game mode played to its end on a shipped map by the autopilot, with the player in god
// mode and no nextbots so that the run is about the rules: every coin collected wins mode 0;
// every key, then an exit door, wins mode 2; mode 1 has nothing to collect, and its run
// button never costs stamina.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTester.h"
#include "game/nextbots/NextbotsController.h"
#include "game/world/CoinController.h"
#include "game/world/KeysController.h"
#include "game/world/Timer.h"
#include "game/world/WorldSettingsManager.h"
#include "tests/e2e/Autopilot.h"
#include "tests/e2e/GameFixture.h"

namespace {

using engine::Vector3;

// Each test loads a scene through Mode, puts an Autopilot on the player and alternates Steer with
// a single world frame, so that the game's own controllers see the walk and decide the outcome.
// CollectAll does this for the coin and key tests and hands back the steps spent, or -1 after
// recording a failure, which its callers check before reading any win state. The survival tests
// steer in their own loops and watch stamina instead. The parameterised suites run on three maps
// from one shared list.
constexpr int kStepsPerItem = 50 * 60;  // a minute of game time for any one item

// The seed and difficulty are fixed so that runs differ only in scene and mode: 0 for coins, 1 for
// survival, 2 for escape.
e2e::GameOptions Mode(const char* scene, int mode) {
    e2e::GameOptions o;
    o.scene = scene;
    o.gameMode = mode;
    o.difficulty = 0;
    o.seed = 11;
    return o;
}

// God mode on, through the world settings as the settings screen sets it; no nextbots.
void GodMode(engine::World&) {
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    auto* settings = game::WorldSettingsManager::instance();
    ASSERT_NE(settings, nullptr);
    settings->SetPlayerGodMode(true);
    // Reads the flag on the player itself, to show that the setting reached it.
    EXPECT_TRUE(game::Player::instance()->godMode);
    ASSERT_NE(game::NextbotsController::instance(), nullptr);
    EXPECT_TRUE(game::NextbotsController::instance()->nextbots.empty());
}

// Picks up every item of `items` nearest-first. Returns the steps it took; fails the test
// (and returns -1) when an item has no way to it or is not reached in time.
int CollectAll(engine::World& world, e2e::Autopilot& pilot, game::ItemsController& items) {
    // Failures here use EXPECT and ADD_FAILURE with an explicit return, because a GoogleTest
    // ASSERT cannot be used in a function that returns a value.
    int steps = 0;
    while (true) {
        int next = -1;
        float best = e2e::kNoWay;
        for (int k = 0; k < items.itemCount(); ++k) {
            // Also drops items that were picked up in passing on the way to another one.
            if (!items.ItemPresent(k)) continue;
            // Costs are taken afresh for each pick, since the last walk moved the player.
            const float cost =
                pilot.Cost(items.items[static_cast<std::size_t>(k)].item->transform().position());
            // The first present item is taken whatever its cost. Without the next < 0 test, items
            // that all cost kNoWay would never be chosen, and the function would report success
            // with them still lying there. With costs kNoWay and then 12, the second replaces the
            // first.
            if (next < 0 || cost < best) {
                next = k;
                best = cost;
            }
        }
        // Nothing is left to pick up; a list that was empty from the start returns 0.
        if (next < 0) return steps;
        const Vector3 at = items.items[static_cast<std::size_t>(next)].item->transform().position();
        EXPECT_LT(best, e2e::kNoWay) << items.gameObject().name() << " item " << next << " at " << at.x
                                     << ", " << at.y << ", " << at.z << " has no way to it";
        // EXPECT does not leave the function, so this return keeps the pilot from being sent to a
        // place it cannot reach.
        if (best == e2e::kNoWay) return -1;
        pilot.GoTo(at);
        int spent = 0;
        // The game's own pick-up ends the walk, not a distance measured here; the cap is 3000
        // frames.
        while (items.ItemPresent(next) && spent < kStepsPerItem) {
            pilot.Steer();
            world.RunFrames(1);
            ++spent;
        }
        steps += spent;
        // The loop ends on pick-up or on the cap, and only an item still present means the time
        // ran out.
        if (items.ItemPresent(next)) {
            const Vector3 p = game::Player::instance()->transform().position();
            ADD_FAILURE() << items.gameObject().name() << " item " << next << " at " << at.x << ", " << at.y
                          << ", " << at.z << " not reached in a minute; the player is at " << p.x << ", "
                          << p.y << ", " << p.z << " after " << pilot.replans << " plans and " << pilot.jumps
                          << " jumps";
            return -1;
        }
    }
}

class CoinsWin : public ::testing::TestWithParam<const char*> {};

TEST_P(CoinsWin, CollectingEveryCoinWins) {
    e2e::Game g(Mode(GetParam(), 0));
    ASSERT_TRUE(g.ok);
    engine::World& world = g.world;
    GodMode(world);
    engine::GameObject* coinsObject = engine::ui::FindByPath(world, "Coins");
    ASSERT_NE(coinsObject, nullptr);
    EXPECT_TRUE(coinsObject->activeInHierarchy());
    auto* coins = coinsObject->GetComponent<game::CoinController>();
    ASSERT_NE(coins, nullptr);
    const int n = coins->itemCount();
    ASSERT_GE(n, 10);
    EXPECT_EQ(coins->coinsCountText->text, "Coins: 0/" + std::to_string(n));
    engine::GameObject* winPanel = engine::ui::FindByPath(world, "Canvas/Win panel");
    ASSERT_NE(winPanel, nullptr);
    // Checked before the walk, so that the panel showing afterwards is a change made by the win.
    EXPECT_FALSE(winPanel->activeInHierarchy());

    e2e::Autopilot pilot(world, *g.player);
    const int steps = CollectAll(world, pilot, *coins);
    ASSERT_GE(steps, 0);
    // CollectAll returns on the frame the last coin goes; one more frame passes before the win is
    // read.
    world.RunFrames(1);
    EXPECT_TRUE(coins->isWon());
    EXPECT_EQ(coins->coinsCountText->text, "Coins: " + std::to_string(n) + "/" + std::to_string(n));
    EXPECT_TRUE(winPanel->activeInHierarchy());
    EXPECT_TRUE(world.log().Contains("You win"));
    EXPECT_FALSE(game::Timer::instance()->isWork);
    EXPECT_FALSE(g.player->isDeath);
    EXPECT_FALSE(world.log().Contains("Error:"));
    // One step is 0.02 s, so 4500 steps print as 90 s.
    std::cout << GetParam() << ": " << n << " coins in " << steps * 0.02f << " s of game time\n";
}

class EscapeWin : public ::testing::TestWithParam<const char*> {};

TEST_P(EscapeWin, EveryKeyThenAnExitDoorWins) {
    e2e::Game g(Mode(GetParam(), 2));
    ASSERT_TRUE(g.ok);
    engine::World& world = g.world;
    GodMode(world);
    engine::GameObject* keysObject = world.Find("Escape mode/Keys");
    ASSERT_NE(keysObject, nullptr) << "the escape mode's keys are not on";
    auto* keys = keysObject->GetComponent<game::KeysController>();
    ASSERT_NE(keys, nullptr);
    // FindByPath finds the object even when it is off, which is what lets the flag be read.
    EXPECT_FALSE(engine::ui::FindByPath(world, "Coins")->activeInHierarchy()) << "mode 2 has no coins";
    const int n = keys->itemCount();
    ASSERT_GE(n, 1);
    ASSERT_FALSE(keys->door.empty());
    engine::GameObject* notice = engine::ui::FindByPath(world, "Canvas/Go exit text");
    ASSERT_NE(notice, nullptr);

    e2e::Autopilot pilot(world, *g.player);
    int steps = CollectAll(world, pilot, *keys);
    ASSERT_GE(steps, 0);
    world.RunFrames(1);
    EXPECT_EQ(keys->keysCountText->text, "Keys: " + std::to_string(n) + "/" + std::to_string(n));
    EXPECT_TRUE(keys->isExitOpen());
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_FALSE(keys->isWon()) << "the last key alone does not win";

    // The nearest door.
    Vector3 door{};
    // Unlike in CollectAll, only a cost strictly below kNoWay is accepted, so if no door can be
    // reached best stays at kNoWay and the ASSERT stops the test before door is used.
    float best = e2e::kNoWay;
    for (const auto& d : keys->door)
        if (float c = pilot.Cost(d->position()); c < best) {
            best = c;
            door = d->position();
        }
    ASSERT_LT(best, e2e::kNoWay) << "no way to an exit door";
    pilot.GoTo(door);
    int spent = 0;
    // Ends on the win itself, so the door has to register the player and not merely be near.
    while (!keys->isWon() && spent < kStepsPerItem) {
        pilot.Steer();
        world.RunFrames(1);
        ++spent;
    }
    steps += spent;
    ASSERT_TRUE(keys->isWon()) << "the exit door at " << door.x << ", " << door.z << " was not reached";
    EXPECT_TRUE(engine::ui::FindByPath(world, "Canvas/Win panel")->activeInHierarchy());
    EXPECT_TRUE(world.log().Contains("You win"));
    EXPECT_FALSE(game::Timer::instance()->isWork);
    EXPECT_FALSE(world.log().Contains("Error:"));
    std::cout << GetParam() << ": " << n << " keys and the exit in " << steps * 0.02f << " s of game time\n";
}

class Survival : public ::testing::TestWithParam<const char*> {};

TEST_P(Survival, RunningForHalfAMinuteNeverCostsStamina) {
    e2e::Game g(Mode(GetParam(), 1));
    ASSERT_TRUE(g.ok);
    engine::World& world = g.world;
    game::Player& player = *g.player;
    EXPECT_TRUE(player.infinityStamina);
    EXPECT_FALSE(engine::ui::FindByPath(world, "Coins")->activeInHierarchy())
        << "mode 1 has nothing to collect";
    EXPECT_FALSE(engine::ui::FindByPath(world, "Escape mode")->activeInHierarchy());
    EXPECT_FALSE(engine::ui::FindByPath(world, "Canvas/Items text")->activeInHierarchy())
        << "mode 1 hides the counters";
    EXPECT_TRUE(engine::ui::FindByPath(world, "Box links")->activeInHierarchy());

    // Round the map's respawn points, running.
    std::vector<Vector3> round;
    // Each object of this name adds its children, in the order the world lists them.
    for (engine::GameObject* go : world.AllGameObjects())
        if (go->name() == "Respawn points")
            for (engine::Transform* t : go->transform().children()) round.push_back(t->position());
    // The run starts towards index 1 and wraps round, so it needs a second point to go to.
    ASSERT_GE(round.size(), 2u);
    e2e::Autopilot pilot(world, player);
    std::size_t next = 1;
    pilot.GoTo(round[next]);
    const Vector3 start = player.transform().position();
    Vector3 last = start;
    float travelled = 0.0f;
    int runningSteps = 0;
    for (int step = 0; step < 50 * 30; ++step) {
        if (engine::Vector3::Distance(player.transform().position(), round[next]) < 1.5f) {
            // With four points the targets run 1, 2, 3, 0, 1 and so on.
            next = (next + 1) % round.size();
            pilot.GoTo(round[next]);
        }
        pilot.Steer();
        world.RunFrames(1);
        // Compared exactly and on each step, so that a brief dip which recovered before the end
        // would fail too.
        ASSERT_EQ(player.stamina, 1.0f) << "stamina fell at step " << step;
        runningSteps += player.isRuning ? 1 : 0;
        // Sums the movement of each step, because a round trip can end close to where it began.
        travelled += engine::Vector3::Distance(last, player.transform().position());
        last = player.transform().position();
    }
    // Out of 1500 steps at least 1451 must be running, which leaves 49 for getting started.
    EXPECT_GT(runningSteps, 50 * 29) << "the run button was not on";
    // The bar is 80% of thirty seconds at full run speed, leaving room for turns; a speed of 5
    // would make it 120 m.
    EXPECT_GT(travelled, 0.8f * game::Player::runSpeed * 30.0f) << "not running round the map";
    EXPECT_FALSE(world.log().Contains("You win"));
    EXPECT_FALSE(player.isDeath);
}

// The control for the survival run: in the coin mode the same running costs stamina.
TEST(Survival, InTheCoinModeTheSameRunCostsStamina) {
    e2e::Game g(Mode("Yard", 0));
    ASSERT_TRUE(g.ok);
    EXPECT_FALSE(g.player->infinityStamina);
    // To the farthest nextbot respawn point (the player's own lie close together).
    Vector3 far = g.player->transform().position();
    // far begins at the player's own position, at distance 0, so the first point away from it
    // replaces it.
    for (engine::Transform* t : game::NextbotsController::instance()->respawnPointsObject->children())
        if (Vector3::Distance(t->position(), g.player->transform().position()) >
            Vector3::Distance(far, g.player->transform().position()))
            far = t->position();
    e2e::Autopilot pilot(g.world, *g.player);
    pilot.GoTo(far);
    for (int step = 0; step < 50 * 5; ++step) {
        pilot.Steer();
        g.world.RunFrames(1);
    }
    // The player must still be running after the 250 steps, so the goal has to be too far to reach
    // in five seconds.
    EXPECT_TRUE(g.player->isRuning);
    EXPECT_LT(g.player->stamina, 0.9f);
}

const auto kMaps = ::testing::Values("Yard", "Building", "Maze");
// Makes the scene the last part of the test name, such as CollectingEveryCoinWins/Yard; GoogleTest
// allows only letters, digits and underscores there.
auto Name = [](const auto& info) { return std::string(info.param); };
INSTANTIATE_TEST_SUITE_P(ShippedMaps, CoinsWin, kMaps, Name);
INSTANTIATE_TEST_SUITE_P(ShippedMaps, EscapeWin, kMaps, Name);
INSTANTIATE_TEST_SUITE_P(ShippedMaps, Survival, kMaps, Name);

}  // namespace
