/*
 * Holds the typed string, filters added characters one by one, and copies the result to the Text
 * and the placeholder before onValueChanged is raised, so a handler finds the display up to date.
 * Focus is recorded both here and in UiSystem; ActivateInputField and EndEdit keep the two in
 * step.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

bool InputField::IsAllowed(ContentType type, std::string_view current, char32_t c) {
    bool digit = c >= '0' && c <= '9';
    switch (type) {
        case ContentType::Standard:
            return c >= 0x20 && c != 0x7F;
        case ContentType::IntegerNumber:
            return digit || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            // current holds what was accepted so far, so "-1.5.2" typed into an empty field ends
            // as "-1.52".
            return digit || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string_view::npos);
        case ContentType::Alphanumeric:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

bool InputField::AppendFiltered(std::string& target, std::string_view utf8) const {
    bool added = false;
    std::size_t length = utf8::Length(target);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = utf8::Next(utf8, i);
        // Only accepted characters count towards the limit; dropped ones take up no room.
        if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) break;
        if (!IsAllowed(contentType, target, c)) continue;
        utf8::Append(target, c);
        ++length;
        added = true;
    }
    return added;
}

void InputField::SetText(std::string_view utf8) {
    std::string old = value;
    SetTextWithoutNotify(utf8);
    if (value != old) onValueChanged.Invoke(value);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    std::string filtered;
    AppendFiltered(filtered, utf8);
    value = std::move(filtered);
    UpdateDisplay();
}

void InputField::Append(std::string_view utf8) {
    if (!AppendFiltered(value, utf8)) return;
    UpdateDisplay();
    onValueChanged.Invoke(value);
}

void InputField::Backspace() {
    if (value.empty()) return;
    // Back to the start of the last code point.
    std::size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    // For "aé", bytes 61 C3 A9, end steps back from 2 to 1 and both bytes of the last character
    // go.
    value.erase(end);
    UpdateDisplay();
    onValueChanged.Invoke(value);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused = true;
    world().Service<UiSystem>().SetFocusedField(this);
    UpdateDisplay();
}

void InputField::EndEdit() {
    bool wasFocused = focused;
    focused = false;
    // UiSystem may be gone or already point to another field, whose focus must not be cleared.
    if (wasFocused)
        if (auto* ui = world().TryService<UiSystem>(); ui && ui->focusedField() == this)
            ui->SetFocusedField(nullptr);
    UpdateDisplay();
    onEndEdit.Invoke(value);
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateDisplay();
}

void InputField::UpdateVisualState() {
    ApplyTransition();
    UpdateDisplay();
}

void InputField::OnDisable() {
    // Listeners still get onEndEdit when a focused field is switched off.
    if (focused) EndEdit();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.get()) {
        t->text = value;
        t->showCaret = focused;
    }
    // Hidden through visibleAlpha, so the placeholder's own colour stays as set.
    if (Graphic* p = placeholder.get()) p->visibleAlpha = value.empty() && !focused ? 1.0f : 0.0f;
}

}  // namespace engine
