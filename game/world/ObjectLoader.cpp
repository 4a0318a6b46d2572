#include "game/world/ObjectLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void ObjectLoader::Start() {
    if (!objectToActivate) return;
    repeatInterval = world().time().frameDeltaTime;
    InvokeRepeating("Activate", 0.0f, repeatInterval);
}

void ObjectLoader::Activate() {
    if (!objectToActivate) return;  // a binding's call on a loader without a list
    const auto& list = *objectToActivate;
    if (objId >= static_cast<int>(list.size())) {
        CancelInvoke("Activate");
        return;
    }
    // A repeat of no length would wake the whole list at once: hold it to one a frame. With a
    // real interval every repeat counts, also those the scheduler catches up in a long frame.
    const int frame = world().time().frameCount;
    if (repeatInterval <= 0.0f && frame == lastActivationFrame) return;
    lastActivationFrame = frame;
    if (engine::GameObject* object = list[static_cast<std::size_t>(objId)].get()) object->SetActive(true);
    ++objId;
}

}  // namespace game
