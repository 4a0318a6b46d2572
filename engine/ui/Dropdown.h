#pragma once
// One option of a list. A press opens the list below the control (above when there is no room
// below), drawn over every canvas; a press on an option chooses it, a press anywhere else
// closes the list. `captionText` shows the chosen option.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    NB_TYPENAME(Dropdown)
    std::vector<std::string> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;
    Color listColor{0.15f, 0.15f, 0.15f, 0.95f};
    Color itemTextColor = Color::white();
    Color selectedItemColor{0.3f, 0.45f, 0.7f, 1.0f};

    int value() const { return current; }
    // Clamped to the options; raises onValueChanged when it changes, then shows the option.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more) {
        options.insert(options.end(), more.begin(), more.end());
    }
    void ClearOptions();
    // Shows the chosen option's text in captionText.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded; }
    // Screen rectangle of option i in the open list.
    UiRect ItemRect(int index, Vector2 screenSize) const;
    // The option under a screen point in the open list, or -1.
    int ItemAt(Vector2 screenPoint, Vector2 screenSize) const;
    void PaintList(UiDrawList& list, Vector2 screenSize) const;

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnDisable() override;

private:
    int current = 0;
    bool expanded = false;
};

}  // namespace engine
