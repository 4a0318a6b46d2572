// The whole road of a custom nextbot: built in the menu from a generated PNG and WAV through
// the scripted picker, chosen twice, two of it chase the player on a map, and its record
// survives a restart of the game.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Billboard.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/nextbots/Nextbot.h"
#include "game/player/Player.h"
#include "game/scenes/Scenes.h"
#include "tests/game/custom/CustomFixture.h"
#include "tests/support/GameServices.h"

namespace nbtest {
namespace {

// Both paths name objects in the scene that Game builds, so renaming a screen object breaks each
// click that goes through it.
const std::string kMenu = "Canvas/NextbotsMenu";
// Ends in a slash so that a cell is reached by appending its object name. The cell of a custom
// nextbot carries the name typed in the builder, so kCells + "Zed" finds it.
const std::string kCells = kMenu + "/NextbotPanel/Scroll/Viewport/Content/";

// A game as the binary runs it, with a stand-in menu scene that holds the nextbot screens.
struct Game {
    // The services have to be up before the scene is loaded, and the scene registered before
    // LoadScene names it. The two frames at the end let the loaded menu settle before the first
    // click.
    explicit Game(const std::string& prefsPath) : world(Options(prefsPath)), scope(world) {
        nbtest::StartGameServices(world);
        world.scenes().RegisterScene("Nextbots Menu", [](engine::World& w) {
            engine::Canvas* canvas = engine::ui::CreateCanvas(w, "Canvas", 0, {1280.0f, 720.0f});
            game::BuildMenuNextbotPanel(w, canvas->gameObject());
        });
        world.scenes().LoadScene("Nextbots Menu");
        world.RunFrames(2);
    }
    static engine::WorldOptions Options(const std::string& prefsPath) {
        engine::WorldOptions o = QuietOptions();
        // The prefs path is the one thing the two runs share: the second Game gets the same file
        // and must find the record there.
        o.prefsPath = prefsPath;
        o.seed = 7;
        return o;
    }
    bool Click(const std::string& path) { return engine::ui::Click(world, path); }
    game::NextbotFileLoader& loader() {
        return *engine::ui::FindByPath(world, kMenu)->GetComponent<game::NextbotFileLoader>();
    }
    game::NextbotPanel& panel() {
        return *engine::ui::FindByPath(world, kMenu + "/NextbotPanel")->GetComponent<game::NextbotPanel>();
    }
    // Declared before scope because scope is built from it; on destruction the scope goes first,
    // while the world still exists.
    engine::World world;
    engine::WorldScope scope;
};

TEST(CustomNextbotRoad, BuiltChosenTwiceChasesAndSurvivesARestart) {
    TempDir dir;
    const std::string prefs = dir.File("prefs");
    const std::string png = WritePng(dir.File("zed.png"), 64, 64, 250, 30, 200);
    // Lives outside the inner block so that the first run's clip outlasts its world and can be
    // compared with the clip loaded after the restart.
    std::shared_ptr<engine::AudioClip> sound;
    {
        Game g(prefs);
        const std::string wav = WriteWav(g.world, dir.File("zed.wav"), 1.0f);
        auto& picker = *g.world.Service<engine::FilePicker>().scripted();
        ASSERT_TRUE(g.Click(kMenu + "/OpenNextbots"));
        ASSERT_TRUE(RunUntil(g.world, [&] { return g.panel().isInitialized; }));
        ASSERT_TRUE(g.Click(kCells + "Create"));
        // The answer is queued before the click that opens the picker, one answer for one pick.
        picker.Answer(png);
        ASSERT_TRUE(g.Click(kMenu + "/AddNextbotPanel/PickImage"));
        picker.Answer(wav);
        ASSERT_TRUE(g.Click(kMenu + "/AddNextbotPanel/PickSound"));
        g.world.RunFrames(2);
        ASSERT_TRUE(engine::ui::TypeText(g.world, kMenu + "/AddNextbotPanel/Name", "Zed"));
        ASSERT_TRUE(engine::ui::SelectOption(g.world, kMenu + "/AddNextbotPanel/Tier", 2));
        // The maximum is typed before the minimum. After the restart the pair is expected as
        // hurtRange {20, 30}, minimum first.
        ASSERT_TRUE(engine::ui::TypeText(g.world, kMenu + "/AddNextbotPanel/DamageMax", "30"));
        ASSERT_TRUE(engine::ui::TypeText(g.world, kMenu + "/AddNextbotPanel/DamageMin", "20"));
        // The field takes a whole number that ends up a thousand times smaller: 30 here is
        // expected as a shakeForce.x of 0.03 on the map.
        ASSERT_TRUE(engine::ui::TypeText(g.world, kMenu + "/AddNextbotPanel/Shake", "30"));
        ASSERT_TRUE(g.Click(kMenu + "/AddNextbotPanel/Create"));
        // Creation may still be running when the click returns, so the test waits for it before
        // leaving the builder.
        ASSERT_TRUE(RunUntil(g.world, [&] { return !g.loader().isCreating(); }));
        ASSERT_TRUE(g.Click(kMenu + "/AddNextbotPanel/Back"));

        ASSERT_TRUE(g.Click(kCells + "Zed"));
        // The click on the cell chose the nextbot with a count of 1, and Plus raises it to 2,
        // still within a single entry of the list.
        ASSERT_TRUE(g.Click(kCells + "Zed/Count/Plus"));
        const auto& chosen = game::NextbotsManager::nbsInGame(g.world);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0].count, 2);
        // A copy of the shared pointer, not a reference into the list, since it is used after the
        // menu scene has been replaced by the map.
        const auto custom = game::NextbotsManager::customNexbotAttributes(g.world).at(0);
        ASSERT_TRUE(custom->texture2d);
        ASSERT_TRUE(custom->audioClip);
        sound = custom->audioClip;

