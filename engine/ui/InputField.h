#pragma once
// A one-line text entry. A press focuses it (the real backend then takes typed text from the
// keyboard); every change raises onValueChanged, and the end of the edit (Enter, a press
// elsewhere, or EndEdit) raises onEndEdit. Characters that the content type does not allow,
// and those past characterLimit, are dropped as they are typed.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    NB_TYPENAME(InputField)
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;    // 0: no limit; counted in characters (code points)
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Replaces the text, keeping only what the content type allows; onValueChanged when it changes.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    // Typing at the end: appends what is allowed; onValueChanged when anything was added.
    void Append(std::string_view utf8);
    void Backspace();

    bool isFocused() const { return focused; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text (also when nothing changed), focus lost.
    void EndEdit();

    // Whether `c` may follow `current` under the content type.
    static bool IsAllowed(ContentType type, std::string_view current, char32_t c);

    void Awake() override;
    void UpdateVisualState() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    std::string value;
    bool focused = false;
    bool AppendFiltered(std::string& target, std::string_view utf8) const;
    void UpdateDisplay();
};

}  // namespace engine
