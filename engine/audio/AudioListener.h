#pragma once
// The ears of the scene, normally on the camera. Sources are heard from the most recently
// enabled listener that is active; without one, from the origin looking along +z.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    NB_TYPENAME(AudioListener)
    void OnEnable() override;

private:
    friend class AudioSystem;
    std::uint64_t enabledOrder = 0;
};

}  // namespace engine
