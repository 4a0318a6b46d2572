#pragma once
// The click sound that outlives its scene: each PlayAudio makes a fresh copy of the sound
// object, plays it, keeps it across scene loads and lets it remove itself (AudioObject) once
// its clip has played. The in-game menu plays it through instance() on opening and closing.
#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/World.h"

namespace game {

class AudioDontDestroyOnload : public engine::Component,
                               public engine::SceneSingleton<AudioDontDestroyOnload> {
public:
    NB_TYPENAME(AudioDontDestroyOnload)
    NB_METHODS(AudioDontDestroyOnload, engine::Component, {"PlayAudio", &AudioDontDestroyOnload::PlayAudio})

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the one
    // that registered itself when it started; nullptr before.
    static constexpr const char* kSingletonObject = "";

    engine::Prefab audioPrefab;  // carries an AudioSource with its clip

    void Start() override;
    // Plays one click; quick calls overlap, each on its own copy.
    void PlayAudio();
};

}  // namespace game
