#pragma once
// Surface look of a renderer: colour, picture and named colour properties ("_Tint" on a
// skybox gives the fog colour of the hardest difficulty). Shared between renderers.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::white();
    // Loaded on first draw when `texture` is empty (a missing file is logged once).
    std::string texturePath;
    std::shared_ptr<Texture> texture;
    bool unlit = false;
    bool transparent = false;  // alpha blended, drawn after the opaque objects
    float alphaCutoff = 0.0f;  // > 0: pixels with less alpha are dropped
    std::map<std::string, Color> colors;

    Material() = default;
    explicit Material(Color c, std::string n = {}) : name(std::move(n)), color(c) {}

    bool HasColor(const std::string& property) const { return colors.count(property) != 0; }
    // The named colour; `color` for "_Color", white when absent.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    // The "_MainTex" property: the texture the surface is drawn with.
    void SetMainTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
};

}  // namespace engine
