#pragma once
// A position 0..1 shown by a handle covering `size` of the bar; pressing or dragging moves it.
// With numberOfSteps above 1 the value snaps to that many evenly spaced positions.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

class Scrollbar : public Selectable, public IDragHandler {
public:
    NB_TYPENAME(Scrollbar)
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float value() const { return current; }
    void SetValue(float v);  // clamped to 0..1; raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float size() const { return handleSize; }
    void SetSize(float s);

    void Awake() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void UpdateVisuals();
    void UpdateVisualState() override;

private:
    float current = 0;
    float handleSize = 0.2f;
    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPoint);
};

}  // namespace engine
