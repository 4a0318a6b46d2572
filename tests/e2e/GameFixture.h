#pragma once
// A whole game in one World, built the way the game binary builds it (display, input,
// audio, UI, scenes), with a map scene loaded: what the end-to-end checks play on. Nothing
// is mocked; the tests reach the scene through its objects' names.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "apps/nextbots/ScriptBindings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "game/common/Content.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/Player.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/Scenes.h"

namespace e2e {

struct GameOptions {
    std::string scene = "Yard";
    std::string nextbots;  // "ID:COUNT,..." as on the command line; empty: none
    std::uint32_t seed = 5;
    int gameMode = 0;
    int difficulty = 0;
    int width = 1280;
    int height = 720;
    // The headless display's record of what would be drawn: nothing here reads it, and it
    // costs more than the game itself under the sanitizers.
    bool recordFrames = false;
};

class Game {
public:
    explicit Game(const GameOptions& o) : world(Options(o)), scope(world) {
        world.log().SetEchoToStderr(false);
        engine::DisplayOptions d;
        d.width = o.width;
        d.height = o.height;
        game::StartGameServices(world, NB_CONTENT_DIR, d);
        world.Service<engine::Display>().recordHeadlessFrames = o.recordFrames;
        game::RegisterScenes(world);
        world.prefs().SetInt("GameMode", o.gameMode);
        world.prefs().SetInt("difficultyLevel", o.difficulty);
        if (!o.nextbots.empty()) {
            std::string error;
            ok = game::ParseNextbotsOption(world, o.nextbots, error);
            EXPECT_TRUE(ok) << error;
        }
        world.scenes().LoadScene(o.scene);
        world.RunFrames(2);  // the load applies at the end of the first frame; the scene starts
        player = game::Player::instance();
        EXPECT_NE(player, nullptr) << "no player in " << o.scene;
        ok = ok && player;
    }

    engine::World world;
    engine::WorldScope scope;
    game::Player* player = nullptr;
    bool ok = true;

private:
    static engine::WorldOptions Options(const GameOptions& o) {
        engine::WorldOptions w;
        w.seed = o.seed;
        w.headless = true;
        w.echoLogToStderr = false;
        return w;
    }
};

}  // namespace e2e
