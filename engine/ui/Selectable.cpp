/*
 * Pointer events update a press count and a hover flag, from which the selection state is worked
 * out on demand and turned into a tint. Derived controls call these handlers first and then add
 * their own reaction.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at this object, so its own CanvasGroup counts too; one enabled group that is
    // not interactable is enough to block it.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: disabled hides a press, and a press hides hovering, so a held
    // control stays pressed after the pointer leaves.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount > 0) return SelectionState::Pressed;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->tint = c * colors.colorMultiplier;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTransition();
}

void Selectable::OnDisable() {
    // A press or hover left over from before would otherwise still show when the control is
    // enabled again.
    pressCount = 0;
    hovered = false;
    ApplyTransition();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pressCount;
    ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // After OnDisable has reset the count, a late release must not make it negative, or the next
    // press would only bring it back to 0.
    if (pressCount > 0) --pressCount;
    ApplyTransition();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered = false;
    ApplyTransition();
}

}  // namespace engine
