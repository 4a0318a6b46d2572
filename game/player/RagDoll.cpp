/*
 * Supplies the template for the thrown body, a camera that follows a target and a label that
 * counts down. The camera and the label hold references to objects set from outside and do nothing
 * in a frame where one of them is gone.
 */
#include "game/player/RagDoll.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/common/Content.h"
#include "game/player/PlayerController.h"

namespace game {

engine::Prefab RagDollPrefab(RagDollSettings settings) {
    // The settings are captured by copy, so the template can be used long after the caller's own
    // settings are gone.
    return {"Player Ragdoll", [settings](engine::GameObject& doll) {
                auto* capsule = doll.AddComponent<engine::CapsuleCollider>();
                capsule->radius = settings.radius;
                capsule->height = settings.height;
                auto* body = doll.AddComponent<engine::Rigidbody>();
                // A mass of zero or less is replaced by 1.
                body->mass = settings.mass > 0.0f ? settings.mass : 1.0f;

                auto* filter = doll.AddComponent<engine::MeshFilter>();
                // The visible box encloses the capsule: with the default settings it is 0.6 wide,
                // 1.8 high and 0.6 deep.
                filter->mesh =
                    engine::MeshData::Box({settings.radius * 2.0f, settings.height, settings.radius * 2.0f});
                auto* renderer = doll.AddComponent<engine::MeshRenderer>();
                renderer->material = std::make_shared<engine::Material>(settings.color, "Ragdoll");

                auto* sound = doll.AddComponent<engine::AudioSource>();
                sound->playOnAwake = false;
                sound->spatialBlend = 1.0f;
                const std::string path = ContentPath(doll.world(), settings.deathSound);
                // With an error code, exists reports a file system failure as false instead of
                // throwing; the doll is then simply silent.
                std::error_code error;
                if (!settings.deathSound.empty() && std::filesystem::exists(path, error))
                    sound->clip = engine::AudioClip::LoadFile(path, doll.world().log());
            }};
}

// Runs after the frame's Update calls. The offset is added along the world axes, so a tumbling
// doll doesn't swing the camera around, and the position is set before LookAt because the
// direction depends on it.
void RagDollCamera::LateUpdate() {
    engine::Transform* followed = target.get();
    if (!followed) return;
    const engine::Vector3 at = followed->position();
    transform().SetPosition({at.x + offset.x, at.y + offset.y, at.z + offset.z});
    transform().LookAt(at);
}

// Rounding up keeps "1" on screen until the time is really out: 2.1 shows 3, 0.2 shows 1. Zero,
// negative, infinite and NaN values show 0; the finite test also keeps the last two out of the
// integer cast.
std::string RespawnCountdownText::Format(float secondsLeft) {
    const int seconds =
        std::isfinite(secondsLeft) && secondsLeft > 0.0f ? static_cast<int>(std::ceil(secondsLeft)) : 0;
    return "Respawn in " + std::to_string(seconds);
}

void RespawnCountdownText::Update() {
    engine::Text* label = text.get();
    PlayerController* owner = controller.get();
    if (!label || !owner) return;
    label->text = Format(owner->_respawnTime);
    // Once the count is out the respawn screen is up: its button takes the place.
    label->SetEnabled(owner->_respawnTime > 0.0f);
}

}  // namespace game
