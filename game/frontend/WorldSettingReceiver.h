#pragma once
// Receivers of the settings screen that drive the world's interface settings (sky, skybox,
// post-processing, god mode, quality level, graphics tier) through the map's world settings,
// so a change shows in the running map at once. Each sits on its entry's control object.
// Without world settings in the scene (the main menu) the choice is only stored; the map's
// own settings screen applies it when the map starts.
#include <vector>

#include "engine/core/Component.h"
#include "game/frontend/SettingsController.h"

namespace game {

enum class WorldSetting { Sky, Skybox, PostProcessing, GodMode, QualityLevel, GraphicsTier };

class WorldSettingReceiver : public engine::Component,
                             public SettingsController::ISettingsCheckBox,
                             public SettingsController::ISettingsChooseOption {
public:
    NB_TYPENAME(WorldSettingReceiver)

    WorldSetting setting = WorldSetting::Sky;
    // For option fields: the setting's value of each option slot.
    std::vector<int> optionValues;

    void SetCheckBox(int settingsId, bool _status) override;
    void SetOption(int settingsId, int _optionId) override;
};

}  // namespace game
