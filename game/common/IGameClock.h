#pragma once
// The running clock of a map scene as the player and the nextbots drive it (the world rules'
// Timer implements it): the player stops it at death, resets and restarts it at respawn.
#include "engine/core/SceneSingleton.h"

namespace game {

// Registered by the clock when it starts; IGameClock::instance(world) is nullptr before.
class IGameClock : public engine::SceneSingleton<IGameClock> {
public:
    static constexpr const char* kSingletonObject = "";
    virtual ~IGameClock() = default;
    // Whether the clock counts (it stops at death).
    virtual void SetRunning(bool running) = 0;
    // Zeroes the clock; with `remote` set in a room every member resets too.
    virtual void ResetTimer(bool remote) = 0;
};

}  // namespace game
