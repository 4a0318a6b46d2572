#pragma once
// Switches a list of scene objects off when a scene binding calls Disable.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class DisableObjects : public engine::Component {
public:
    NB_TYPENAME(DisableObjects)
    NB_METHODS(DisableObjects, engine::Component, {"Disable", &DisableObjects::Disable})

    std::vector<engine::Ref<engine::GameObject>> objects;

    void Disable();
};

}  // namespace game
