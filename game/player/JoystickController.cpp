/*
 * Turns drags and button presses into calls on the linked target, and mirrors them in the stick's
 * and buttons' pictures. A drag runs from the event handlers through ToFieldUnits to Moving, which
 * sends Move; each button flips its own flag and forwards it. Start links the target and then
 * fetches the rectangles and images that the drawing helpers need. Missing pictures or a missing
 * target are skipped, so the flags and move values still change without them.
 */
#include "game/player/JoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/IJoystickContrillable.h"

namespace game {

using engine::Color;
using engine::Vector2;

void JoystickController::Start() {
    LinkJoystick(controllableObject.get());
    if (engine::GameObject* j = joystick.get()) {
        joystickPos = j->GetComponent<engine::RectTransform>();
        joystickImage = j->GetComponent<engine::Image>();
    }
    if (engine::GameObject* d = dot.get()) {
        dotPos = d->GetComponent<engine::RectTransform>();
        dotImage = d->GetComponent<engine::Image>();
    }
    ClickButton(false, kJumpButton, dishighlightedSpeedUpButtonColor);
    ClickButton(false, kCrouchButton, dishighlightedSpeedUpButtonColor);
}

// Can be called again to switch targets; null, or an object without the interface, leaves the
// stick working but driving nobody. The target receives this joystick so that it can read state
// such as the run flag.
void JoystickController::LinkJoystick(engine::GameObject* controllable) {
    controllableObject = controllable;
    controllableObjectInterface =
        controllable ? controllable->GetComponent<IJoystickContrillable>() : nullptr;
    if (IJoystickContrillable* t = Target()) t->LinkJoyStick(this);
}

Vector2 JoystickController::ToFieldUnits(Vector2 screenPoint) const {
    auto* field = GetComponent<engine::RectTransform>();
    if (!field) return screenPoint;
    // Subtracting the rectangle's minimum moves the origin to the lower-left corner: with a
    // minimum of (-200, -150), the local point (-50, 0) becomes (150, 150).
    return field->ScreenToLocal(screenPoint) - field->rect().min();
}

Vector2 JoystickController::BasePosition() const {
    if (auto* r = joystickPos.get()) return r->anchoredPosition;
    return base;
}

void JoystickController::PlaceKnob(Vector2 p) {
    if (auto* r = dotPos.get()) r->anchoredPosition = p;
}

void JoystickController::SetKnobSize(float side) {
    if (auto* r = dotPos.get()) r->sizeDelta = {side, side};
}

void JoystickController::Tint(engine::Ref<engine::Image>& image, Color c) {
    if (auto* img = image.get()) img->color = c;
}

void JoystickController::OnBeginDrag(const engine::PointerEventData& eventData) {
    Vector2 p = ToFieldUnits(eventData.position);
    // Kept even when the ring has a rectangle, so BasePosition has an answer either way. No Move
    // is sent yet; that waits for the first OnDrag.
    base = p;
    if (auto* r = joystickPos.get()) r->anchoredPosition = p;
    PlaceKnob(p);
}

void JoystickController::OnDrag(const engine::PointerEventData& eventData) {
    Moving(ToFieldUnits(eventData.position));
}

void JoystickController::OnEndDrag(const engine::PointerEventData&) {
    moveX = 0.0f;
    moveZ = 0.0f;
    willSpeed = 0.0f;
    PlaceKnob(BasePosition());
    Tint(joystickImage, disabledButtonColor);
    Tint(dotImage, disabledButtonColor);
    SetKnobSize(dotSize);
    // The target may hold on to its last input, as Player::Move does, so it needs an explicit zero
    // to stop.
    if (IJoystickContrillable* t = Target()) t->Move(0, 0, 0);
}

void JoystickController::Moving(Vector2 p) {
    const Vector2 b = BasePosition();
    // Written as a negated test so that a NaN radius is caught along with zero and negative ones.
    if (!(joystickSize > 0.0f)) {
        // No travel radius gives no usable input (and no division by it).
        moveX = moveZ = willSpeed = 0.0f;
        if (IJoystickContrillable* t = Target()) t->Move(0, 0, 0);
        return;
    }
    moveX = (p.x - b.x) / joystickSize;
    moveZ = (p.y - b.y) / joystickSize;
    willSpeed = Vector2{moveX, moveZ}.magnitude();
    // Inside the radius the deflection is the speed. With a radius of 100 and an offset of (30,
    // 40), the move is (0.3, 0.4) and the speed 0.5; a knob of size 100 grows to 110 and its alpha
    // is halved.
    if (willSpeed < 1.0f) {
        Color knob = enabledButtonColor;
        knob.a *= willSpeed;
        Color ring = disabledButtonColor;
        ring.a *= willSpeed;
        Tint(dotImage, knob);
        Tint(joystickImage, ring);
        PlaceKnob(b + Vector2{moveX, moveZ} * joystickSize);
        SetKnobSize(dotSize + dotSize / 5.0f * willSpeed);
    } else {
        Tint(dotImage, enabledButtonColor);
        Tint(joystickImage, disabledButtonColor);
        // Beyond the radius only the direction counts. An offset of (300, 400) with radius 100
        // gives (3, 4) and length 5, so the move becomes (0.6, 0.8) and the knob stops on the rim.
        // willSpeed is the divisor, so it may be set to 1 only afterwards.
        moveX /= willSpeed;
        moveZ /= willSpeed;
        PlaceKnob(b + Vector2{moveX, moveZ} * joystickSize);
        willSpeed = 1.0f;
    }
    if (IJoystickContrillable* t = Target()) t->Move(moveX, moveZ, willSpeed);
}

// A latch, not a momentary press: one press sends true, and the target keeps it until the next
// press sends false.
void JoystickController::UpButton() {
    lockUpButton = !lockUpButton;
    if (IJoystickContrillable* t = Target()) t->UpButton(lockUpButton);
    ClickButton(lockUpButton, kJumpButton, dishighlightedSpeedUpButtonColor);
}

void JoystickController::DownButton() {
    // Read before the flip, because it decides the call: a press while crouched stands the target
    // up through MiddleButton.
    bool wasOn = isDownButton;
    isDownButton = !isDownButton;
    if (IJoystickContrillable* t = Target()) {
        if (wasOn)
            t->MiddleButton();
        else
            t->DownButton(1.0f);
    }
    ClickButton(isDownButton, kCrouchButton, dishighlightedSpeedUpButtonColor);
}

void JoystickController::SpeedUpButton() {
    // While locked, a press can only switch running off, and the target is told false.
    if (lockSpeedUpButton) {
        ClickButton(false, kRunButton, dishighlightedSpeedUpButtonColor);
        isSpeedUpButton = false;
    } else {
        isSpeedUpButton = !isSpeedUpButton;
        ClickButton(isSpeedUpButton, kRunButton, dishighlightedSpeedUpButtonColor);
    }
    if (IJoystickContrillable* t = Target()) t->SpeedUpButton(isSpeedUpButton);
}

void JoystickController::OnEnableButton(bool click, int buttonId, Color colDisable) {
    ClickButton(click, buttonId, colDisable);
    // Checked apart from ClickButton's test, since touch areas and tinted images are separate
    // lists that may differ in length.
    if (buttonId < 0 || buttonId >= static_cast<int>(button.size())) return;
    if (engine::Image* area = button[buttonId].get()) {
        area->raycastTarget = click;
        // A scripted press (UiTester::Click) goes through the Button, not a touch.
        if (auto* b = area->GetComponent<engine::Button>()) b->interactable = click;
    }
}

void JoystickController::ClickButton(bool click, int buttonId, Color colDisable) {
    if (buttonId < 0 || buttonId >= static_cast<int>(buttonsImages.size())) return;
    if (engine::Image* img = buttonsImages[buttonId].get())
        img->color = click ? enabledButtonColor : colDisable;
}

}  // namespace game
