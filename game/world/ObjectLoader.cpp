#include "game/world/ObjectLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void ObjectLoader::Start() {
    if (!objectToActivate) return;
    InvokeRepeating("Activate", 0.0f, world().time().frameDeltaTime);
}

void ObjectLoader::Activate() {
    const auto& list = *objectToActivate;
    if (objId >= static_cast<int>(list.size())) {
        CancelInvoke("Activate");
        return;
    }
    const int frame = world().time().frameCount;
    if (frame == lastActivationFrame) return;
    lastActivationFrame = frame;
    if (engine::GameObject* object = list[static_cast<std::size_t>(objId)].get()) object->SetActive(true);
    ++objId;
}

}  // namespace game
