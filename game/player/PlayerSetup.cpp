#include "game/player/PlayerSetup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/MarkerGroups.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerConsoleLine.h"
#include "game/player/PlayerHeadBob.h"
#include "game/player/PlayerSounds.h"
#include "game/player/PlayerSoundsContent.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// A UI picture of content/pictures/ui, or none (the caller's plain colour shows instead).
std::shared_ptr<engine::Texture> UiPicture(engine::World& world, const std::string& file) {
    std::string path = ContentPath(world, "pictures/ui/" + file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    return engine::Texture::Load(path, &world.log());
}

// The damage vignette when its picture is missing: clear in the middle, white at the edges,
// so the tint darkens the borders only.
std::shared_ptr<engine::Texture> MakeVignette() {
    constexpr int n = 128;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
            float a = std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * a * 255.0f);
        }
    return engine::Texture::FromPixels(n, n, std::move(px));
}

// A button held down: `press` on the finger's down, `release` on its up (the microphone
// talks while held).
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    NB_TYPENAME(HoldButton)
    std::function<void(bool)> onHold;
    void OnPointerDown(const engine::PointerEventData&) override {
        if (onHold) onHold(true);
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        if (onHold) onHold(false);
    }
};

struct Ui {
    engine::World& world;

    GameObject* Node(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 pos, Vector2 size) {
        engine::RectTransform* r = engine::ui::CreateRect(parent, name);
        r->gameObject().SetLayer(engine::Layers::UI);
        engine::ui::Place(*r, anchorMin, anchorMax, pos, size, pivot);
        return &r->gameObject();
    }
    GameObject* Stretch(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
        return Node(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
    engine::Image* Picture(GameObject& go, const std::string& file, Color color, bool raycast) {
        auto* img = go.AddComponent<engine::Image>();
        img->sprite = file.empty() ? nullptr : UiPicture(world, file);
        img->color = color;
        img->raycastTarget = raycast;
        return img;
    }
    engine::Text* Label(GameObject& go, const std::string& text, int size, engine::TextAnchor align) {
        auto* t = go.AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = align;
        t->color = Color::white();
        t->raycastTarget = false;
        t->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
        return t;
    }
    // A round touch button: a touch area (clear, takes touches) with a tinted icon above it.
    // Without its picture the icon is a plain square with a letter on it.
    GameObject* RoundButton(GameObject& parent, const std::string& name, const std::string& picture,
                            const std::string& letter, Vector2 anchor, Vector2 pos, float size,
                            engine::Image*& area, engine::Image*& icon) {
        GameObject* go = Node(parent, name, anchor, anchor, {0.5f, 0.5f}, pos, {size, size});
        area = Picture(*go, "", Color{1, 1, 1, 0}, true);
        auto* button = go->AddComponent<engine::Button>();
        button->transition = engine::Selectable::Transition::None;
        GameObject* iconGo = Stretch(*go, "Icon", {0, 0}, {1, 1});
        icon = Picture(*iconGo, picture, Color::white(), false);
        if (!icon->sprite) {
            GameObject* l = Stretch(*iconGo, "Letter", {0, 0}, {1, 1});
            Label(*l, letter, static_cast<int>(size * 0.4f), engine::TextAnchor::MiddleCenter);
        }
        return go;
    }
};

}  // namespace

void ApplyPlayerTuning(Player& player) {
    player.playerGravityMultiplier = PlayerTuning::playerGravityMultiplier;
    player.jumpForce = PlayerTuning::jumpForce;
    player.viscosityMultiplier = PlayerTuning::viscosityMultiplier;
    player.fallDelta = PlayerTuning::fallDelta;
    player.ladderClimbingMultiplier = PlayerTuning::ladderClimbingMultiplier;
}

GameObject* CreatePlayerBody(engine::World& world, Vector3 position) {
    GameObject* go = world.CreateGameObject("Player");
    go->SetTag("Player");
    go->transform().SetPositionAndRotation(position, engine::Quaternion::identity());

    // Order matters: the body's step runs before the head bob reads its speed.
    auto* cc = go->AddComponent<engine::CharacterController>();
    auto* stepSource = go->AddComponent<engine::AudioSource>();
    stepSource->playOnAwake = false;
    stepSource->spatialBlend = 0.0f;
    auto* player = go->AddComponent<Player>();
    auto* sounds = go->AddComponent<PlayerSounds>();
    auto* bob = go->AddComponent<PlayerHeadBob>();

    ApplyPlayerTuning(*player);
    const float height = 10.0f * player->playerRadius;
    cc->height = height;
    cc->radius = PlayerTuning::controllerRadius;
    cc->center = {0, height / 2.0f, 0};
    cc->stepOffset = PlayerTuning::stepOffset;
    cc->slopeLimit = PlayerTuning::slopeLimit;
    player->playerCharacterController = cc;
    player->healthBar.SetValue(Player::kFullHealth);
    player->famineBar.SetValue(100);
    player->thirstBar.SetValue(100);

    GameObject* voice = world.CreateGameObject("Player Audio", &go->transform());
    auto* named = voice->AddComponent<engine::AudioSource>();
    named->playOnAwake = false;
    named->spatialBlend = 0.0f;
    named->maxDistance = 30.0f;
    sounds->playerAudiosSource = named;
    PlayerSoundTables& tables = LoadPlayerSoundTables(world);
    sounds->stepSoundsAttributes = tables.steps;
    sounds->playerSoundsAttributes = tables.named;

    const float eye = height * Player::cameraHeight;
    GameObject* mountGo = world.CreateGameObject("Camera Mount", &go->transform());
    mountGo->transform().SetLocalPosition({0, eye, 0});
    auto* mount = mountGo->AddComponent<PlayerCameraTransform>();
    mount->localPosition = {0, eye, 0};
    player->camPos = mount;
    bob->headBob = mount;
    bob->startBobVertical = eye;

    GameObject* camGo = world.CreateGameObject("Main Camera", &mountGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->nearClipPlane = 0.05f;
    cam->fieldOfView = 70.0f;
    camGo->AddComponent<engine::AudioListener>();

    GameObject* flGo = world.CreateGameObject("FL", &camGo->transform());
    auto* fl = flGo->AddComponent<engine::Light>();
    fl->type = engine::Light::Spot;
    fl->range = 25.0f;
    fl->spotAngle = 55.0f;
    fl->intensity = 1.0f;  // with the sky light indoors, a soft patch rather than a glare
    fl->color = {1.0f, 0.96f, 0.86f, 1.0f};
    fl->shadows = false;
    fl->SetEnabled(false);  // the flashlight starts off
    player->FL = fl;
    return go;
}

void CreatePlayerControls(engine::World& world, GameObject& canvas, GameObject& playerGo) {
    Player* player = playerGo.GetComponent<Player>();
    if (!player) return;
    Ui ui{world};
    const engine::TextAnchor left = engine::TextAnchor::MiddleLeft;
    // The canvas matches the height of a 1280x720 reference, so a phone held upright gets a
    // narrow canvas (about 405 units wide): there the stick takes the left half and the
    // buttons stand in one column at the right, above the health panel.
    const engine::Display& display = world.Service<engine::Display>();
    const bool portrait = display.height() > display.width();
    const float fieldRight = portrait ? 0.5f : 0.4f;

    // Bottom of the stack: the vignette (takes no touches), then the two drag areas, then
    // the HUD and the buttons on top.
    GameObject* vignette = ui.Stretch(canvas, "Vignette", {0, 0}, {1, 1});
    auto* vig = ui.Picture(*vignette, "vignette.png", Color{0, 0, 0, 0.5f}, false);
    if (!vig->sprite) vig->sprite = MakeVignette();
    player->vingete = vig;

    GameObject* lookField = ui.Stretch(canvas, "Camera Field", {fieldRight, 0.0f}, {1.0f, 1.0f});
    ui.Picture(*lookField, "", Color{1, 1, 1, 0}, true);
    auto* look = lookField->AddComponent<PlayerCamera>();
    look->cameraPos = player->camPos;
    look->cameraBody = &playerGo.transform();
    if (auto* cam = playerGo.GetComponentInChildren<engine::Camera>(true)) look->playerCamera = cam;

    GameObject* field = ui.Stretch(canvas, "JoystickField", {0.0f, 0.0f}, {fieldRight, 0.85f});
    ui.Picture(*field, "", Color{1, 1, 1, 0}, true);
    auto* joy = field->AddComponent<JoystickController>();
    joy->joystickSize = 90.0f;
    joy->dotSize = portrait ? 80.0f : 100.0f;
    const Vector2 rest = portrait ? Vector2{105.0f, 230.0f} : Vector2{200.0f, 190.0f};
    const float ringSize = portrait ? 180.0f : 230.0f;
    GameObject* ring = ui.Node(*field, "Joystick", {0, 0}, {0, 0}, {0.5f, 0.5f}, rest, {ringSize, ringSize});
    ui.Picture(*ring, "joystick_base.png", joy->disabledButtonColor, false);
    GameObject* knob =
        ui.Node(*field, "Dot", {0, 0}, {0, 0}, {0.5f, 0.5f}, rest, {joy->dotSize, joy->dotSize});
    ui.Picture(*knob, "joystick_knob.png", joy->disabledButtonColor, false);
    joy->joystick = ring;
    joy->dot = knob;
    joy->controllableObject = &playerGo;

    // HUD at the bottom centre, between the stick and the buttons (the top of the screen
    // holds the timer and the item counters): the health, famine and thirst texts, the
    // stamina bar above them, and the console line near the top.
    GameObject* staminaFrame =
        ui.Node(canvas, "Stamina", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 84}, {330, 12});
    GameObject* staminaBar = ui.Stretch(*staminaFrame, "StaminaBar", {0, 0}, {1, 1});
    auto* staminaFill = ui.Picture(*staminaBar, "stamina_fill.png", Color{1.0f, 0.85f, 0.25f, 0.9f}, false);
    staminaFill->SetEnabled(false);  // shown only while stamina is below full
    player->staminaBar = staminaBar;

    GameObject* panel = ui.Node(canvas, "HealthPanel", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {330, 56});
    ui.Picture(*panel, "panel.png", Color{1, 1, 1, 0.7f}, false);
    player->healthPanel = panel;
    struct BarSpec {
        const char* name;
        const char* label;
        PlayerBar* bar;
        float x;
        Color color;
    };
    const BarSpec bars[] = {{"Health", "Health", &player->healthBar, 16, Color{1.0f, 0.45f, 0.45f, 1}},
                            {"Famine", "Food", &player->famineBar, 124, Color{1.0f, 0.8f, 0.45f, 1}},
                            {"Thirst", "Water", &player->thirstBar, 232, Color{0.5f, 0.8f, 1.0f, 1}}};
    for (const BarSpec& b : bars) {
        GameObject* l = ui.Node(*panel, std::string(b.name) + "Label", {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                {b.x, 12}, {100, 22});
        ui.Label(*l, b.label, 14, left)->color = b.color;
        GameObject* v = ui.Node(*panel, std::string(b.name) + "Text", {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                {b.x, -9}, {100, 28});
        b.bar->valueText = ui.Label(*v, std::to_string(b.bar->value), 22, left);
    }

    GameObject* console =
        ui.Node(canvas, "ConsoleLine", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -110}, {800, 36});
    player->consoleT = ui.Label(*console, "", 20, engine::TextAnchor::MiddleCenter);
    player->consoleA = console->AddComponent<PlayerConsoleLine>();

    // Buttons at the bottom right, in thumb reach; the flashlight at the top right (on an
    // upright phone at the top of the buttons' column, under the timer and the counters).
    engine::Image *area = nullptr, *icon = nullptr;
    const Vector2 br{1, 0};
    GameObject* jump = ui.RoundButton(canvas, "JumpButton", "button_jump.png", "J", br,
                                      portrait ? Vector2{-75, 200} : Vector2{-130, 150},
                                      portrait ? 120.0f : 150.0f, area, icon);
    jump->GetComponent<engine::Button>()->onClick.Subscribe(*joy, [joy] { joy->UpButton(); });
    joy->button.push_back(area);
    joy->buttonsImages.push_back(icon);
    GameObject* crouch = ui.RoundButton(canvas, "CrouchButton", "button_crouch.png", "C", br,
                                        portrait ? Vector2{-75, 335} : Vector2{-300, 85},
                                        portrait ? 90.0f : 115.0f, area, icon);
    crouch->GetComponent<engine::Button>()->onClick.Subscribe(*joy, [joy] { joy->DownButton(); });
    joy->button.push_back(area);
    joy->buttonsImages.push_back(icon);
    GameObject* run = ui.RoundButton(canvas, "RunButton", "button_run.png", "R", br,
                                     portrait ? Vector2{-75, 440} : Vector2{-130, 320},
                                     portrait ? 90.0f : 115.0f, area, icon);
    run->GetComponent<engine::Button>()->onClick.Subscribe(*joy, [joy] { joy->SpeedUpButton(); });
    icon->color = joy->dishighlightedSpeedUpButtonColor;  // the run button starts off
    joy->button.push_back(area);
    joy->buttonsImages.push_back(icon);

    GameObject* flash = ui.RoundButton(
        canvas, "FlashlightButton", "button_flashlight.png", "F", portrait ? Vector2{1, 0} : Vector2{1, 1},
        portrait ? Vector2{-75, 536} : Vector2{-70, -70}, portrait ? 80.0f : 90.0f, area, icon);
    icon->color = joy->dishighlightedSpeedUpButtonColor;
    // Tied to the player; the icon and the joystick may go first.
    flash->GetComponent<engine::Button>()->onClick.Subscribe(
        *player,
        [p = player, img = engine::Ref<engine::Image>(icon), j = engine::Ref<JoystickController>(joy)] {
            engine::Light* fl = p->FL.get();
            bool on = fl ? !fl->enabled() : false;
            if (fl) fl->SetEnabled(on);
            if (img && j) img->color = on ? j->enabledButtonColor : j->dishighlightedSpeedUpButtonColor;
            p->ToggleFL(on);
        });

    // Playing as a nextbot: its picture where the health panel was, its sound switch under
    // the flashlight and the switch to the next nextbot above the crouch button. All wait
    // hidden until the player takes a nextbot; the nextbots' set-up wires the switch.
    GameObject* nbIcon = ui.Node(canvas, "NBIcon", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12}, {80, 80});
    auto* nbPicture = nbIcon->AddComponent<engine::RawImage>();
    nbPicture->raycastTarget = false;
    player->NBIcon = nbPicture;
    nbIcon->SetActive(false);

    player->toggleSoundNextbotSprite = {UiPicture(world, "nextbot_sound_off.png"),
                                        UiPicture(world, "nextbot_sound_on.png")};
    // The sound button is its own picture: the nextbots controller shows the image itself.
    GameObject* nbSound =
        ui.Node(canvas, "NextbotSoundButton", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -170}, {90, 90});
    engine::Image* soundImage = ui.Picture(*nbSound, "nextbot_sound_on.png", joy->enabledButtonColor, true);
    if (!soundImage->sprite)
        ui.Label(*ui.Stretch(*nbSound, "Letter", {0, 0}, {1, 1}), "S", 36, engine::TextAnchor::MiddleCenter);
    auto* soundButton = nbSound->AddComponent<engine::Button>();
    soundButton->transition = engine::Selectable::Transition::None;
    soundButton->onClick.Subscribe(*player, [p = player] { p->ToggleCNBSound(); });
    player->toggleSoundNextbot = soundImage;  // a taken nextbot starts with its sound on
    nbSound->SetActive(false);

