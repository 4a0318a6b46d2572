#pragma once
// The per-World scene lighting settings: fog, skybox and ambient light.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class World;

class RenderSettings {
public:
    enum FogMode { Linear, Exponential, ExponentialSquared };

    explicit RenderSettings(World&) {}

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // Drawn by cameras that clear to the skybox: a vertical gradient from "_SkyTint" (or
    // "_Tint", or its colour) at the top to "_GroundColor" (or a darker sky) at the bottom.
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.36f, 0.38f, 0.42f, 1.0f};

    // Fog factor at a distance from the camera: 1 = no fog, 0 = all fog colour.
    float FogFactor(float distance) const;
};

}  // namespace engine
