/*
 * Start registers the component as the scene's singleton; each PlayAudio then builds a sound
 * object and hands its source to an AudioObject for timed removal.
 */
#include "game/world/AudioDontDestroyOnload.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/world/AudioObject.h"

namespace game {

void AudioDontDestroyOnload::Start() {
    RegisterSingleton(world(), this);
}

void AudioDontDestroyOnload::PlayAudio() {
    if (!audioPrefab) return;
    engine::GameObject* copy = world().Instantiate(audioPrefab);
    if (!copy) return;
    auto* source = copy->GetComponent<engine::AudioSource>();
    copy->AddComponent<AudioObject>()->audioAd = source;
    if (source) {
        if (source->clip) copy->SetName(source->clip->name());
        source->Play();
    }
    // Without a source the copy is still removed, after AudioObject's minimum lifetime.
    world().DontDestroyOnLoad(copy);
}

}  // namespace game
