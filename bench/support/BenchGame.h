#pragma once
// A whole game in one World, built the way the game binary builds it (display, input, audio,
// UI, scenes), on a shipped map: what the game-level benchmarks play. Headless unless asked
// for a window (then DISPLAY must name an X server: run under xvfb-run, or call
// EnsureDisplay first).
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/nextbots/ScriptBindings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/VirtualDisplay.h"
#include "game/common/Content.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/Scenes.h"

namespace nbbench {

inline const std::vector<std::string>& ShippedMaps() {
    static const std::vector<std::string> maps{"Yard", "Building", "Maze"};
    return maps;
}

// Two kinds, as a game usually has, sharing `count` nextbots.
inline std::string NextbotsList(int count) {
    const int first = (count + 1) / 2, second = count - first;
    std::string list = "0:" + std::to_string(first);
    if (second > 0) list += ",1:" + std::to_string(second);
    return list;
}

// A display for windowed runs: the one DISPLAY names, else a virtual one started here (it
// stays up while `xvfb` lives). False with a reason when neither is there.
inline bool EnsureDisplay(engine::VirtualDisplay& xvfb, std::string& error, int width = 1280,
                          int height = 720) {
    if (std::getenv("DISPLAY")) return true;
    if (xvfb.running() || xvfb.Start(width, height)) return true;
    error = xvfb.error();
    return false;
}

struct BenchGame {
    engine::World world;
    engine::WorldScope scope;

    explicit BenchGame(bool window = false, int width = 1280, int height = 720)
        : world(Options(window)), scope(world) {
        world.log().SetEchoToStderr(false);
        engine::DisplayOptions d;
        d.width = width;
        d.height = height;
        d.vsync = false;
        game::StartGameServices(world, NB_CONTENT_DIR, d);
        // As the game binary runs headless: no record of what a frame would draw.
        world.Service<engine::Display>().recordHeadlessFrames = false;
        game::RegisterScenes(world);
    }

    // Asks for the map's scene with `nextbots` of them; false when the list is refused.
    bool Load(const std::string& map, int nextbots) {
        std::string error;
        if (nextbots > 0 && !game::ParseNextbotsOption(world, NextbotsList(nextbots), error)) return false;
        world.scenes().LoadScene(map);
        return true;
    }

    // True when frames go to a real GL window.
    bool windowed() { return world.Service<engine::Display>().IsReal(); }

private:
    static engine::WorldOptions Options(bool window) {
        engine::WorldOptions w;
        w.seed = 5;
        w.headless = !window;
        w.echoLogToStderr = false;
        return w;
    }
};

}  // namespace nbbench
