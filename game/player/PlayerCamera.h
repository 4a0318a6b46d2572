#pragma once
// Camera look on the "Camera Field" drag area: horizontal drags turn the player's body
// (yaw, unlimited), vertical drags tilt the camera mount (pitch, within
// cameraRotHorizonLock either side of level). The sensitivity persists in the float
// preference "sensitivity".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class Scrollbar;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PlayerCameraTransform;

class PlayerCamera : public engine::Component,
                     public engine::SceneSingleton<PlayerCamera>,
                     public engine::IDragHandler {
public:
    NB_TYPENAME(PlayerCamera)
    static constexpr float kDefaultSensitivity = 0.2f;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Camera Field".
    static constexpr const char* kSingletonObject = "Camera Field";

    engine::Vector2 sens{kDefaultSensitivity, kDefaultSensitivity};  // x pitch, y yaw
    float cameraRotHorizonLock = 90.0f;
    float cameraRot = 0.0f;  // pitch, degrees; positive looks down
    engine::Ref<PlayerCameraTransform> cameraPos;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Transform> cameraBody;
    engine::Ref<engine::Scrollbar> sensitivityBar;
    engine::Ref<engine::Text> sensitivityText;

    void Start() override;
    void OnDrag(const engine::PointerEventData& eventData) override;

    // A drag step of `delta` screen units.
    void Look(engine::Vector2 delta);
    void SetSensitivity(float s);

    // The sensitivity as the text shows it: the shortest decimal form, cut to 4 characters.
    static std::string SensitivityText(float s);
};

}  // namespace game
