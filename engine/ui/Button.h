#pragma once
// A pressable control: a down and up on it (or Press()) raises onClick while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    NB_TYPENAME(Button)
    Event<> onClick;

    // Raises onClick when interactable; false when it is not.
    bool Press();
    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
