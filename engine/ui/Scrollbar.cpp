/*
 * Keeps a position and a handle size, both 0 to 1, and shows them purely through the handle's
 * anchors. Pointer input is converted to a position by SetFromPointer and passes through SetValue,
 * which constrains it, redraws the handle and notifies on a change.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine {

float Scrollbar::Constrain(float v) const {
    v = Mathf::Clamp01(v);
    // Five steps have four gaps, so 0.6 becomes round(2.4) / 4 = 0.5. The test also keeps a single
    // step from dividing by zero.
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValue(float v) {
    float old = current;
    SetValueWithoutNotify(v);
    // Compared after snapping, so a drag within one step raises nothing.
    if (current != old) onValueChanged.Invoke(current);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    current = Constrain(v);
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    handleSize = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Scrollbar::UpdateVisualState() {
    ApplyTransition();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    // The handle travels only the part it does not cover: size 0.2 at value 0.5 spans 0.4 to 0.6.
    float start = current * (1 - handleSize);
    if (IsReversed(direction)) start = (1 - current) * (1 - handleSize);
    Vector2 lo{0, 0}, hi{1, 1};
    if (IsHorizontal(direction)) {
        lo.x = start;
        hi.x = start + handleSize;
    } else {
        lo.y = start;
        hi.y = start + handleSize;
    }
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

void Scrollbar::SetFromPointer(Vector2 p) {
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    UiRect r = area->ScreenRect();
    bool horizontal = IsHorizontal(direction);
    float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float f = horizontal ? (p.x - r.x) / length : (p.y - r.y) / length;
    if (IsReversed(direction)) f = 1 - f;
    // The handle's centre follows the pointer.
    float travel = 1 - handleSize;
    // Undoes the mapping in UpdateVisuals from the handle's centre: 0.7 along the bar with size
    // 0.2 gives (0.7 - 0.1) / 0.8 = 0.75. A handle filling the bar has no travel and gives 0.
    SetValue(travel > 0 ? (f - handleSize * 0.5f) / travel : 0.0f);
}

void Scrollbar::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Scrollbar::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace engine
