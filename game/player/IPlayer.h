#pragma once
// What a nextbot or a remote player can do to a player: push it, hurt it, raise its screen
// noise, shake its camera, ask whether it is dead, and reach its scene object. The local
// body (Player) and the networked avatar of a room member implement it.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual void Kick(engine::Vector3 force) = 0;
    // `hurt` health points, then `hurtTime` physics steps during which further hurts are ignored.
    virtual void Hurt(int hurt, int hurtTime) = 0;
    virtual void AddNoise(float noise) = 0;
    virtual void Shake(engine::Vector3 force) = 0;
    virtual bool IsDeath() = 0;
    virtual engine::GameObject* GO() = 0;
};

}  // namespace game
