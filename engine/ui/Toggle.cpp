/*
 * Keeps the on state and the graphic's alpha in step: a click goes through SetIsOn, which stores
 * the value and refreshes the visuals before onValueChanged listeners run.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    UpdateVisualState();
}

void Toggle::UpdateVisualState() {
    ApplyTransition();
    if (Graphic* g = graphic.get()) g->visibleAlpha = on ? 1.0f : 0.0f;
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateVisualState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

}  // namespace engine
