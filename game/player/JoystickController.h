#pragma once
// The on-screen touch joystick of a map scene (the object "JoystickField"): a floating stick
// placed where a drag begins on its field, turning the drag into a move direction and a
// wanted speed, and three toggle buttons (jump, crouch, run) whose images show their state.
// It drives the IJoystickContrillable on its linked object (the player) and lends its three
// colours to the player's other buttons.
//
// Positions: a drag's screen position is converted into the field's own units, measured from
// the field's lower-left corner (without a field rectangle the screen position is used as
// it is). The base and the knob are anchored at the field's lower-left corner, so their
// anchored positions are in the same units; `dotSize` and `joystickSize` too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class IJoystickContrillable;

class JoystickController : public engine::Component,
                           public engine::SceneSingleton<JoystickController>,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    NB_TYPENAME(JoystickController)
    NB_METHODS(JoystickController, engine::Component, {"UpButton", &JoystickController::UpButton},
               {"DownButton", &JoystickController::DownButton},
               {"SpeedUpButton", &JoystickController::SpeedUpButton})

    static constexpr int kJumpButton = 0;
    static constexpr int kCrouchButton = 1;
    static constexpr int kRunButton = 2;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "JoystickField".
    static constexpr const char* kSingletonObject = "JoystickField";

    engine::Ref<engine::GameObject> controllableObject;
    engine::Ref<IJoystickContrillable> controllableObjectInterface;
    std::vector<engine::Ref<engine::Image>> button;         // touch areas: 0 jump, 1 crouch, 2 run
    std::vector<engine::Ref<engine::Image>> buttonsImages;  // tinted to show each state
    engine::Color enabledButtonColor{1, 1, 1, 0.8f};
    engine::Color dishighlightedSpeedUpButtonColor{1, 1, 1, 0.35f};
    engine::Color disabledButtonColor{0.4f, 0.4f, 0.4f, 0.35f};
    float dotSize = 100.0f;
    float joystickSize = 0.0f;  // travel radius of the knob; a scene sets a positive one
    float willSpeed = 0.0f;
    float moveX = 0.0f;
    float moveZ = 0.0f;
    bool lockSpeedUpButton = false;
    bool lockUpButton = false;
    bool isSpeedUpButton = false;
    bool isDownButton = false;
    engine::Ref<engine::GameObject> joystick;  // the base (ring)
    engine::Ref<engine::GameObject> dot;       // the knob
    engine::Ref<engine::RectTransform> joystickPos;
    engine::Ref<engine::RectTransform> dotPos;
    engine::Ref<engine::Image> dotImage;
    engine::Ref<engine::Image> joystickImage;

    void Start() override;

    void LinkJoystick(engine::GameObject* controllable);

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    // The three buttons (the scene binds their presses here).
    void UpButton();
    void DownButton();
    void SpeedUpButton();

    void OnEnableButton(bool click, int buttonId, engine::Color colDisable);
    void ClickButton(bool click, int buttonId, engine::Color colDisable);

    // The drag at `p`, in the field's units.
    void Moving(engine::Vector2 p);
    // A screen point in the field's units (see the file comment).
    engine::Vector2 ToFieldUnits(engine::Vector2 screenPoint) const;

private:
    IJoystickContrillable* Target() const { return controllableObjectInterface.get(); }
    engine::Vector2 BasePosition() const;
    void PlaceKnob(engine::Vector2 p);
    void SetKnobSize(float side);
    void Tint(engine::Ref<engine::Image>& image, engine::Color c);
    engine::Vector2 base{};  // the base's position when it has no rectangle
};

}  // namespace game
