// The in-game menu, the interface switch, restarts and the settings screen on a real map
// scene, built as the game binary builds it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTester.h"
#include "game/frontend/CanvasController.h"
#include "game/frontend/GameMenu.h"
#include "game/frontend/PlayerSceneManager.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/world/AudioObject.h"
#include "game/world/Timer.h"
#include "game/world/WorldSettingsManager.h"
#include "tests/e2e/GameFixture.h"

namespace {

// Drives the menu of a running map by clicking objects through their paths and by injecting a key,
// then reads the effects from the game's singletons, the stored preferences and the active scene.
// Each test builds its own MapGame and checks ok before it touches anything else. A restart or
// return only asks for a scene, so frames have to run before the scene name or a load counter is
// read. Objects are looked up again after a restart, because the map is built anew.
const std::string kPanel = "Menu Canvas/Settings Panel";

// Starts the game with nextbots and lets five frames pass before the test body runs. The helpers
// look their objects up on each call and keep no pointers, so they still work after the scene has
// been rebuilt.
struct MapGame : e2e::Game {
    MapGame() : e2e::Game(Options()) { world.RunFrames(5); }
    static e2e::GameOptions Options() {
        e2e::GameOptions o;
        // The pause checks need at least one nextbot: with an empty list both NextbotsPaused and
        // NextbotsRunning return false.
        o.nextbots = "1:2";
        return o;
    }
    bool Click(const std::string& path) { return engine::ui::Click(world, path); }
    engine::GameObject* Panel() { return engine::ui::FindByPath(world, kPanel); }
    engine::GameObject* Joystick() { return engine::ui::FindByPath(world, "Canvas/JoystickField"); }
    // Counts the audio objects now in the world, whatever made them. A click sound therefore shows
    // only as a difference, one more than a count taken just before the click.
    std::size_t Clicks() { return world.FindObjectsOfType<game::AudioObject>().size(); }
    // A nextbot counts as paused only when its flag is set and its navigation agent exists and is
    // disabled, so a flag without a stopped agent fails. Starting from the non-empty check keeps
    // an empty list from passing.
    bool NextbotsPaused() {
        auto* controller = game::NextbotsController::instance();
        bool all = !controller->nextbots.empty();
        for (auto& nb : controller->nextbots) all = all && nb->pause && nb->nma && !nb->nma->enabled();
        return all;
    }
    // Not the opposite of NextbotsPaused: with one nextbot paused and another moving, both return
    // false, so a half-done pause or resume is caught by either check.
    bool NextbotsRunning() {
        auto* controller = game::NextbotsController::instance();
        bool all = !controller->nextbots.empty();
        for (auto& nb : controller->nextbots) all = all && !nb->pause && nb->nma && nb->nma->enabled();
        return all;
    }
    std::string Scene() { return world.scenes().activeScene().name(); }
};

TEST(InGameMenu, OfflineOpeningPausesTheGameAndClosingResumesIt) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    ASSERT_TRUE(g.NextbotsRunning());
    game::Timer* timer = game::Timer::instance();
    ASSERT_NE(timer, nullptr);
    const std::size_t clicks = g.Clicks();
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    EXPECT_TRUE(g.Panel()->activeSelf());
    EXPECT_FALSE(g.Joystick()->activeSelf());
    EXPECT_TRUE(g.player->isFreezing);
    EXPECT_TRUE(g.NextbotsPaused());
    EXPECT_EQ(g.Clicks(), clicks + 1);
    // The timer is compared by its displayed text, which must be the same after a full second of
    // game time.
    const std::string stopped = timer->Format();
    g.world.RunSeconds(1.0f);
    EXPECT_EQ(timer->Format(), stopped);

    // Counted afresh, since audio objects may have come or gone during the second that just ran.
    const std::size_t beforeClose = g.Clicks();
    ASSERT_TRUE(g.Click(kPanel + "/Close"));
    EXPECT_FALSE(g.Panel()->activeSelf());
    EXPECT_TRUE(g.Joystick()->activeSelf());
    EXPECT_FALSE(g.player->isFreezing);
    EXPECT_TRUE(g.NextbotsRunning());
    EXPECT_EQ(g.Clicks(), beforeClose + 1);
    g.world.RunSeconds(0.5f);
    EXPECT_NE(timer->Format(), stopped);
}

