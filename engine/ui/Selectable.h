#pragma once
// Base of the controls a player presses: the interactable switch and the colour transition of
// the target graphic (normal, highlighted under the mouse, pressed, disabled). The transition
// tints the graphic (Graphic::tint) and leaves its own `color` to the game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    NB_TYPENAME(Selectable)
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // found on this object when left empty

    // Interactable, active and enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Brings the target graphic's tint up to date.
    void ApplyTransition();
    // Brings everything the control shows up to date with its state (tint, handles, check
    // mark); the UI pass calls it before every draw.
    virtual void UpdateVisualState() { ApplyTransition(); }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { UpdateVisualState(); }
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

protected:
    int pressCount = 0;  // fingers holding it down
    bool hovered = false;
};

}  // namespace engine
