#pragma once
// What the on-screen joystick drives: the jump latch, standing up and crouching, running,
// the link back to the joystick, and the move input.
namespace game {

class JoystickController;

class IJoystickContrillable {
public:
    virtual ~IJoystickContrillable() = default;
    virtual void UpButton(bool status) = 0;
    virtual void MiddleButton() = 0;
    virtual void DownButton(float force) = 0;
    virtual void SpeedUpButton(bool isSpeedUp) = 0;
    virtual void LinkJoyStick(JoystickController* joystick) = 0;
    // Sideways and forward input, each in -1..1, and the deflection 0..1.
    virtual void Move(float moveX, float moveZ, float willSpeed) = 0;
};

}  // namespace game