TEST(InGameMenu, OnlineOpeningStopsOnlyTheTimerAndTheJoystick) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    // Set before the click, because the menu has to know that the game is online when it opens.
    game::NextbotsRoomMenu::instance()->isMultiplayer = true;
    // A known starting value, so that the later check shows that opening the menu did not freeze
    // the player.
    g.player->isFreezing = false;
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    EXPECT_FALSE(g.Joystick()->activeSelf());
    EXPECT_FALSE(game::Timer::instance()->enabled());
    EXPECT_FALSE(g.player->isFreezing);
    EXPECT_TRUE(g.NextbotsRunning());
    g.player->isFreezing = true;  // whatever froze it, closing the menu lets go
    // The settings button is a toggle: this second click closes the menu, just as the panel's
    // Close button does.
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    EXPECT_TRUE(game::Timer::instance()->enabled());
    EXPECT_FALSE(g.player->isFreezing);
}

TEST(InGameMenu, TheEscapeKeyOpensAndClosesTheMenu) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    auto& input = g.world.Service<engine::Input>();
    // The first pass expects the key to open the menu and the second expects the same key to close
    // it.
    for (bool open : {true, false}) {
        input.InjectKey(engine::Key::Escape, true);
        g.world.RunFrames(2);  // a release injected in the next gap would keep the press for a frame
        input.InjectKey(engine::Key::Escape, false);
        g.world.RunFrames(1);
        EXPECT_EQ(g.Panel()->activeSelf(), open);
        // The panel on screen and the menu's own flag must agree after each press.
        EXPECT_EQ(game::GameMenu::instance()->settings, open);
    }
}

// The button only records a choice, and its label changes at once. The canvas follows when the
// menu closes, is shown again whenever the menu opens, and hides on the next close for as long as
// the choice stands.
TEST(InGameMenu, HiddenInterfaceGoesWhenTheMenuClosesAndComesBackWhileItIsOpen) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    auto* canvas = g.world.Find("Canvas")->GetComponent<engine::Canvas>();
    auto* controller = game::CanvasController::instance();
    ASSERT_NE(controller, nullptr);
    const std::string hide = kPanel + "/Hide UI";
    // A missing label reads as "?", which fails the comparison instead of dereferencing an empty
    // optional.
    auto Label = [&] { return engine::ui::GetText(g.world, hide).value_or("?"); };
    EXPECT_EQ(Label(), "Hide UI");

    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(hide));
    EXPECT_EQ(Label(), "Show UI");
    EXPECT_TRUE(canvas->IsVisible());  // nothing changes while the menu is open
    ASSERT_TRUE(g.Click(kPanel + "/Close"));
    EXPECT_FALSE(canvas->IsVisible());
    // The UI layer's bit must be gone from the camera's mask as well; the other bits are not
    // looked at here.
    EXPECT_EQ(controller->cam->cullingMask & engine::Layers::Mask(engine::Layers::UI), 0);
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    EXPECT_TRUE(canvas->IsVisible());
    // Closes the menu without touching the hide button, to show that the choice outlives one
    // opening.
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    EXPECT_FALSE(canvas->IsVisible());
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(hide));
    EXPECT_EQ(Label(), "Hide UI");
    ASSERT_TRUE(g.Click(kPanel + "/Close"));
    EXPECT_TRUE(canvas->IsVisible());
    // The whole mask is compared this time, so showing the interface must bring back each layer
    // and not just the UI bit.
    EXPECT_EQ(controller->cam->cullingMask, controller->cameraCanvasEnabled);
}

TEST(InGameMenu, RestartAsksForTheLoadingSceneWithTheRunningMapStored) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    g.world.prefs().SetString("SCENE", "Maze");  // stale: the game was started on the Yard directly
    int loadingBuilt = 0;
    // This builder only counts and creates no loader, so the game stays in the loading scene,
    // where the stored map name can be checked.
    g.world.scenes().RegisterScene("Loading Scene", [&](engine::World&) { ++loadingBuilt; });
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(kPanel + "/Restart"));
    g.world.RunFrames(1);
    EXPECT_EQ(loadingBuilt, 1);
    EXPECT_EQ(g.Scene(), "Loading Scene");
    EXPECT_EQ(g.world.prefs().GetString("SCENE"), "Yard");
}

