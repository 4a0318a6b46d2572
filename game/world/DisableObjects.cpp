/*
 * Deactivates each listed object that still exists, skipping references that read as none.
 */
#include "game/world/DisableObjects.h"

#include "engine/core/GameObject.h"

namespace game {

void DisableObjects::Disable() {
    for (auto& ref : objects)
        if (engine::GameObject* object = ref.get()) object->SetActive(false);
}

}  // namespace game
