/*
 * Gathers the noise values queued between physics steps and turns the strongest into the overlay's
 * opacity in FixedUpdate, which then empties the queue. The same step advances the animated
 * picture once its timer has run out. Start registers the object under both its own type and its
 * interface, so a look-up by either can find it.
 */
#include "game/nextbots/ScreenNoise.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

void ScreenNoise::AddNoise(float noise) {
    if (ScreenNoise* overlay = instance()) overlay->QueueNoise(noise);
}

void ScreenNoise::QueueNoise(float noise) {
    noiseAlpha.push_back(noise);
}

void ScreenNoise::Awake() {
    // Room for one value per nextbot without allocating in the step.
    noiseAlpha.reserve(256);
}

void ScreenNoise::Start() {
    engine::SceneSingleton<ScreenNoise>::RegisterSingleton(world(), this);
    engine::SceneSingleton<IScreenNoise>::RegisterSingleton(world(), this);
}

float ScreenNoise::Strongest(const std::vector<float>& values) {
    float strongest = 0.0f;
    for (float v : values)
        if (v > strongest) strongest = v;  // NaN and values at or below 0 never win
    return strongest;
}

void ScreenNoise::FixedUpdate() {
    // With nothing queued, colour, frame and timer all stay as they are: the last opacity remains
    // until another value arrives.
    if (noiseAlpha.empty()) return;
    const float strongest = Strongest(noiseAlpha);

    _animSpeed += world().time().fixedDeltaTime;
    if (_animSpeed > animSpeed) {
        _animSpeed = 0.0f;
        if (!gif.empty()) {
            gifIdx = (gifIdx + 1) % static_cast<int>(gif.size());
            if (gifIdx < 0) gifIdx = 0;
            if (engine::RawImage* img = image.get()) img->texture = gif[static_cast<std::size_t>(gifIdx)];
        }
    }

    if (engine::RawImage* img = image.get())
        img->color = engine::Color(1.0f, 1.0f, 1.0f, engine::Mathf::Clamp01(kMaxAlpha * strongest));
    noiseAlpha.clear();
}

}  // namespace game
