/*
 * Builds a map's pick-ups, their sounds and their on-screen texts in a single pass over the scene.
 * SetUpItems first looks up the player and the settings, then makes the shared pieces (sound sets,
 * counter rows, exit notice, win panel) that the controllers need pointers to. Each controller
 * object gets its marks from CopyMarks before its component is added, then its common links from
 * LinkBase and its item prefab from ItemTemplate. The settings are linked near the end, once the
 * controllers exist. A missing player or settings object only logs a warning; the links concerned
 * stay null and the set-up goes on.
 */
#include "game/world/ItemsSetup.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/MarkerGroups.h"
#include "game/player/Player.h"
#include "game/player/PlayerSounds.h"
#include "game/world/AudioDontDestroyOnload.h"
#include "game/world/CoinController.h"
#include "game/world/CounterLabels.h"
#include "game/world/DrawGizmosShape.h"
#include "game/world/KeysController.h"
#include "game/world/MedkitController.h"
#include "game/world/WorldSettingsManager.h"

namespace game {

namespace {

// The look of one item kind. ItemTemplate makes a box of this size and uses the name for the
// prefab; LookMaterial uses the same name for the material and puts the picture on it.
struct ItemLook {
    std::string name;
    engine::Vector3 size;
    engine::Color color;
    std::string picture;  // content path
};

// Makes a new material on each call, so the normal and the highlighted look of one kind can be
// changed apart. The name tells them apart too: "Key" gives "Key" and "Key highlight".
std::shared_ptr<engine::Material> LookMaterial(engine::World& world, const ItemLook& look, bool highlight) {
    auto m = std::make_shared<engine::Material>(look.color, look.name + (highlight ? " highlight" : ""));
    m->texturePath = ContentPath(world, look.picture);
    // The picture's clear corners stay clear: the item is its picture, not a square.
    m->transparent = true;
    m->alphaCutoff = 0.05f;
    if (highlight) {
        // The last items glow so that they can be found.
        m->unlit = true;
        // Overrides the look's own colour, so a gold coin and a grey key get the same yellow glow.
        m->color = {1.0f, 0.95f, 0.45f, 1.0f};
    }
    return m;
}

// The item object: an empty root (what the controller places and spins) whose first child
// carries the look, so the controllers can swap its material.
engine::Prefab ItemTemplate(const ItemLook& look, std::shared_ptr<engine::Material> material) {
    // The mesh is built once, outside the function that fills each new item. Mesh and material are
    // captured by value, so the prefab still works after this call returns, and its items start
    // out with the same shared material object. Changing that object alters all items that use it;
    // to mark a single item, swap the renderer's material instead.
    auto mesh = engine::MeshData::Box(look.size);
    return engine::Prefab{look.name, [mesh, material](engine::GameObject& root) {
                              engine::GameObject* model =
                                  root.world().CreateGameObject("Model", &root.transform());
                              model->SetLayer(engine::Layers::IgnoreRaycast);  // never in a ray's way
                              model->AddComponent<engine::MeshFilter>()->mesh = mesh;
                              auto* r = model->AddComponent<engine::MeshRenderer>();
                              r->material = material;
                              r->castShadows = false;
                          }};
}

// One child of the controller per mark, in the marks' order (the same on every client). The
// marks show as outlines in the desktop client's debug view.
void CopyMarks(MapSceneContext& ctx, engine::GameObject& controller, const char* group, engine::Color color) {
    auto* gizmo = controller.AddComponent<DrawGizmosShape>();
    gizmo->objects = DrawGizmosShape::Array;
    gizmo->mesh = engine::MeshData::Box({0.3f, 0.3f, 0.3f});
    gizmo->color = color;
    gizmo->drawOnSelected = false;
    int n = 0;
    // Copies are numbered from 1 within the group. Only the position is carried over, not a mark's
    // rotation or scale. A group without marks leaves the controller without children from here
    // and the outline list empty.
    for (engine::GameObject* mark : ctx.Markers(group)) {
        engine::GameObject* copy = ctx.world.CreateGameObject(std::string(group) + " " + std::to_string(++n),
                                                              &controller.transform());
        copy->transform().SetPosition(mark->transform().position());
        gizmo->transforms.emplace_back(&copy->transform());
    }
}

// Registers a sound set holding one clip. Nothing is added when there is no bank or the clip fails
// to load, so a name passed here is not sure to be in the bank afterwards.
void AddSoundSet(engine::World& world, PlayerSounds* bank, const std::string& name, const std::string& file) {
    if (!bank) return;
    // A set already under this name wins and its file is not loaded again, so running the set-up
    // twice on one bank adds no duplicates. Empty entries in the bank are skipped.
    for (const auto& set : bank->playerSoundsAttributes)
        if (set && set->name == name) return;
    auto clip = engine::AudioClip::LoadFile(ContentPath(world, file), world.log());
    if (!clip) return;
    auto set = std::make_shared<PlayerSoundsAttributes>();
    set->name = name;
    set->sound.push_back(std::move(clip));
    bank->playerSoundsAttributes.push_back(std::move(set));
}

// Fills the fields that all three controllers inherit. Player and sounds may be null here and are
// stored as they come. The sound name must match one given to AddSoundSet, or it names no set
// added by this set-up.
void LinkBase(ItemsController& c, engine::Transform* player, PlayerSounds* sounds,
              engine::GameObject* winPanel, const std::string& soundName) {
    c.player = player;
    c.playerSounds = sounds;
    c.winPanel = winPanel;
    c.itemSoundName = soundName;
    c.rotatingSpeed = {0.0f, 90.0f, 0.0f};
}

// Builds one counter row, an icon with a text beside it, and returns the text rather than the row.
// SetUpItems gets back to the row through the text's parent, so the text must stay a direct child
// of it.
engine::Text* Counter(engine::World& world, engine::GameObject& panel, const std::string& name,
                      const std::string& icon, float y) {
    engine::RectTransform* row = engine::ui::CreateRect(panel, name);
    engine::ui::Place(*row, {0, 1}, {0, 1}, {0, y}, {300, 48}, {0, 1});
    engine::Image* picture = engine::ui::CreateImage(row->gameObject(), "Icon");
    picture->sprite = engine::Texture::Load(ContentPath(world, icon), &world.log());
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    engine::ui::Place(*picture->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44}, {0, 0.5f});
    engine::Text* label = engine::ui::CreateText(row->gameObject(), "Count", name, 30);
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    // With anchors on opposite corners the size is relative to the row: 300 wide less 54 leaves
    // 246 for the text, starting 10 units right of the 44 wide icon.
    engine::ui::Place(*label->rectTransform(), {0, 0}, {1, 1}, {54, 0}, {-54, 0}, {0, 0.5f});
    return label;
}

// Returns the panel switched off. SetUpItems hands this one panel to all three controllers.
engine::GameObject* WinPanel(engine::World& world, engine::GameObject& canvas) {
    engine::Image* panel = engine::ui::CreateImage(canvas, "Win panel", {1, 1, 1, 0.92f});
    panel->sprite = engine::Texture::Load(ContentPath(world, "pictures/ui/panel.png"), &world.log());
    engine::ui::Place(*panel->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {520, 220});
    engine::Text* title = engine::ui::CreateText(panel->gameObject(), "Title", "You win!", 64);
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->color = {1.0f, 0.86f, 0.3f, 1.0f};
    title->raycastTarget = false;
    title->rectTransform()->Stretch();
    // The fanfare plays when the panel comes on.
    auto* fanfare = panel->gameObject().AddComponent<engine::AudioSource>();
    fanfare->clip = engine::AudioClip::LoadFile(ContentPath(world, "sounds/items/Win.ogg"), world.log());
    fanfare->playOnAwake = true;
    panel->gameObject().SetActive(false);
    return &panel->gameObject();
}

// The clip is loaded once here and shared by whatever the prefab creates. Those sources stay
// silent until told to play, unlike the fanfare of the win panel.
void ClickSound(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject("Click sound");
    auto clip = engine::AudioClip::LoadFile(ContentPath(world, "sounds/ui/Click.ogg"), world.log());
    object->AddComponent<AudioDontDestroyOnload>()->audioPrefab =
        engine::Prefab{"Click", [clip](engine::GameObject& g) {
                           auto* source = g.AddComponent<engine::AudioSource>();
                           source->clip = clip;
                           source->playOnAwake = false;
                       }};
}

}  // namespace

