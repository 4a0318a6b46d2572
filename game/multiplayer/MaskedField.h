#pragma once
// Shows an input field's text as one '*' a character (the room passcode): the field writes
// its text into a hidden text, and the visible one shows only the stars.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace game {

class MaskedField : public engine::Component {
public:
    NB_TYPENAME(MaskedField)
    engine::Ref<engine::Text> shown;

    // Puts the mask on `field`: its own text object shows stars from now on.
    static void Mask(engine::InputField& field) {
        auto* mask = field.gameObject().AddComponent<MaskedField>();
        mask->shown = field.textComponent.get();
        engine::Text* hidden = engine::ui::CreateText(field.gameObject(), "Hidden Text", "", 1);
        hidden->gameObject().SetActive(false);
        field.textComponent = hidden;
    }

    void LateUpdate() override {
        auto* field = gameObject().GetComponent<engine::InputField>();
        engine::Text* text = shown.get();
        if (!field || !text) return;
        std::size_t chars = 0;
        for (unsigned char c : field->text()) chars += (c & 0xC0) != 0x80;
        text->text.assign(chars, '*');
        text->showCaret = field->isFocused();
    }
};

}  // namespace game
