#pragma once
// The full-screen noise overlay of a map scene ("Noise"): animated static whose opacity
// follows the strongest noise value queued since the last physics step (full noise shows at
// 30 % opacity). Anything queues values with the static AddNoise; queueing 0 clears it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "game/common/IScreenNoise.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace game {

class ScreenNoise : public engine::Component,
                    public engine::SceneSingleton<ScreenNoise>,
                    public IScreenNoise {
public:
    NB_TYPENAME(ScreenNoise)

    std::vector<std::shared_ptr<engine::Texture>> gif;  // frames of the static
    int gifIdx = 0;
    engine::Ref<engine::RawImage> image;  // the full-screen overlay
    std::vector<float> noiseAlpha;        // values queued since the last step
    float animSpeed = 1.0f / 60.0f;
    float _animSpeed = 0.0f;

    static constexpr float kMaxAlpha = 0.3f;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Noise".
    static constexpr const char* kSingletonObject = "Noise";
    using engine::SceneSingleton<ScreenNoise>::instance;
    // Queues a noise value (0..1) on the scene's overlay; dropped without one.
    static void AddNoise(float noise);
    void QueueNoise(float noise) override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // The strongest queued value, from 0 upward (negative values and NaN count as 0).
    static float Strongest(const std::vector<float>& values);
};

}  // namespace game
