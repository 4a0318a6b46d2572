#pragma once
// Removes a one-shot sound object once its clip has played, never sooner than one second
// of game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioObject : public engine::Component {
public:
    NB_TYPENAME(AudioObject)

    static constexpr float kMinLifetime = 1.0f;

    engine::Ref<engine::AudioSource> audioAd;  // its clip times the removal; its object goes

    void Start() override;
    engine::Routine DestroyAudio();
};

}  // namespace game
