#pragma once
// An on/off control: each press flips isOn, shows or hides `graphic` (the check mark) and
// raises onValueChanged with the new state.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    NB_TYPENAME(Toggle)
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void UpdateVisualState() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool on = true;
};

}  // namespace engine