        // The map starts with two of it, chasing the player.
        g.world.scenes().LoadScene("Yard");
        g.world.RunFrames(2);
        game::Player* player = game::Player::instance();
        ASSERT_NE(player, nullptr);
        std::vector<game::Nextbot*> zeds;
        // Matching on the attribute pointer leaves out whatever other nextbots the map may hold.
        for (game::Nextbot* n : g.world.FindObjectsOfType<game::Nextbot>())
            if (n->nextbotAttribute == custom) zeds.push_back(n);
        ASSERT_EQ(zeds.size(), 2u);
        std::vector<float> before;
        for (game::Nextbot* n : zeds) {
            EXPECT_EQ(n->tierId, game::NextbotTier::Medium);
            EXPECT_TRUE(n->shake);
            EXPECT_FLOAT_EQ(n->shakeForce.x, 0.03f);
            // Picture and sound are compared as objects: the spawned nextbot uses the ones loaded
            // in the menu, not copies of its own.
            EXPECT_EQ(n->meshRenderers.at(0)->texture(), custom->texture2d);
            EXPECT_EQ(n->ad->clip, custom->audioClip);
            EXPECT_TRUE(n->ad->isPlaying());
            EXPECT_EQ(n->target.get(), &player->transform());
            // Filled in the order of zeds, so before[i] belongs to zeds[i] in the check after the
            // chase.
            before.push_back(
                engine::Vector3::Distance(n->transform().position(), player->transform().position()));
        }
        g.world.RunSeconds(4.0f);
        // Counts nextbots that gained more than one unit: one that began 20 away has to end nearer
        // than 19. The margin keeps shake or jitter from passing as a chase.
        int closer = 0;
        for (std::size_t i = 0; i < zeds.size(); ++i)
            closer += engine::Vector3::Distance(zeds[i]->transform().position(),
                                                player->transform().position()) < before[i] - 1.0f;
        EXPECT_EQ(closer, 2) << "both nextbots close in on the player";
        // Written while the first world is alive, so the second run reads a complete file from
        // disk.
        g.world.prefs().Save();
    }

    // A new run of the game finds the record and loads it again.
    Game g(prefs);
    ASSERT_TRUE(g.Click(kMenu + "/OpenNextbots"));
    // The records are loaded as part of the first opening, so the list is read after the panel
    // reports itself ready.
    ASSERT_TRUE(RunUntil(g.world, [&] { return g.panel().isInitialized; }));
    const auto& customs = game::NextbotsManager::customNexbotAttributes(g.world);
    ASSERT_EQ(customs.size(), 1u);
    EXPECT_EQ(customs[0]->name, "Zed");
    EXPECT_EQ(customs[0]->hurtRange, (game::Vector2Int{20, 30}));
    ASSERT_TRUE(customs[0]->texture2d);
    EXPECT_EQ(customs[0]->texture2d->width(), 64);
    ASSERT_TRUE(customs[0]->audioClip);
    // The new run decodes the file into a clip of its own, so the samples are compared and not the
    // pointers.
    EXPECT_EQ(customs[0]->audioClip->samples(), sound->samples());
    EXPECT_NE(engine::ui::FindByPath(g.world, kCells + "Zed"), nullptr);
}

}  // namespace
}  // namespace nbtest
