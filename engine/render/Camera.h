#pragma once
// A view into the scene. Cameras draw in order of `depth` (lower first) onto the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Camera : public Component {
public:
    NB_TYPENAME(Camera)
    enum ClearFlags { Skybox, SolidColor, DepthOnly };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    int cullingMask = ~0;  // bit per layer: objects on a layer not in it are not drawn
    ClearFlags clearFlags = Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main(World& world);

    // Screen size in pixels (the Display's, 1280x720 when there is none).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Pixels from the bottom-left, z = distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Direction from the camera through a screen pixel, normalised.
    Vector3 ScreenPointToRayDirection(Vector2 screen) const;
};

}  // namespace engine
