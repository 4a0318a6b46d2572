/*
 * Builds the in-game menu in code and links it to the player, the camera, the sounds and the
 * adverts. SetUpInGameMenu creates the components that act (scene restarts, canvas control, menu)
 * before the panel, because the panel's buttons are bound to them as they are made. The adverts
 * come after the menu canvas, which is one of the objects handed to the interstitial. Objects the
 * map may lack, such as the player's canvas or the joystick, are tested first and their links left
 * out.
 */
#include "game/frontend/InGameMenuSetup.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/frontend/AdInterstitialController.h"
#include "game/frontend/AdvertsBuild.h"
#include "game/frontend/CanvasController.h"
#include "game/frontend/ConsoleDebug.h"
#include "game/frontend/GameDebug.h"
#include "game/frontend/GameMenu.h"
#include "game/frontend/PlayerSceneManager.h"
#include "game/frontend/SettingsController.h"
#include "game/frontend/SettingsPanelBuild.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

// Over the player's controls and the respawn screen, under adverts.
constexpr int kMenuCanvasOrder = 20;

// Anchored to the panel's bottom centre, with `x` counted from the middle. The four callers use
// -345, -115, 115 and 345, which are 230 apart, so buttons 200 wide leave gaps of 30.
engine::Button* PanelButton(engine::GameObject& panel, const std::string& name, const std::string& label,
                            float x) {
    engine::Button* button = engine::ui::CreateButton(panel, name, label);
    engine::ui::Place(*button->GetComponent<engine::RectTransform>(), {0.5f, 0}, {0.5f, 0}, {x, 30},
                      {200, 64}, {0.5f, 0});
    if (engine::Text* text = button->gameObject().GetComponentInChildren<engine::Text>(true))
        text->fontSize = 22;
    return button;
}

// The button runs `action` on `target` while the target lives.
template <class T, class F>
void OnClick(engine::Button& button, T* target, F action) {
    // `target` is also the subscription's owner, which ties the captured raw pointer to the
    // lifetime of the object it points to.
    button.onClick.Subscribe(*target, [target, action] { action(*target); });
}

// The canvas control on "Settings": the player's canvas, the joystick's own canvas inside
// it, the player's camera and the mask that leaves the interface out.
CanvasController* AddCanvasControl(MapSceneContext& ctx, engine::GameObject& settings) {
    auto* control = settings.AddComponent<CanvasController>();
    if (ctx.canvas) control->playerCanvas = ctx.canvas->GetComponent<engine::Canvas>();
    // Looked up by object name, so renaming "JoystickField" in a scene drops this link without a
    // message.
    if (engine::GameObject* field = ctx.world.Find("JoystickField")) {
        auto* joystick = field->GetComponent<engine::Canvas>();
        // A canvas is added when the field has none, so `joystickCanvas` is set whenever the field
        // exists.
        control->joystickCanvas = joystick ? joystick : field->AddComponent<engine::Canvas>();
    }
    if (PlayerCamera* look = PlayerCamera::instance(ctx.world))
        if (engine::Camera* camera = look->playerCamera.get()) {
            control->cam = camera;
            // Both masks are taken from the camera as it is now; a later change to its culling
            // mask does not reach them. The second is the first with the UI bit cleared: if the
            // mask were 1111 and the UI bit 0100, it would be 1011.
            control->cameraCanvasEnabled = camera->cullingMask;
            control->cameraCanvasDisabled = camera->cullingMask & ~engine::Layers::Mask(engine::Layers::UI);
        }
    return control;
}

