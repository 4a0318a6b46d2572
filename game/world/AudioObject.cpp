/*
 * Waits out the clip in a coroutine, then destroys the object that holds the source.
 */
#include "game/world/AudioObject.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void AudioObject::Start() {
    StartCoroutine(DestroyAudio());
}

engine::Routine AudioObject::DestroyAudio() {
    engine::AudioSource* source = audioAd.get();
    const float length = source && source->clip ? source->clip->length() : 0.0f;
    // A 0.3-second clip still waits 1 second. The source is looked up again afterwards, as it may
    // be gone by then.
    co_await engine::WaitForSeconds{std::max(kMinLifetime, length)};
    // Without a source the sound object is this component's own.
    engine::AudioSource* now = audioAd.get();
    world().Destroy(now ? &now->gameObject() : &gameObject());
}

}  // namespace game