TEST(InGameMenu, RestartReloadsTheMapThroughTheLoadingSceneWithTheTimerAtZero) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    g.world.RunSeconds(2.0f);
    // Makes the zero at the end meaningful: the timer must have moved before the restart.
    ASSERT_GE(game::Timer::instance()->timeSec, 2);
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(kPanel + "/Restart"));
    g.world.RunFrames(2);
    EXPECT_EQ(g.Scene(), "Loading Scene");
    // Long enough for the loading scene's 0.2 s delay and the switch to the map after it.
    g.world.RunSeconds(0.5f);
    EXPECT_EQ(g.Scene(), "Yard");
    // Fetched again, because the earlier timer belonged to the map before the restart.
    game::Timer* timer = game::Timer::instance();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->timeSec, 0);
    EXPECT_FALSE(game::GameMenu::instance()->settings);
    EXPECT_FALSE(game::Player::instance()->isFreezing);
}

TEST(InGameMenu, ReturnGoesToTheMenuSceneWhenThereIsOne) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    g.world.scenes().RegisterScene("Menu", [](engine::World&) {});
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(kPanel + "/Main Menu"));
    g.world.RunFrames(1);
    EXPECT_EQ(g.Scene(), "Menu");
}

TEST(InGameMenu, OnlyMembersObeyTheOwnersRestart) {
    for (bool owner : {true, false}) {
        MapGame g;
        ASSERT_TRUE(g.ok);
        int loads = 0;
        g.world.scenes().RegisterScene("Loading Scene", [&](engine::World&) { ++loads; });
        game::NextbotsRoomMenu::instance()->isOwner = owner;
        // Calls the handler directly, as if the owner's message had arrived. The owner must ignore
        // it, giving 0 loads, while a member loads once.
        game::PlayerSceneManager::instance()->SyncRestartSceneNotOwner();
        g.world.RunFrames(1);
        EXPECT_EQ(loads, owner ? 0 : 1) << owner;
    }
}

TEST(InGameMenu, TheSettingsScreenChangesTheRunningMapAndComesBackAfterARestart) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    const std::string screen = kPanel + "/Content/Settings Screen";
    // Asks the manager on every call, since the restart below replaces both the manager and its
    // sky object.
    auto Sky = [&] { return game::WorldSettingsManager::instance()->skyObject.get(); };
    ASSERT_NE(Sky(), nullptr);
    ASSERT_TRUE(Sky()->activeSelf());
    ASSERT_TRUE(g.Click("Menu Canvas/Settings Button"));
    ASSERT_TRUE(g.Click(screen + "/SKY"));
    ASSERT_TRUE(g.Click(screen + "/QUALITY/Low"));
    EXPECT_FALSE(Sky()->activeSelf());
    EXPECT_EQ(g.world.prefs().GetInt("SKY_SETTINGS"), 0);
    // The stored choice and the engine's level are different numbers: Low is stored as 2 and sets
    // quality level 1.
    EXPECT_EQ(g.world.prefs().GetInt("QUALITY_SETTINGS"), 2);
    auto& quality = g.world.Service<engine::QualitySettings>();
    EXPECT_EQ(quality.GetQualityLevel(), 1);

    // Moves the level away from the chosen one, so that the 1 expected after the restart can only
    // come from the stored setting.
    quality.SetQualityLevel(3);
    ASSERT_TRUE(g.Click(kPanel + "/Restart"));
    g.world.RunSeconds(0.5f);  // through the loading scene
    ASSERT_NE(game::WorldSettingsManager::instance(), nullptr);
    ASSERT_NE(Sky(), nullptr);
    EXPECT_FALSE(Sky()->activeSelf());  // put back when the new map starts, panel closed
    EXPECT_EQ(quality.GetQualityLevel(), 1);
    EXPECT_FALSE(engine::ui::FindByPath(g.world, kPanel)->activeSelf());
}

}  // namespace
