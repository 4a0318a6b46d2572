/*
 * Opens and closes the settings panel and brings the joystick, timer, canvases, nextbots and
 * player in line with it. Escape and the menu button both reach ToggleSettings(), which flips
 * `settings` and passes it to ToggleSettings(bool), where the work is done. The scene's singletons
 * are looked up on each call, and an absent one is skipped.
 */
#include "game/frontend/GameMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/common/RoomSession.h"
#include "game/frontend/CanvasController.h"
#include "game/frontend/SettingsController.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"
#include "game/world/AudioDontDestroyOnload.h"
#include "game/world/Timer.h"

namespace game {

void GameMenu::Start() {
    RegisterSingleton(world(), this);
    if (SettingsController* screen = settingsScreen.get())
        if (!screen->isActiveAndEnabled()) screen->Restore();
}

void GameMenu::Update() {
    engine::Input* input = world().TryService<engine::Input>();
    if (!input) return;
    if (!input->GetKeyDown(engine::Key::Escape)) return;
    // Escape in a text field ends the typing, not the game.
    if (auto* ui = world().TryService<engine::UiSystem>(); ui && ui->focusedField()) return;
    ToggleSettings();
}

void GameMenu::ToggleSettings() {
    settings = !settings;
    ToggleSettings(settings);
}

void GameMenu::ToggleSettings(bool _settings) {
    if (engine::GameObject* panel = settingsPanel.get()) panel->SetActive(_settings);
    CanvasController* canvases = CanvasController::instance(world());
    if (canvases)
        if (engine::Canvas* joystick = canvases->joystickCanvas.get())
            joystick->gameObject().SetActive(!_settings);
    if (Timer* timer = Timer::instance(world())) timer->SetEnabled(!_settings);
    if (AudioDontDestroyOnload* click = AudioDontDestroyOnload::instance(world())) click->PlayAudio();
    // CanvasController flips its own open flag here and is not told `_settings`, so calls to this
    // overload must alternate between true and false to keep the two in step.
    if (canvases) canvases->ToggleCanvasSettings();

    NextbotsController* nextbots = NextbotsController::instance(world());
    Player* player = Player::instance(world());
    if (_settings) {
        if (nextbots) nextbots->PauseAll();
        // The multiplayer check covers only the freeze; PauseAll is called either way.
        if (!session::Of(world()).IsMultiplayer() && player) player->isFreezing = true;
    } else {
        if (nextbots) nextbots->UnpauseAll();
        if (player) player->isFreezing = false;
    }
}

}  // namespace game