void SetUpItems(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    engine::GameObject* playerObject = world.Find("Player");
    Player* player = playerObject ? playerObject->GetComponent<Player>() : nullptr;
    PlayerSounds* bank = playerObject ? playerObject->GetComponent<PlayerSounds>() : nullptr;
    engine::Transform* playerTransform = playerObject ? &playerObject->transform() : nullptr;
    if (!playerObject) world.log().Warning("Items: no Player in the scene, nothing can be picked up");
    engine::GameObject* settingsObject = world.Find("Settings");
    WorldSettingsManager* settings =
        settingsObject ? settingsObject->GetComponent<WorldSettingsManager>() : nullptr;

    // These three names are repeated in the LinkBase calls below; rename them in both places.
    AddSoundSet(world, bank, "Pickup", "sounds/items/Pickup.ogg");
    AddSoundSet(world, bank, "Key", "sounds/items/Key.ogg");
    AddSoundSet(world, bank, "Medkit", "sounds/items/Medkit.ogg");

    // Without an in-game canvas a bare object takes its place, so the code below can rely on
    // having a parent for its texts and panels.
    engine::GameObject* canvas = ctx.canvas ? ctx.canvas : world.CreateGameObject("Canvas");
    engine::RectTransform* counters = engine::ui::CreateRect(*canvas, "Items text");
    // Top left, a little down: clear of the timer and of a health panel in the corner.
    engine::ui::Place(*counters, {0, 1}, {0, 1}, {24, -92}, {320, 56}, {0, 1});
    // Both rows are placed at the same spot, one over the other. The pairs given to CounterLabels
    // further down tie each row to the object of its controller.
    engine::Text* coinsText = Counter(world, counters->gameObject(), "Coins", "pictures/ui/coin.png", 0);
    engine::Text* keysText = Counter(world, counters->gameObject(), "Keys", "pictures/ui/key.png", 0);
    engine::Text* goExit = engine::ui::CreateText(*canvas, "Go exit text", "Go to the exit!", 40);
    goExit->alignment = engine::TextAnchor::MiddleCenter;
    goExit->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    goExit->color = {0.45f, 1.0f, 0.5f, 1.0f};
    goExit->raycastTarget = false;
    // Hangs from the top centre, starting 80 units down. The clock's text from SetUpTimer covers
    // 12 to 60 there, which leaves a gap of 20.
    engine::ui::Place(*goExit->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -80}, {600, 56}, {0.5f, 1});
    // Stays off until KeysController sees the last key picked up.
    goExit->gameObject().SetActive(false);
    engine::GameObject* winPanel = WinPanel(world, *canvas);

    const ItemLook coinLook{"Coin", {0.45f, 0.45f, 0.06f}, {1.0f, 0.78f, 0.2f, 1.0f}, "pictures/ui/coin.png"};
    const ItemLook keyLook{"Key", {0.2f, 0.45f, 0.05f}, {0.85f, 0.85f, 0.9f, 1.0f}, "pictures/ui/key.png"};
    const ItemLook medkitLook{
        "Medkit", {0.45f, 0.32f, 0.22f}, {1.0f, 1.0f, 1.0f, 1.0f}, "pictures/ui/medkit.png"};

    // Coins.
    engine::GameObject* coinsObject = world.CreateGameObject("Coins");
    CopyMarks(ctx, *coinsObject, MarkerGroups::CoinMarks, {1.0f, 0.8f, 0.2f, 1.0f});
    auto* coins = coinsObject->AddComponent<CoinController>();
    LinkBase(*coins, playerTransform, bank, winPanel, "Pickup");
    coins->defaultCoin = LookMaterial(world, coinLook, false);
    coins->highlightCoin = LookMaterial(world, coinLook, true);
    // Uses the same material object as defaultCoin, so a fresh coin already wears the normal look.
    coins->itemObject = ItemTemplate(coinLook, coins->defaultCoin);
    coins->coinsCountText = coinsText;
    coins->playerClass = player;
    coins->difficultyLevel = -1;

    // Keys, switched with the escape mode's objects.
    engine::GameObject* escape = settings ? settings->keyModeObject.get() : nullptr;
    // As a child of the escape mode's object the keys go on and off with it. Without settings, or
    // without that object, the keys are created with no parent.
    engine::GameObject* keysObject = world.CreateGameObject("Keys", escape ? &escape->transform() : nullptr);
    CopyMarks(ctx, *keysObject, MarkerGroups::KeyMarks, {0.6f, 0.8f, 1.0f, 1.0f});
    auto* keys = keysObject->AddComponent<KeysController>();
    LinkBase(*keys, playerTransform, bank, winPanel, "Key");
    keys->defaultCoin = LookMaterial(world, keyLook, false);
    keys->highlightCoin = LookMaterial(world, keyLook, true);
    keys->itemObject = ItemTemplate(keyLook, keys->defaultCoin);
    keys->keysCountText = keysText;
    keys->goExitText = goExit;
    keys->playerClass = player;
    keys->difficultyLevel = -1;
    // Refers to the door marks themselves, not to copies. KeysController measures the player's
    // distance to these; with an empty list no door can be reached and the exit never wins.
    for (engine::GameObject* d : ctx.Markers(MarkerGroups::ExitDoors))
        keys->door.emplace_back(&d->transform());
    if (escape) {
        // A green light over each exit door shows the way out in the escape mode.
        auto signLook =
            std::make_shared<engine::Material>(engine::Color{0.3f, 1.0f, 0.4f, 1.0f}, "Exit sign");
        signLook->unlit = true;
        auto signMesh = engine::MeshData::Box({0.9f, 0.25f, 0.25f});
        int n = 0;
        // The signs share one mesh and one material. They are made only when the escape object
        // exists to carry them; the door list above is filled either way.
        for (engine::GameObject* d : ctx.Markers(MarkerGroups::ExitDoors)) {
            engine::GameObject* sign =
                world.CreateGameObject("Exit sign " + std::to_string(++n), &escape->transform());
            sign->SetLayer(engine::Layers::IgnoreRaycast);
            sign->transform().SetPosition(d->transform().position() + engine::Vector3{0, 1.65f, 0});
            sign->transform().SetRotation(d->transform().rotation());
            sign->AddComponent<engine::MeshFilter>()->mesh = signMesh;
            sign->AddComponent<engine::MeshRenderer>()->material = signLook;
        }
    }

    // Medkits, in every mode.
    engine::GameObject* medkitsObject = world.CreateGameObject("Medkits");
    CopyMarks(ctx, *medkitsObject, MarkerGroups::MedkitMarks, {1.0f, 0.3f, 0.3f, 1.0f});
    auto* medkits = medkitsObject->AddComponent<MedkitController>();
    LinkBase(*medkits, playerTransform, bank, winPanel, "Medkit");
    // Medkits get no highlight material and no count text, as their controller has neither a count
    // nor a highlight set here. The prefab keeps the material alive.
    medkits->itemObject = ItemTemplate(medkitLook, LookMaterial(world, medkitLook, false));
    medkits->playerClass = player;

    auto* labels = counters->gameObject().AddComponent<CounterLabels>();
    // The parent of each text is its row, so the pair covers the icon as well as the number.
    labels->labels.push_back({&coinsText->transform().parent()->gameObject(), coinsObject});
    labels->labels.push_back({&keysText->transform().parent()->gameObject(), keysObject});

    if (settings) {
        settings->coins = coins;
        settings->keys = keys;
        // This is the panel around both rows. The exit notice hangs directly on the canvas and is
        // not part of it.
        settings->itemsText = &counters->gameObject();
    } else {
        world.log().Warning("Items: no Settings in the scene, every controller runs");
    }
    ClickSound(world);
}

}  // namespace game
