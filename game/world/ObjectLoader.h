#pragma once
// Switches a list of objects on, one per repeat of "Activate", the repeat being the frame
// time measured when the loader starts (so a heavy scene wakes over several frames). When that
// interval is 0, never more than one object a frame.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ObjectLoader : public engine::Component {
public:
    NB_TYPENAME(ObjectLoader)
    NB_METHODS(ObjectLoader, engine::Component, {"Activate", &ObjectLoader::Activate})

    // Unset: nothing is scheduled; empty: the first repeat cancels.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> objectToActivate;

    int nextIndex() const { return objId; }

    void Start() override;
    void Activate();

private:
    int objId = 0;
    float repeatInterval = 0.0f;  // the frame time measured at start
    int lastActivationFrame = -1;
};

}  // namespace game
