#pragma once
// The death view of a map scene: the rag doll the player controller throws at death, the
// camera that watches it fall, and the countdown text shown until the respawn screen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class PlayerController;

// The rag doll template: a capsule the height of the player with a rigid body, a plain
// visible body and an audio source holding the death sound (not played on wake).
struct RagDollSettings {
    float height = 1.8f;
    float radius = 0.3f;
    float mass = 1.0f;
    engine::Color color{0.85f, 0.3f, 0.25f, 1.0f};
    std::string deathSound = "sounds/player/Hurt.ogg";  // content path; skipped when missing
};
engine::Prefab RagDollPrefab(RagDollSettings settings = {});

// Keeps its object at `offset` from the target and looking at it.
class RagDollCamera : public engine::Component {
public:
    NB_TYPENAME(RagDollCamera)
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset{0.0f, 2.5f, -3.0f};

    void LateUpdate() override;
};

// Shows the seconds left of the player controller's respawn countdown ("Respawn in 3").
class RespawnCountdownText : public engine::Component {
public:
    NB_TYPENAME(RespawnCountdownText)
    engine::Ref<engine::Text> text;
    engine::Ref<PlayerController> controller;

    void Update() override;
    // The text for `secondsLeft`: whole seconds rounded up, never below 0.
    static std::string Format(float secondsLeft);
};

}  // namespace game
