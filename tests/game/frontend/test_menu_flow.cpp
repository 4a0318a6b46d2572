// The menu as a player meets it, in the game's own scenes: choosing the second map, game mode 2
// and difficulty 3 plays that map with fog, and the next start of the game highlights the same
// choices again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTester.h"
#include "game/common/Content.h"
#include "game/frontend/TextChoosePanel.h"
#include "game/scenes/Scenes.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Starts the game at its first scene, with a preferences file and a content folder chosen by the
// test, and plays it by clicking objects through their paths. The content root, the display and
// the scenes are set up before the first scene loads. The world is current for the whole life of a
// Game, so two of them should follow one another and not overlap. Using the same preferences file
// twice stands for closing the game and starting it again.
struct Game {
    World world;
    WorldScope scope{world};
    explicit Game(const std::string& prefsPath, const std::string& content = NB_CONTENT_DIR)
        : world(Options(prefsPath)) {
        game::SetContentRoot(world, content);
        world.Service<Display>().Open({});
        world.Service<UiSystem>();
        game::RegisterScenes(world);
        world.scenes().LoadScene(game::FirstSceneName());
        world.RunFrames(2);
    }
    static WorldOptions Options(const std::string& path) {
        WorldOptions o = nbtest::QuietOptions();
        o.prefsPath = path;
        return o;
    }
    // A failed click ends only this helper, not the test that called it. The frames that follow
    // let the game act on the click; panels that take longer to move on are given 60.
    void Click(const std::string& path, int frames = 2) {
        ASSERT_TRUE(ui::Click(world, path)) << path;
        world.RunFrames(frames);
    }
    // Finds inactive objects as well, which the checks on hidden panels need, and returns null
    // when no object has the path.
    GameObject* At(const std::string& path) {
        for (GameObject* g : world.AllGameObjects())
            if (g->Path() == path) return g;
        return nullptr;
    }
};

TEST(MenuFlow, TheChoicesPlayTheirMapAndComeBackHighlightedNextTime) {
    const std::string prefs = ::testing::TempDir() + "/menu_flow_prefs";
    // A file left by an earlier run would make this a later start, without the disclaimer that is
    // confirmed below.
    std::filesystem::remove(prefs);
    {
        Game g(prefs);
        g.Click("Canvas/DisclaimerPanel/Window/ConfirmButton");
        g.Click("Canvas/Main/MapButton");
        g.Click("Canvas/MapsPanel/Window/Body/Maps/Viewport/Content/Building");
        g.Click("Canvas/MapsPanel/Window/BackButton");
        g.Click("Canvas/Main/PlayButton");
        g.Click("Canvas/ModePanel/Window/Body/EscapeSlot/Escape", 60);
        g.Click("Canvas/DifficultyPanel/Window/Body/ExtremeSlot/Extreme", 60);
        ASSERT_TRUE(g.At("Canvas/TipsPanel")->activeInHierarchy());  // first game in this mode
        g.Click("Canvas/TipsPanel/Window/PlayButton");
        // The map is prepared outside the frame loop, so each frame also gives it a millisecond of
        // real time. The limit of 3000 frames keeps a stuck load from hanging the test.
        for (int i = 0; i < 3000 && g.world.scenes().activeScene().name() != "Building"; ++i) {
            g.world.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(g.world.scenes().activeScene().name(), "Building");
        g.world.RunFrames(2);
        EXPECT_TRUE(g.world.Service<RenderSettings>().fog);
        EXPECT_EQ(g.world.prefs().GetInt("GameMode"), 2);
        EXPECT_EQ(g.world.prefs().GetInt("difficultyLevel"), 3);
        // Written out before the block ends, so that the second Game finds the choices in the
        // file.
        ASSERT_TRUE(g.world.prefs().Save());
    }
    Game g(prefs);
    // The disclaimer was confirmed in the first game and must not come up again.
    EXPECT_FALSE(g.At("Canvas/DisclaimerPanel")->activeSelf());
    g.Click("Canvas/Main/MapButton");
    // The chosen map's picture is red and one that was not chosen is black, both at 0.8 opacity.
    const Color red{1, 0, 0, 0.8f}, black{0, 0, 0, 0.8f};
    EXPECT_EQ(
        g.At("Canvas/MapsPanel/Window/Body/Maps/Viewport/Content/Building")->GetComponent<Image>()->color,
        red);
    EXPECT_EQ(g.At("Canvas/MapsPanel/Window/Body/Maps/Viewport/Content/Yard")->GetComponent<Image>()->color,
              black);
    g.Click("Canvas/MapsPanel/Window/BackButton");
    g.Click("Canvas/Main/PlayButton");
    // The expected colours come from the panel itself: secondColor marks the chosen entry and
    // firstColor the others.
    auto* mode = g.At("Canvas/ModePanel")->GetComponent<game::TextChoosePanel>();
    EXPECT_EQ(g.At("Canvas/ModePanel/Window/Body/EscapeSlot/Escape")->GetComponent<Text>()->color,
              mode->secondColor);
    EXPECT_EQ(g.At("Canvas/ModePanel/Window/Body/CoinsSlot/Coins")->GetComponent<Text>()->color,
              mode->firstColor);
    g.Click("Canvas/ModePanel/Window/Body/EscapeSlot/Escape", 60);  // on to the difficulty
    EXPECT_EQ(g.At("Canvas/DifficultyPanel/Window/Body/ExtremeSlot/Extreme")->GetComponent<Text>()->color,
              mode->secondColor);
}

TEST(MenuFlow, AMapThatFailsToLoadReturnsToTheMenuWithTheReason) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(::testing::TempDir()) / "menu_flow_broken";
    fs::remove_all(content);
    fs::create_directories(content);
    // Copies only some of the content folders, so that the menu can still be built; the maps
    // folder is made by hand with a single broken file.
    for (const char* folder : {"texts", "prefs", "menu", "mappictures"})
        fs::copy(fs::path(NB_CONTENT_DIR) / folder, content / folder, fs::copy_options::recursive);
    fs::create_directories(content / "maps");
    // Opens like JSON but cannot be parsed, so the map file is found and the load fails while
    // reading it.
    std::ofstream(content / "maps" / "Yard.gltf") << "{ not a map";
    const std::string prefs = ::testing::TempDir() + "/menu_flow_broken_prefs";
    fs::remove(prefs);
    Game g(prefs, content.string());
    g.world.prefs().SetString("SCENE", "Yard");
    g.world.scenes().LoadScene("Loading Scene");
    g.world.RunFrames(1);
    ASSERT_EQ(g.world.scenes().activeScene().name(), "Loading Scene");
    // The loading scene must give up by itself and return to the menu within 100 frames.
    for (int i = 0; i < 100 && g.world.scenes().activeScene().name() != "Menu"; ++i) g.world.RunFrames(1);
    ASSERT_EQ(g.world.scenes().activeScene().name(), "Menu");
    g.world.RunFrames(2);
    GameObject* box = g.At("Canvas/LoadError");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeSelf());
    const std::string shown = g.At("Canvas/LoadError/Text")->GetComponent<Text>()->text;
    // Only the opening words and the map's name are fixed; the reason that follows comes from the
    // loader and may vary.
    EXPECT_NE(shown.find("The map could not be loaded: Yard: "), std::string::npos) << shown;
    // Shown once: the next visit of the menu is clean again.
    g.world.scenes().LoadScene("Menu");
    g.world.RunFrames(2);
    EXPECT_FALSE(g.At("Canvas/LoadError")->activeSelf());
}

}  // namespace
