#pragma once
// The root of a UI tree. Canvases draw on top of the 3D frame in ascending `sortingOrder`
// (ties: the canvas created first is below); the same order, reversed, decides which canvas
// takes a touch. A canvas nested inside another is laid out and drawn as part of its parent.
//
// ScreenSpaceOverlay canvases are always drawn. ScreenSpaceCamera canvases are drawn over the
// frame of `worldCamera`, and only while that camera is enabled and its culling mask holds the
// canvas object's layer (so a mask without the UI layer hides them, touches included); with
// no camera they act as overlays.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    NB_TYPENAME(Canvas)
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    // Screen pixels per canvas unit, from a CanvasScaler on the same object (1 without one).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // Drawn and hit this frame: active, enabled, and (camera mode) seen by its camera.
    bool IsVisible() const;
    // The canvas rectangle: the whole screen, in canvas units.
    UiPlacement RootPlacement(Vector2 screenSize) const;
    std::uint64_t serial() const { return creationSerial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t creationSerial = 0;
};

// Picks the canvas scale factor so one layout fits a phone-shaped and a desktop-shaped screen.
class CanvasScaler : public Component {
public:
    NB_TYPENAME(CanvasScaler)
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;               // ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize
    // 0 matches the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(Vector2 screenSize) const;
};

// Fades, disables and unblocks a whole subtree at once.
class CanvasGroup : public Component {
public:
    NB_TYPENAME(CanvasGroup)
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the drawing of its children to this object's rectangle; touches outside it do not
// reach them.
class RectMask2D : public Component {
public:
    NB_TYPENAME(RectMask2D)
};

}  // namespace engine
