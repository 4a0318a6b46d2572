#include "engine/render/Quality.h"

#include <algorithm>

namespace engine {

const std::vector<QualityPreset>& QualitySettings::Presets() {
    // Even the lowest level keeps one local light: the flashlight is part of the game. The two
    // low levels are for software renderers and slow machines: no shadows, lighting per
    // vertex and fewer pixels shaded.
    static const std::vector<QualityPreset> presets = {
        {"Very Low", false, 512, 20.0f, 0.3f, 1, 0.5f, true},
        {"Low", false, 512, 20.0f, 0.4f, 2, 0.75f, true},
        {"Medium", true, 1024, 30.0f, 0.7f, 2},
        {"High", true, 2048, 40.0f, 1.0f, 4},
        {"Very High", true, 2048, 60.0f, 1.5f, 4},
        {"Ultra", true, 4096, 80.0f, 2.0f, 8},
    };
    return presets;
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& p : Presets()) out.push_back(p.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    level = std::clamp(index, 0, static_cast<int>(Presets().size()) - 1);
}

void QualitySettings::SetGraphicsTier(int value) {
    tier = std::clamp(value, 1, 3);
}

const TierPreset& QualitySettings::tierPreset() const {
    static const TierPreset tiers[3] = {{false, false}, {true, false}, {true, true}};
    return tiers[tier - 1];
}

}  // namespace engine
