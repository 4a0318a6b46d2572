/*
 * Keeps a value within a range and shows it through the anchors of the fill and handle. A pointer
 * position becomes a fraction of the area, then a value through SetNormalizedValue, and ends in
 * SetValue, which constrains, redraws and notifies on a change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

namespace {
// The fraction of `area` at which a screen point lies along the direction.
float FractionAlong(const UiRect& area, Vector2 p, SliderDirection d) {
    float t = IsHorizontal(d) ? (area.width > 0 ? (p.x - area.x) / area.width : 0.0f)
                              : (area.height > 0 ? (p.y - area.y) / area.height : 0.0f);
    // Holds the slider at its end when the pointer is dragged past it. In an area from x = 100
    // with width 200, a point at 150 gives 0.25, or 0.75 when reversed.
    t = Mathf::Clamp01(t);
    return IsReversed(d) ? 1 - t : t;
}
}  // namespace

float Slider::Constrain(float v) const {
    // minValue may be larger than maxValue, which makes the value fall along the direction; the
    // clamp needs the bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float old = current;
    SetValueWithoutNotify(v);
    if (current != old) onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float v) {
    current = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, current);
}

void Slider::SetNormalizedValue(float t) {
    // With a range of 0 to 10, 0.25 gives 2.5, which wholeNumbers then rounds to 3.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::Awake() {
    Selectable::Awake();
    // The initial 0 may lie outside the range; with a range of 5 to 10 it becomes 5. No event is
    // raised for this.
    current = Constrain(current);
    UpdateVisuals();
}

void Slider::UpdateVisualState() {
    ApplyTransition();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = IsHorizontal(direction);
    bool reversed = IsReversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // References to the anchors along the slider's axis; the other axis keeps 0 to 1 and fills
        // the area. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        float& a = horizontal ? lo.x : lo.y;
        float& b = horizontal ? hi.x : hi.y;
        if (reversed)
            a = 1 - t;
        else
            b = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - t : t;
        Vector2 lo{0, 0}, hi{1, 1};
        // Equal anchors leave the handle's length along the axis to its own sizeDelta.
        if (horizontal)
            lo.x = hi.x = at;
        else
            lo.y = hi.y = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The area the handle (or the fill) moves in; the slider itself when it has neither.
    RectTransform* area = nullptr;
    if (handleRect) area = handleRect->parentRect();
    if (!area && fillRect) area = fillRect->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    SetNormalizedValue(FractionAlong(area->ScreenRect(), screenPoint, direction));
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    // The base counts the press even when the control is not interactable; only the value is
    // guarded.
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace engine
