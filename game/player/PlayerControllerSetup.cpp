/*
 * Builds the controller object of a map scene and links it to the things it switches.
 * SetUpPlayerController runs four helpers, which add the respawn points, the death view, the
 * living view and the respawn screen. Two lists carry most of the result: activateObjects for the
 * living view and disactivateObjects for the death view, which ends hidden. The player and its
 * interface have to exist before this runs, because they are looked up once and whatever is not
 * found is left out.
 */
#include "game/player/PlayerControllerSetup.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/IGameClock.h"
#include "game/common/MarkerGroups.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"
#include "game/player/PlayerController.h"
#include "game/player/RagDoll.h"

namespace game {

namespace {

// Each marker's position, rotation and name go to a new child of "Respawn points". The
// controller's Start collects these children; a teleport takes the player's heading from the
// rotation and keeps the name for the log. With no markers this only warns, and the player keeps
// its place.
void AddRespawnPoints(MapSceneContext& ctx, PlayerController& controller) {
    engine::GameObject* points = ctx.world.CreateGameObject("Respawn points", &controller.transform());
    for (engine::GameObject* marker : ctx.Markers(MarkerGroups::RespawnPoints)) {
        if (!marker) continue;
        engine::GameObject* point = ctx.world.CreateGameObject(marker->name(), &points->transform());
        point->transform().SetPositionAndRotation(marker->transform().position(),
                                                  marker->transform().rotation());
    }
    if (points->transform().childCount() == 0)
        ctx.world.log().Warning("Player Controller: the map \"" + ctx.sceneName + "\" has no respawn points");
    controller.respawnPointsObject = &points->transform();
}

// Whatever joins disactivateObjects here shows from death to respawn. The doll is instantiated
// once and serves every death; if it has no Rigidbody, OnDeath skips the push.
void AddDeathView(MapSceneContext& ctx, PlayerController& controller) {
    engine::GameObject* doll = ctx.world.Instantiate(RagDollPrefab());
    controller.playerRigdoll = doll;
    controller.dollRig = doll->GetComponent<engine::Rigidbody>();

    engine::GameObject* view = ctx.world.CreateGameObject("Doll Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    camera->depth = 1;  // over the player's camera should both ever be on
    view->AddComponent<RagDollCamera>()->target = &doll->transform();
    // As a child of the camera object the light goes on and off with it and needs no list entry of
    // its own; whether it is enabled is decided at each death.
    engine::GameObject* lightObject = ctx.world.CreateGameObject("Doll Light", &view->transform());
    auto* light = lightObject->AddComponent<engine::Light>();
    light->type = engine::Light::Point;
    light->range = 8.0f;
    light->shadows = false;
    controller.dollCamera = camera;
    controller.dollLight = light;

    controller.disactivateObjects.emplace_back(doll);
    controller.disactivateObjects.emplace_back(view);

    // The countdown text needs the scene's canvas; without one the death view simply has no text.
    if (ctx.canvas) {
        engine::Text* countdown = engine::ui::CreateText(*ctx.canvas, "Respawn countdown", "", 40);
        engine::ui::Place(*countdown->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                          {600.0f, 80.0f});
        countdown->alignment = engine::TextAnchor::MiddleCenter;
        countdown->raycastTarget = false;
        auto* follow = countdown->gameObject().AddComponent<RespawnCountdownText>();
        follow->text = countdown;
        follow->controller = &controller;
        controller.disactivateObjects.emplace_back(&countdown->gameObject());
    }
}

// Controls are found by their exact names, so one renamed elsewhere is skipped without a warning
// and stays on during the death view. The camera comes from PlayerCamera instead, and its whole
// object is switched.
void AddLivingView(MapSceneContext& ctx, PlayerController& controller) {
    // The player's own view and controls go while the death view is on.
    if (PlayerCamera* playerCamera = PlayerCamera::instance(ctx.world))
        if (engine::Camera* camera = playerCamera->playerCamera.get())
            controller.activateObjects.emplace_back(&camera->gameObject());
    // Every control of the living player (a dead player has nothing to press) and the
    // overlays on the living view: the damage vignette, opaque at death, and the screen
    // noise, which no nextbot updates while the player is dead, would grey out the death view.
    for (const char* name : {"JoystickField", "Camera Field", "JumpButton", "CrouchButton", "RunButton",
                             "FlashlightButton", "HealthPanel", "Stamina", "Vignette", "Noise"})
        if (engine::GameObject* control = ctx.world.Find(name))
            controller.activateObjects.emplace_back(control);
    // FL has to be set by now: OnDeath reads this link to decide whether the doll's light shines.
    if (Player* player = Player::instance(ctx.world)) controller.playerLight = player->FL;
}

// The screen is on neither list, since it must wait for the countdown and not appear at the moment
// of death: ShowRespawnScreen turns it on and RespawnPlayer turns it off.
void AddRespawnScreen(MapSceneContext& ctx, PlayerController& controller) {
    engine::Canvas* canvas = engine::ui::CreateCanvas(ctx.world, "Respawn Canvas", 10, {1280.0f, 720.0f});
    engine::GameObject& screen = canvas->gameObject();
    engine::Image* shade = engine::ui::CreateImage(screen, "Shade", {0.0f, 0.0f, 0.0f, 0.6f});
    shade->rectTransform()->Stretch();
    engine::Text* title = engine::ui::CreateText(screen, "Title", "You died", 56);
    engine::ui::Place(*title->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 90.0f});
    title->alignment = engine::TextAnchor::MiddleCenter;
    // Drawn like the game's other buttons: the rounded button picture and a large label.
    engine::Button* button = engine::ui::CreateButton(screen, "Respawn", "Respawn");
    engine::ui::Place(*button->GetComponent<engine::RectTransform>(), {0.5f, 0.5f}, {0.5f, 0.5f},
                      {0.0f, -40.0f}, {320.0f, 90.0f});
    if (auto* background = button->GetComponent<engine::Image>()) {
        background->sprite =
            engine::Texture::Load(ContentPath(ctx.world, "pictures/ui/button.png"), &ctx.world.log());
        background->color = engine::Color::white();
    }
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>()) {
        label->fontSize = 40;
        label->color = {0.16f, 0.18f, 0.22f, 1.0f};
    }
    button->onClick.Subscribe(controller, [c = &controller] { c->RespawnPlayer(); });
    screen.SetActive(false);
    controller.respawnCanvas = &screen;
}

}  // namespace

// The helpers come first because the loop after them hides just what is on disactivateObjects by
// then; an active object added to that list later would stay visible until the first respawn.
void SetUpPlayerController(MapSceneContext& ctx) {
    engine::GameObject* object = ctx.world.CreateGameObject("Player Controller");
    auto* controller = object->AddComponent<PlayerController>();
    AddRespawnPoints(ctx, *controller);
    AddDeathView(ctx, *controller);
    AddLivingView(ctx, *controller);
    AddRespawnScreen(ctx, *controller);
    // The death view starts hidden; the respawn screen is hidden above.
    for (const auto& hidden : controller->disactivateObjects)
        if (engine::GameObject* go = hidden.get()) go->SetActive(false);
    controller->timer = IGameClock::instance(ctx.world);  // usually set up later; the timer links itself
}

}  // namespace game
