#pragma once
// An immediate-mode text box drawn over everything: a multi-line, scrollable view of `text`
// at `rect`, given in screen pixels from the TOP-left corner (as immediate-mode GUIs place
// things). Read-only by default; when editable, the user's edits are written back to `text`.
// Subscribe to UiSystem::onGui to place it each pass.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class TextArea : public Component {
public:
    NB_TYPENAME(TextArea)
    std::string text;
    UiRect rect{10, 10, 300, 100};  // x, y from the top-left of the screen; width, height
    bool readOnly = true;
    float fontSize = 14;  // pixels
    Color textColor = Color::white();
    Color backgroundColor{0, 0, 0, 0.6f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
