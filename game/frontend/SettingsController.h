#pragma once
// A settings screen driven by four lists of entries: scrollbars (a value in a range),
// buttons (an action), check boxes (on or off) and option fields (one of several). An
// entry's name addresses it from its controls and is the stem of its preference key
// (name + "_SETTINGS"); its scene object carries the receiver of its kind, looked up at each
// call. When the screen starts every stored value goes back into its control and its
// receiver; when a control is used the scene calls OnSettings with the entry's name.
//
// Stored: a scrollbar's position 0..1 (float), a check box's state (int 1 or 0), an option
// field's chosen slot (int). An entry's id is its index within its own list.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

class SettingsController : public engine::Component {
public:
    NB_TYPENAME(SettingsController)

    class ISettingsScrollbar {
    public:
        virtual ~ISettingsScrollbar() = default;
        virtual void SetVal(int settingsId, float _value) = 0;
    };
    class ISettingsButton {
    public:
        virtual ~ISettingsButton() = default;
        virtual void SetButton(int settingsId) = 0;
    };
    class ISettingsCheckBox {
    public:
        virtual ~ISettingsCheckBox() = default;
        virtual void SetCheckBox(int settingsId, bool _status) = 0;
    };
    class ISettingsChooseOption {
    public:
        virtual ~ISettingsChooseOption() = default;
        virtual void SetOption(int settingsId, int _optionId) = 0;
    };

    struct SettingsScrollbar {
        std::string name;
        engine::Ref<engine::GameObject> settingsObject;
        engine::Ref<engine::Scrollbar> scrollbar;  // position 0..1
        engine::Ref<engine::Text> scrollbarText;   // the value as a whole number
        float from = 0.0f;                         // value at position 0
        float to = 1.0f;                           // value at position 1
        float multiplier = 1.0f;                   // scales what the receiver gets
    };
    struct SettingsButton {
        std::string name;
        engine::Ref<engine::GameObject> settingsObject;
    };
    struct SettingsCheckBox {
        std::string name;
        engine::Ref<engine::GameObject> settingsObject;
        bool status = false;               // the scene value holds until a stored one replaces it
        engine::Ref<engine::Image> check;  // the tick mark, on exactly when `status` is
    };
    struct ChooseField {
        std::string name;
        engine::Ref<engine::GameObject> settingsObject;
        // Option labels by slot (slots may be empty). An option's button switches its own
        // label off, then calls OnSettings: the label that is off is the chosen option.
        std::vector<engine::Ref<engine::Text>> option;
    };

    std::vector<SettingsScrollbar> scrollbar;
    std::vector<SettingsButton> button;
    std::vector<SettingsCheckBox> checkBox;
    std::vector<ChooseField> chooseField;

    // The preference key of an entry.
    static std::string Key(const std::string& name) { return name + "_SETTINGS"; }
    // A scrollbar's value as its text shows it: rounded to the nearest whole number, a half
    // to the even one.
    static std::string ValueText(float value);

    void Start() override;

    // Applies the first entry of that exact name, looking among the scrollbars, then the
    // buttons, the check boxes and the option fields; an unknown name does nothing.
    void OnSettings(const std::string& _settingsName);
    // Puts every stored value back into its control and receiver.
    void Restore();

private:
    void ApplyScrollbar(int id, SettingsScrollbar& entry);
    void ApplyCheckBox(int id, SettingsCheckBox& entry);
    void ApplyOptions(int id, ChooseField& entry);
};

}  // namespace game
