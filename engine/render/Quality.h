#pragma once
// Quality levels ("Very Low" .. "Ultra", 0..5) and graphics tiers (1..3), each a preset that
// the renderer reads every frame.
#include <string>
#include <vector>

namespace engine {

class World;

struct QualityPreset {
    std::string name;
    bool shadows;
    int shadowResolution;  // shadow map side in pixels
    float shadowDistance;  // metres from the camera covered by the shadow map
    float lodBias;         // > 1 keeps detailed levels further away
    int maxLights;         // spot and point lights per object
    // Share of the window's width and height the 3D scene is drawn at (then stretched to
    // fill it): below 1 the levels meant for software GL and slow machines shade far fewer
    // pixels. The UI stays sharp at the full size.
    float renderScale = 1.0f;
    bool perVertexLighting = false;  // true: light per vertex whatever the graphics tier
};

struct TierPreset {
    bool perPixelLighting;  // false: lighting per vertex
    bool softShadows;       // filtered shadow edges
};

class QualitySettings {
public:
    explicit QualitySettings(World&) {}

    static const std::vector<QualityPreset>& Presets();
    std::vector<std::string> names() const;

    int GetQualityLevel() const { return level; }
    // Clamped to 0..5.
    void SetQualityLevel(int index);
    const QualityPreset& current() const { return Presets()[static_cast<std::size_t>(level)]; }

    int graphicsTier() const { return tier; }
    // Clamped to 1..3.
    void SetGraphicsTier(int value);
    const TierPreset& tierPreset() const;

private:
    int level = 3;
    int tier = 3;
};

}  // namespace engine
