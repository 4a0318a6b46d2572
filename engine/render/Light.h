#pragma once
// A light source. Directional lights light along their forward axis and may cast the
// shadow map; spot lights (the player's flashlight) and point lights fade out at `range`.
// A light switched off is a disabled component.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    NB_TYPENAME(Light)
    enum Type { Directional, Spot, Point };

    Type type = Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
    bool shadows = true;
    int cullingMask = ~0;  // layers this light lights
};

}  // namespace engine
