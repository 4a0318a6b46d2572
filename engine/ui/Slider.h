#pragma once
// A value between minValue and maxValue set by pressing or dragging along the control.
// `fillRect` stretches from the start to the value, `handleRect` sits at it; both are laid
// out inside their parent (the fill or handle area).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Along x (else y); against the axis (the value grows toward lower x or y).
inline bool IsHorizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
inline bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

class Slider : public Selectable, public IDragHandler {
public:
    NB_TYPENAME(Slider)
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return current; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    // Moves the fill and the handle to the value.
    void UpdateVisuals();
    void UpdateVisualState() override;

private:
    float current = 0;
    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPoint);
};

}  // namespace engine
