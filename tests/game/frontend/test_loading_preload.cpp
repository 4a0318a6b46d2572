// The loading screen's wait before it asks for the map decodes what the map will need: the
// player's sounds and the chosen nextbots' media, and no other nextbot's.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "game/common/Content.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/PlayerSoundsContent.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "tests/support/TestWorld.h"

namespace {

bool Pending(const game::NextbotContent& c, const game::NextbotAttribute* a) {
    return std::any_of(c.pending.begin(), c.pending.end(),
                       [a](const game::NextbotContent::PendingMedia& p) { return p.attribute == a; });
}

TEST(LoadingPreload, TheWaitDecodesThePlayersSoundsAndOnlyTheChosenNextbots) {
    engine::World world(nbtest::QuietOptions());
    engine::WorldScope scope(world);
    game::SetContentRoot(world, NB_CONTENT_DIR);
    game::RegisterScenes(world);
    std::string error;
    ASSERT_TRUE(game::ParseNextbotsOption(world, "2:3", error)) << error;
    world.prefs().SetString("SCENE", "Maze");
    world.scenes().LoadScene(game::LoadingSceneName);
    world.RunFrames(4);  // the map is asked for after 0.2 s, ten frames
    ASSERT_EQ(world.scenes().activeScene().name(), game::LoadingSceneName);

    EXPECT_TRUE(world.Statics<game::PlayerSoundTables>().loaded);
    game::NextbotContent& content = game::LoadNextbotRecords(world, NB_CONTENT_DIR);
    ASSERT_GT(content.builtIn.size(), 3u);
    EXPECT_FALSE(Pending(content, content.builtIn[2].get()));
    EXPECT_TRUE(content.builtIn[2]->texture != nullptr);
    for (std::size_t id : {0u, 1u, 3u}) EXPECT_TRUE(Pending(content, content.builtIn[id].get())) << id;

    world.RunFrames(12);  // the map comes, with what was decoded
    EXPECT_EQ(world.scenes().activeScene().name(), "Maze");
    EXPECT_TRUE(Pending(content, content.builtIn[3].get()));
}

}  // namespace
