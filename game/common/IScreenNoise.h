#pragma once
// The full-screen noise overlay of a map scene (the nextbots' ScreenNoise implements it). The
// player queues its noise on it and clears it after a teleport or a respawn.
#include "engine/core/SceneSingleton.h"

namespace game {

class IScreenNoise : public engine::SceneSingleton<IScreenNoise> {
public:
    static constexpr const char* kSingletonObject = "Noise";
    virtual ~IScreenNoise() = default;
    // Queues a noise value (0..1) for the overlay's next step; 0 clears it.
    virtual void QueueNoise(float noise) = 0;
};

// Queues `noise` on the overlay of `world`: the cached one, else the one on the object
// "Noise"; dropped without one.
inline void AddScreenNoise(engine::World& world, float noise) {
    if (IScreenNoise* overlay = IScreenNoise::instance(world)) overlay->QueueNoise(noise);
}

}  // namespace game