    GameObject* nbSwitch = ui.RoundButton(canvas, "SwitchNextbotButton", "button_switch_nextbot.png", "N", br,
                                          {-300, 250}, 115, area, icon);
    icon->color = joy->enabledButtonColor;
    player->switchNextbot = nbSwitch;
    nbSwitch->SetActive(false);

    // The microphone talks while held (and a little after); the room menu shows it in a room.
    GameObject* micro = ui.RoundButton(canvas, "MicrophoneButton", "button_microphone.png", "M", {1, 1},
                                       {-170, -70}, 90, area, icon);
    icon->color = joy->disabledButtonColor;
    player->microImage = icon;
    micro->AddComponent<HoldButton>()->onHold = [p = engine::Ref<Player>(player)](bool held) {
        if (p) p->EnableMicro(held);
    };
    micro->SetActive(false);

    // The desktop's keys and mouse on these same controls.
    using engine::Key;
    engine::DesktopControls::Bindings desk;
    desk.stick = "Canvas/JoystickField/Joystick";
    desk.lookField = "Canvas/Camera Field";
    desk.buttons = {{{Key::Space}, "Canvas/JumpButton", true},
                    {{Key::C, Key::LeftCtrl, Key::RightCtrl}, "Canvas/CrouchButton", true},
                    {{Key::LeftShift, Key::RightShift}, "Canvas/RunButton", true},
                    {{Key::F}, "Canvas/FlashlightButton", false}};
    world.Service<engine::DesktopControls>().Bind(std::move(desk));
}

void SetUpPlayer(MapSceneContext& ctx) {
    Vector3 start{0, 0, 0};
    const auto& spawns = ctx.Markers(MarkerGroups::RespawnPoints);
    if (!spawns.empty() && spawns[0]) start = spawns[0]->transform().position();
    GameObject* player = CreatePlayerBody(ctx.world, start);
    if (ctx.canvas)
        CreatePlayerControls(ctx.world, *ctx.canvas, *player);
    else
        ctx.world.log().Warning("SetUpPlayer: no canvas; the player has no on-screen controls");
}

}  // namespace game
