/*
 * Passes a changed control on to the scene's WorldSettingsManager, with `setting` picking the
 * setter; the settings id argument is ignored. Without a manager both methods return and change
 * nothing.
 */
#include "game/frontend/WorldSettingReceiver.h"

#include "game/world/WorldSettingsManager.h"

namespace game {

void WorldSettingReceiver::SetCheckBox(int, bool _status) {
    WorldSettingsManager* settings = WorldSettingsManager::instance(world());
    if (!settings) return;
    switch (setting) {
        case WorldSetting::Sky:
            settings->SetSkyDraw(_status);
            break;
        case WorldSetting::Skybox:
            settings->SetSkyboxDraw(_status);
            break;
        case WorldSetting::PostProcessing:
            settings->SetPostProccesing(_status);
            break;
        case WorldSetting::GodMode:
            settings->SetPlayerGodMode(_status);
            break;
        // Quality level and graphics tier are option fields and come in through SetOption.
        default:
            break;
    }
}

void WorldSettingReceiver::SetOption(int, int _optionId) {
    WorldSettingsManager* settings = WorldSettingsManager::instance(world());
    // Slots are positions, not values: with optionValues {5, 3, 1}, slot 1 applies 3 and slot 3 is
    // refused.
    if (!settings || _optionId < 0 || _optionId >= static_cast<int>(optionValues.size())) return;
    const int value = optionValues[static_cast<std::size_t>(_optionId)];
    if (setting == WorldSetting::QualityLevel) settings->SetQualityLevel(value);
    if (setting == WorldSetting::GraphicsTier) settings->SetGraphicsTier(value);
}

}  // namespace game