// Builds the panel and everything in it, and returns it still active; the caller stores it in the
// menu and hides it.
engine::GameObject* BuildPanel(MapSceneContext& ctx, engine::GameObject& root, GameMenu& menu,
                               CanvasController& canvases, PlayerSceneManager& scenes) {
    engine::Image* panelImage = engine::ui::CreateImage(root, "Settings Panel", {0.05f, 0.06f, 0.09f, 0.92f});
    engine::GameObject& panel = panelImage->gameObject();
    engine::ui::Place(*panelImage->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {980, 600});

    engine::Text* title = engine::ui::CreateText(panel, "Title", "Settings", 36);
    engine::ui::Place(*title->rectTransform(), {0, 1}, {1, 1}, {0, -16}, {0, 50}, {0.5f, 1});
    title->alignment = engine::TextAnchor::MiddleCenter;
    // The title is only for show, so it must not catch pointer input.
    title->raycastTarget = false;

    engine::RectTransform* content = engine::ui::CreateRect(panel, "Content");
    engine::ui::Place(*content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The insets keep the settings screen clear of its neighbours: the buttons end at 30 + 64 = 94
    // from the bottom, under 120, and the title at 16 + 50 = 66 from the top, above 90. In a panel
    // of 980 x 600 this leaves 900 x 390.
    content->SetOffsetMin({40, 120});
    content->SetOffsetMax({-40, -90});
    menu.settingsScreen = BuildSettingsPanel(ctx.world, content->gameObject());

    engine::Button* hide = PanelButton(panel, "Hide UI", "Hide UI", -345);
    // The controller gets the button's own label, so the object that does the switching can also
    // reach its caption.
    canvases.hideUIText = hide->gameObject().GetComponentInChildren<engine::Text>(true);
    OnClick(*hide, &canvases, [](CanvasController& c) { c.ToggleCanvasBool(); });
    OnClick(*PanelButton(panel, "Restart", "Restart", -115), &scenes,
            [](PlayerSceneManager& s) { s.Restart(); });
    OnClick(*PanelButton(panel, "Main Menu", "Main Menu", 115), &scenes,
            [](PlayerSceneManager& s) { s.GoMenu(); });
    OnClick(*PanelButton(panel, "Close", "Close", 345), &menu, [](GameMenu& m) { m.ToggleSettings(); });
    return &panel;
}

// The lists are filled once, from what exists at this moment. An audio source created later is not
// in `audioSources`, which is why this has to run after the steps that make the map's sounds.
void AddInterstitial(MapSceneContext& ctx, engine::GameObject& ads, engine::GameObject& menuCanvas) {
    auto* interstitial = ads.AddComponent<AdInterstitialController>();
    if (ctx.canvas) interstitial->adsObjects.emplace_back(ctx.canvas);
    interstitial->adsObjects.emplace_back(&menuCanvas);
    // The map's sounds go quiet under the advert.
    for (engine::AudioSource* source : ctx.world.FindObjectsOfType<engine::AudioSource>())
        interstitial->audioSources.emplace_back(source);
    interstitial->player = Player::instance(ctx.world);
    // This link is how the player controller reaches the advert; a map without a controller goes
    // without it.
    if (PlayerController* controller = PlayerController::instance(ctx.world))
        controller->interstitialAdManager = interstitial;
}

void AddDiagnostics(MapSceneContext& ctx) {
    engine::GameObject* debug = ctx.world.CreateGameObject("Debug");
    debug->AddComponent<ConsoleDebug>();
    auto* counter = debug->AddComponent<GameDebug>();
    // The console and the counter exist in every map, but the counter gets its text only where
    // there is a player canvas to hold it.
    if (!ctx.canvas) return;
    engine::Text* fps = engine::ui::CreateText(*ctx.canvas, "FPS", "", 20);
    // Starts at x 170, past the menu button's right edge at 20 + 130 = 150 when both canvases
    // scale alike.
    engine::ui::Place(*fps->rectTransform(), {0, 1}, {0, 1}, {170, -28}, {90, 30}, {0, 1});
    fps->raycastTarget = false;
    counter->fpsText = fps;
}

}  // namespace

void SetUpInGameMenu(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    engine::GameObject* settings = world.Find("Settings");
    // A scene may bring its own "Settings" object; its other components are kept and the new ones
    // added beside them.
    if (!settings) settings = world.CreateGameObject("Settings");
    auto* scenes = settings->AddComponent<PlayerSceneManager>();
    CanvasController* canvases = AddCanvasControl(ctx, *settings);

    engine::Canvas* canvas = engine::ui::CreateCanvas(world, "Menu Canvas", kMenuCanvasOrder, {1280, 720});
    engine::GameObject& root = canvas->gameObject();
    // The menu component and its open button sit on the canvas root, not on the panel, so they
    // stay active while the panel is hidden.
    auto* menu = root.AddComponent<GameMenu>();
    engine::Button* open = engine::ui::CreateButton(root, "Settings Button", "Menu");
    engine::ui::Place(*open->GetComponent<engine::RectTransform>(), {0, 1}, {0, 1}, {20, -20}, {130, 60},
                      {0, 1});
    if (engine::Text* text = open->gameObject().GetComponentInChildren<engine::Text>(true))
        text->fontSize = 24;
    OnClick(*open, menu, [](GameMenu& m) { m.ToggleSettings(); });
    engine::GameObject* panel = BuildPanel(ctx, root, *menu, *canvases, *scenes);
    menu->settingsPanel = panel;
    // Hidden only after it is fully built and linked, so play starts with just the open button
    // showing.
    panel->SetActive(false);

    engine::GameObject* ads = BuildAdverts(world, false);
    AddInterstitial(ctx, *ads, root);
    AddDiagnostics(ctx);
}

}  // namespace game
