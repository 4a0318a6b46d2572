#pragma once
// Trigger contacts. Once per physics step the physics world finds which character
// controllers and rigid bodies overlap each trigger collider; a component that implements
// TriggerListener, on either object, hears when such an overlap begins and ends. An object
// switched off or destroyed leaves its overlaps without an exit call.
namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // `other` is the collider on the other object: the trigger for the moving body's
    // listeners, the body's collider for the trigger's listeners.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace engine
