/*
 * OnSettings finds an entry by name and, except for a button, which only calls its receiver, hands
 * it to the Apply method of its kind; that method calls the receiver, updates what is shown and
 * stores the result. Restore goes the other way, from the store to control and receiver.
 * Scrollbars and check boxes with nothing stored stay as the scene set them, while an option field
 * falls back to slot 0. A missing receiver does not stop a value from being stored.
 */
#include "game/frontend/SettingsController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr engine::Color kChosen{1.0f, 1.0f, 1.0f, 0.7f};
constexpr engine::Color kOther{1.0f, 1.0f, 1.0f, 0.3f};

// Null when the object is gone or carries no such component; callers test for it.
template <class Receiver>
Receiver* ReceiverOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.get();
    return go ? go->GetComponent<Receiver>() : nullptr;
}

// Linear and not clamped: from 10 to 50, position 0.25 gives 20. With `from` above `to` the value
// falls as the bar advances.
float ValueAt(const SettingsController::SettingsScrollbar& entry, float position) {
    return entry.from + position * (entry.to - entry.from);
}

void ShowTick(SettingsController::SettingsCheckBox& entry) {
    if (engine::Image* tick = entry.check.get()) tick->SetEnabled(entry.status);
}

// `id` is written only on a match. The result points into the list, so it holds only while the
// list is not resized.
template <class Entry>
Entry* Named(std::vector<Entry>& list, const std::string& name, int& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) {
            id = static_cast<int>(i);
            return &list[i];
        }
    return nullptr;
}

}  // namespace

std::string SettingsController::ValueText(float value) {
    // nearbyint rounds a half to the even neighbour under the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Infinity and NaN have no integer to cast to, so they are printed as they are.
    if (!std::isfinite(rounded)) return std::to_string(value);
    return std::to_string(static_cast<long long>(rounded));
}

void SettingsController::Start() {
    Restore();
}

void SettingsController::Restore() {
    engine::Prefs& prefs = world().prefs();
    for (std::size_t i = 0; i < scrollbar.size(); ++i) {
        SettingsScrollbar& entry = scrollbar[i];
        if (!prefs.HasKey(Key(entry.name))) continue;
        const float position = prefs.GetFloat(Key(entry.name));
        // Set without notifying, so that a restore is not taken for a use of the control.
        if (engine::Scrollbar* bar = entry.scrollbar.get()) bar->SetValueWithoutNotify(position);
        const float value = ValueAt(entry, position);
        // The multiplier reaches the receiver but not the text: a value of 50 with multiplier 0.01
        // sends 0.5 and shows 50.
        if (auto* receiver = ReceiverOf<ISettingsScrollbar>(entry.settingsObject))
            receiver->SetVal(static_cast<int>(i), value * entry.multiplier);
        if (engine::Text* text = entry.scrollbarText.get()) text->text = ValueText(value);
    }
    for (std::size_t i = 0; i < checkBox.size(); ++i) {
        SettingsCheckBox& entry = checkBox[i];
        if (!prefs.HasKey(Key(entry.name))) continue;
        entry.status = prefs.GetInt(Key(entry.name)) == 1;
        if (auto* receiver = ReceiverOf<ISettingsCheckBox>(entry.settingsObject))
            receiver->SetCheckBox(static_cast<int>(i), entry.status);
        ShowTick(entry);
    }
    for (std::size_t i = 0; i < chooseField.size(); ++i) {
        ChooseField& entry = chooseField[i];
        // The fallback to slot 0 is sent to the receiver but not stored.
        const int chosen = prefs.HasKey(Key(entry.name)) ? prefs.GetInt(Key(entry.name)) : 0;
        for (std::size_t slot = 0; slot < entry.option.size(); ++slot) {
            engine::Text* label = entry.option[slot].get();
            if (!label) continue;
            // The receiver hears of the choice only if that slot has a label; a stored slot beyond
            // the list dims every label and calls nobody.
            if (static_cast<int>(slot) == chosen) {
                if (auto* receiver = ReceiverOf<ISettingsChooseOption>(entry.settingsObject))
                    receiver->SetOption(static_cast<int>(i), chosen);
                label->color = kChosen;
            } else {
                label->color = kOther;
            }
        }
    }
}

void SettingsController::OnSettings(const std::string& _settingsName) {
    int id = 0;
    if (SettingsScrollbar* entry = Named(scrollbar, _settingsName, id)) return ApplyScrollbar(id, *entry);
    if (SettingsButton* entry = Named(button, _settingsName, id)) {
        if (auto* receiver = ReceiverOf<ISettingsButton>(entry->settingsObject)) receiver->SetButton(id);
        return;
    }
    if (SettingsCheckBox* entry = Named(checkBox, _settingsName, id)) return ApplyCheckBox(id, *entry);
    if (ChooseField* entry = Named(chooseField, _settingsName, id)) return ApplyOptions(id, *entry);
}

void SettingsController::ApplyScrollbar(int id, SettingsScrollbar& entry) {
    engine::Scrollbar* bar = entry.scrollbar.get();
    const float position = bar ? bar->value() : 0.0f;
    const float value = ValueAt(entry, position);
    if (auto* receiver = ReceiverOf<ISettingsScrollbar>(entry.settingsObject))
        receiver->SetVal(id, value * entry.multiplier);
    if (engine::Text* text = entry.scrollbarText.get()) text->text = ValueText(value);
    // The position is stored, not the value, so a changed range gives it a new meaning: 0.5 is 5
    // over 0..10 but 10 over 0..20.
    world().prefs().SetFloat(Key(entry.name), position);
}

void SettingsController::ApplyCheckBox(int id, SettingsCheckBox& entry) {
    // The entry's own status decides the new state; the tick image only follows it.
    entry.status = !entry.status;
    if (auto* receiver = ReceiverOf<ISettingsCheckBox>(entry.settingsObject))
        receiver->SetCheckBox(id, entry.status);
    ShowTick(entry);
    world().prefs().SetInt(Key(entry.name), entry.status ? 1 : 0);
}

void SettingsController::ApplyOptions(int id, ChooseField& entry) {
    for (std::size_t slot = 0; slot < entry.option.size(); ++slot) {
        engine::Text* label = entry.option[slot].get();
        if (!label) continue;
        // With slot 1 switched off, the receiver gets 1, the store gets 1 and the other labels are
        // dimmed. If no label is off, nothing is stored and all are dimmed.
        if (!label->enabled()) {
            if (auto* receiver = ReceiverOf<ISettingsChooseOption>(entry.settingsObject))
                receiver->SetOption(id, static_cast<int>(slot));
            label->color = kChosen;
            world().prefs().SetInt(Key(entry.name), static_cast<int>(slot));
        } else {
            label->color = kOther;
        }
        // Switched on again so that the next click finds only its own label off.
        label->SetEnabled(true);
    }
}

}  // namespace game
