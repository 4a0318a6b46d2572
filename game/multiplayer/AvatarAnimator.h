#pragma once
// The avatar's animator: named float parameters that its pose reads. "Speed" (0..1) swings
// the avatar's arms and legs the way a walk does.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class AvatarAnimator : public engine::Component {
public:
    NB_TYPENAME(AvatarAnimator)

    void SetFloat(const std::string& name, float value) { parameters[name] = value; }
    float GetFloat(const std::string& name) const;

    // Swung by "Speed": each leg tilts ahead and back in turn.
    engine::Ref<engine::Transform> leftLeg;
    engine::Ref<engine::Transform> rightLeg;
    float swingDegrees = 30.0f;
    float swingRate = 8.0f;  // radians per second at full speed

    void Update() override;

private:
    std::map<std::string, float> parameters;
    float phase = 0.0f;
};

}  // namespace game
