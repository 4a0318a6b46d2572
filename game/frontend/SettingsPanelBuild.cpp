/*
 * Builds the settings screen in code, as rows of option buttons and check boxes. The two Add
 * helpers put a WorldSettingReceiver on the object that the controller entry refers to, register
 * the entry, and subscribe the buttons to OnSettings under the entry's name. A click thus runs
 * from the button through the controller to the receiver. The controller's Start restores from
 * these lists, so an entry added after it has run is not restored.
 */
#include "game/frontend/SettingsPanelBuild.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/frontend/SettingsController.h"
#include "game/frontend/WorldSettingReceiver.h"

namespace game {

namespace {

// Height and gap make a pitch of 70, so row 2 starts 140 below the top of the screen's rectangle.
constexpr float kRowHeight = 56.0f;
constexpr float kRowGap = 14.0f;

struct OptionSpec {
    const char* label;
    int value;
};

// The caption fills the left quarter of the row and is no raycast target, so it takes no clicks.
engine::Text* RowLabel(engine::GameObject& row, const std::string& text) {
    engine::Text* label = engine::ui::CreateText(row, "Label", text, 24);
    engine::ui::Place(*label->rectTransform(), {0, 0}, {0.25f, 1}, {0, 0}, {0, 0});
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->raycastTarget = false;
    return label;
}

// Anchored to the top edge with the pivot at the row's top, hence the negative offset for rows
// further down.
engine::GameObject& Row(engine::GameObject& screen, const std::string& name, int index) {
    engine::RectTransform* row = engine::ui::CreateRect(screen, name);
    engine::ui::Place(*row, {0, 1}, {1, 1}, {0, -(kRowHeight + kRowGap) * static_cast<float>(index)},
                      {0, kRowHeight}, {0.5f, 1});
    return row->gameObject();
}

void AddOptionField(SettingsController& controller, engine::GameObject& screen, const std::string& name,
                    const std::string& caption, WorldSetting setting, const std::vector<OptionSpec>& options,
                    int row) {
    engine::GameObject& field = Row(screen, name, row);
    RowLabel(field, caption);
    auto* receiver = field.AddComponent<WorldSettingReceiver>();
    receiver->setting = setting;
    SettingsController::ChooseField entry{name, &field, {}};
    // The options share the remaining three quarters: four of them get 0.1875 each, and the third
    // spans 0.625 to 0.8125.
    const float width = 0.75f / static_cast<float>(options.size());
    SettingsController* target = &controller;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // optionValues and entry.option grow together, so a slot has the same index in both:
        // "Medium" is slot 1 with value 2. The slot is what gets stored, so reordering the options
        // changes what a stored choice means.
        receiver->optionValues.push_back(options[i].value);
        engine::Button* button = engine::ui::CreateButton(field, options[i].label, options[i].label);
        const float left = 0.25f + width * static_cast<float>(i);
        engine::ui::Place(*button->GetComponent<engine::RectTransform>(), {left, 0}, {left + width, 1},
                          {0, 0}, {-8, 0});
        engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true);
        label->fontSize = 20;
        entry.option.emplace_back(label);
        engine::Ref<engine::Text> own(label);
        // The option marks itself by switching its label off; the controller takes it from there.
        button->onClick.Subscribe(controller, [target, own, name] {
            // This must precede OnSettings, because ApplyOptions recognises the chosen slot by its
            // disabled label.
            if (engine::Text* l = own.get()) l->SetEnabled(false);
            target->OnSettings(name);
        });
    }
    controller.chooseField.push_back(std::move(entry));
}

void AddCheckBox(SettingsController& controller, engine::GameObject& screen, const std::string& name,
                 const std::string& caption, WorldSetting setting, bool status, int row, int column) {
    engine::Button* button = engine::ui::CreateButton(screen, name, caption);
    // Two check boxes share a row: column 0 takes the left half, any other column the right.
    const float left = column == 0 ? 0.0f : 0.5f;
    engine::ui::Place(*button->GetComponent<engine::RectTransform>(), {left, 1}, {left + 0.5f, 1},
                      {0, -(kRowHeight + kRowGap) * static_cast<float>(row)}, {-12, kRowHeight}, {0.5f, 1});
    engine::GameObject& object = button->gameObject();
    if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
        label->fontSize = 22;
    engine::Image* tick = engine::ui::CreateImage(object, "Check", {0.35f, 0.85f, 0.45f, 1.0f});
    engine::ui::Place(*tick->rectTransform(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {26, 26});
    tick->raycastTarget = false;
    // The tick has to match `status` from the start, since the controller touches it only on a
    // click or when a stored value is restored.
    tick->SetEnabled(status);
    object.AddComponent<WorldSettingReceiver>()->setting = setting;
    // The button's own object serves as the settings object, which is why the receiver was added
    // to it.
    controller.checkBox.push_back({name, &object, status, tick});
    SettingsController* target = &controller;
    button->onClick.Subscribe(controller, [target, name] { target->OnSettings(name); });
}

}  // namespace

SettingsController* BuildSettingsPanel(engine::World& world, engine::GameObject& parent) {
    (void)world;
    engine::RectTransform* rect = engine::ui::CreateRect(parent, "Settings Screen");
    rect->Stretch();
    engine::GameObject& screen = rect->gameObject();
    auto* controller = screen.AddComponent<SettingsController>();
    // The first option of each field is the engine's own default, so a first start (which
    // applies option 0) changes nothing.
    AddOptionField(*controller, screen, "QUALITY", "Quality", WorldSetting::QualityLevel,
                   {{"High", 3}, {"Medium", 2}, {"Low", 1}, {"Very Low", 0}}, 0);
    AddOptionField(*controller, screen, "GRAPHICS", "Graphics", WorldSetting::GraphicsTier,
                   {{"Tier 3", 3}, {"Tier 2", 2}, {"Tier 1", 1}}, 1);
    // The name is also the stem of the preference key, "SKY_SETTINGS" here, so renaming it loses
    // the stored choice. The status given is only shown: the receiver is not called until a click
    // or a stored value.
    AddCheckBox(*controller, screen, "SKY", "Sky", WorldSetting::Sky, true, 2, 0);
    AddCheckBox(*controller, screen, "SKYBOX", "Skybox", WorldSetting::Skybox, true, 2, 1);
    AddCheckBox(*controller, screen, "POSTPROCESSING", "Post-processing", WorldSetting::PostProcessing, false,
                3, 0);
    AddCheckBox(*controller, screen, "GODMODE", "God mode", WorldSetting::GodMode, false, 3, 1);
    return controller;
}

}  // namespace game
