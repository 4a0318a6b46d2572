#pragma once
// The in-game menu of a map scene: its button (and, on the desktop, the Escape key)
// opens and closes the settings panel. While the panel is open the touch joystick is gone
// and the timer stands still; offline the nextbots pause and the player is frozen too. Every
// opening and closing plays the click sound.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"

namespace engine {
class GameObject;
}

namespace game {

class SettingsController;

class GameMenu : public engine::Component, public engine::SceneSingleton<GameMenu> {
public:
    NB_TYPENAME(GameMenu)
    NB_METHODS(GameMenu, engine::Component, {"ToggleSettings", &GameMenu::ToggleSettingsButton})

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the one
    // that registered itself when it started; nullptr before.
    static constexpr const char* kSingletonObject = "";

    bool settings = false;  // the panel is open
    engine::Ref<engine::GameObject> settingsPanel;
    // The settings screen inside the panel. The panel starts closed, so the screen itself
    // starts only when first opened: the menu puts the stored settings back at map start.
    engine::Ref<SettingsController> settingsScreen;

    void Start() override;
    void Update() override;

    // The menu button: opens a closed panel, closes an open one.
    void ToggleSettings();
    // Shows (true) or hides (false) the panel and everything that goes with it; `settings`
    // stays as it is.
    void ToggleSettings(bool _settings);

private:
    void ToggleSettingsButton() { ToggleSettings(); }
};

}  // namespace game
