#pragma once
// The player's links to pieces built in other folders that a scene may lack: the world
// settings' game mode and the local networked avatar's voice sender. Those pieces fill these
// per-World hooks when they start; while a hook is empty the call does nothing (game mode 0,
// no voice switching), as offline play and the tests expect.
#include <functional>

#include "engine/core/World.h"

namespace game {

struct PlayerSeams {
    // The running game mode (0 coins, 1 survival, 2 escape).
    std::function<int()> gameMode;
    // Switches the local avatar's voice sender on or off; empty without a local avatar.
    std::function<void(bool on)> localVoice;

    static PlayerSeams& Of(engine::World& world) { return world.Statics<PlayerSeams>(); }
    static int GameMode(engine::World& world) {
        auto& s = Of(world);
        return s.gameMode ? s.gameMode() : 0;
    }
};

}  // namespace game
