/*
 * Switches the joystick and player canvases between overlay drawing and drawing through `cam`, and
 * sets that camera's culling mask to match. ToggleCanvasBool only records the player's choice;
 * ToggleCanvasSettings works out from it what to show and passes that to ToggleCanvas.
 */
#include "game/frontend/CanvasController.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerCamera.h"

namespace game {

void CanvasController::Start() {
    RegisterSingleton(world(), this);
    if (PlayerCamera* look = PlayerCamera::instance(world()))
        if (engine::Camera* camera = look->playerCamera.get()) cameraCanvasEnabled = camera->cullingMask;
}

void CanvasController::ToggleCanvasBool() {
    canvasHidden = !canvasHidden;
    if (engine::Text* label = hideUIText.get()) label->text = canvasHidden ? "Show UI" : "Hide UI";
}

void CanvasController::ToggleCanvas(bool status) {
    const engine::RenderMode mode =
        status ? engine::RenderMode::ScreenSpaceOverlay : engine::RenderMode::ScreenSpaceCamera;
    for (const auto& canvas : {joystickCanvas, playerCanvas})
        if (engine::Canvas* c = canvas.get()) {
            c->renderMode = mode;
            c->worldCamera = cam;
        }
    if (engine::Camera* camera = cam.get())
        camera->cullingMask = status ? cameraCanvasEnabled : cameraCanvasDisabled;
}

void CanvasController::ToggleCanvasSettings() {
    // Uses the flag from before the flip. With the interface set to hidden, opening the menu (flag
    // false) gives true and shows it; closing (flag true) gives false and hides it.
    const bool status = !canvasHidden || !canvasHiddenSettings;
    canvasHiddenSettings = !canvasHiddenSettings;
    ToggleCanvas(status);
}

}  // namespace game
