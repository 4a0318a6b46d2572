#pragma once
// Shows or hides the player's interface (the bars, buttons and the touch joystick), on the
// map scene's object "Settings". The player picks hidden or shown in the in-game menu; the
// choice takes effect when the menu closes, and while the menu is open the interface is
// always shown. Hiding draws both canvases through the player's camera with a culling mask
// that leaves out the UI layer.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"

namespace engine {
class Camera;
class Canvas;
class Text;
}  // namespace engine

namespace game {

class CanvasController : public engine::Component, public engine::SceneSingleton<CanvasController> {
public:
    NB_TYPENAME(CanvasController)
    NB_METHODS(CanvasController, engine::Component, {"ToggleCanvasBool", &CanvasController::ToggleCanvasBool},
               {"ToggleCanvasSettings", &CanvasController::ToggleCanvasSettings})

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Settings".
    static constexpr const char* kSingletonObject = "Settings";

    engine::Ref<engine::Canvas> playerCanvas;
    engine::Ref<engine::Canvas> joystickCanvas;
    engine::Ref<engine::Camera> cam;
    bool canvasHidden = false;          // the player chose to hide the interface
    bool canvasHiddenSettings = false;  // true while the in-game menu is open
    int cameraCanvasEnabled = ~0;       // culling mask of `cam` while the interface shows
    int cameraCanvasDisabled = 0;       // and while it is hidden (without the UI layer)
    engine::Ref<engine::Text> hideUIText;

    void Start() override;

    // The hide switch: flips the choice and relabels the switch; nothing changes on screen
    // until the menu closes.
    void ToggleCanvasBool();
    // True shows the interface, false hides it.
    void ToggleCanvas(bool status);
    // Follows the menu opening or closing.
    void ToggleCanvasSettings();
};

}  // namespace game
