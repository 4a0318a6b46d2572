#include "game/world/AudioDontDestroyOnload.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/world/AudioObject.h"

namespace game {

AudioDontDestroyOnload* AudioDontDestroyOnload::instance() {
    engine::World* w = engine::World::Current();
    return w ? w->Singleton<AudioDontDestroyOnload>() : nullptr;
}

void AudioDontDestroyOnload::Start() {
    world().SetSingleton(this);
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
    world().DontDestroyOnLoad(copy);
}

}  // namespace game
