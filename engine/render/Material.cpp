/*
 * Reads and writes named colours, sending "_Color" to the `color` field and other names to the
 * map; reading an absent name adds no entry.
 */
#include "engine/render/Material.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    auto it = colors.find(property);
    return it == colors.end() ? Color::white() : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    if (property == "_Color") {
        color = value;
        return;
    }
    colors[property] = value;
}

}  // namespace engine
