#pragma once
// The rules of the running game as the player and the nextbots read them (the world rules'
// WorldSettingsManager implements it, on the object "Settings").
#include "engine/core/SceneSingleton.h"

namespace game {

// Registered by the world settings when they start; IGameRules::instance(world) is nullptr
// before.
class IGameRules : public engine::SceneSingleton<IGameRules> {
public:
    static constexpr const char* kSingletonObject = "";
    virtual ~IGameRules() = default;
    // The running game mode: 0 coins, 1 survival, 2 escape.
    virtual int RunningGameMode() const = 0;
};

// The running game mode of `world` once its world settings have started; 0 before and
// without them.
inline int RunningGameMode(engine::World& world) {
    const IGameRules* rules = IGameRules::instance(world);
    return rules ? rules->RunningGameMode() : 0;
}

}  // namespace game
