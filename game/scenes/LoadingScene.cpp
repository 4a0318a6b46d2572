#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Content.h"
#include "game/frontend/LocTable.h"
#include "game/frontend/Localization.h"
#include "game/frontend/MapsAttributes.h"
#include "game/frontend/MenuLayout.h"
#include "game/frontend/SceneLoader.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/player/PlayerSoundsContent.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/MenuUi.h"

namespace game {
namespace {

// The loading screen waits a moment before it asks for the map. That wait, after the screen's
// first frame is up, decodes what every map needs and the map build would otherwise decode:
// the player's sounds, then the pictures and sounds of the nextbots chosen for the game (the
// same list the map's set-up decodes, and no other). Both are kept per World, so the map
// build and a restart find them decoded.
class LoadingPreload : public engine::Component {
public:
    NB_TYPENAME(LoadingPreload)
    void Update() override {
        engine::World& w = world();
        switch (++frames) {
            case 2:
                LoadPlayerSoundTables(w);
                break;
            case 3: {
                const std::string root = w.Statics<ContentSettings>().root;
                NextbotContent& content = LoadNextbotRecords(w, root.empty() ? std::string(".") : root);
                DecodeNextbotsInUse(w, content, NextbotsManager::nbsInGame(w));
                SetEnabled(false);
                break;
            }
            default:
                break;
        }
    }

private:
    int frames = 0;
};

}  // namespace

void BuildLoadingScene(engine::World& world) {
    namespace ui = engine::ui;
    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::SolidColor;
    camera->backgroundColor = engine::Color{0.05f, 0.05f, 0.07f, 1};

    engine::Canvas* canvasComponent = ui::CreateCanvas(world, "Canvas", 0, {1280, 720});
    engine::GameObject& canvas = canvasComponent->gameObject();
    auto* layout = canvas.AddComponent<MenuLayout>();

    // The blurred picture of the map being loaded.
    engine::Image* background = ui::CreateImage(canvas, "Background");
    MenuLayout::Place(RT(background), Stretch(0, 0, 1, 1));
    layout->Cover(RT(background), 16.0f / 9.0f);
    auto* attributes = canvas.AddComponent<MapsAttributes>();
    for (const std::string& map : MapSceneNames())
        attributes->backgrounds.push_back(
            {nullptr,
             engine::Texture::Load(ContentPath(world, "mappictures/" + map + "_blur.png"), &world.log())});
    auto* maps = canvas.AddComponent<MapsManager>();
    maps->backgroundImage = background;
    maps->mapsAttributes = attributes;
    maps->blurBackground = true;

    LocTable texts;
    texts.Load(ContentPath(world, "texts/menu.json"), world.log());
    auto* loc = canvas.AddComponent<Localization>();
    engine::Text* label = MakeLabel(canvas, "LoadingText", "", 48);
    loc->locTexts.push_back(texts.Bind(label, "Loading"));
    layout->Add(RT(label), Stretch(0.1f, 0.2f, 0.7f, 0.32f), Stretch(0.06f, 0.2f, 0.7f, 0.28f));
    engine::Text* percent = MakeLabel(canvas, "Percent", "0%", 48, engine::TextAnchor::MiddleRight);
    layout->Add(RT(percent), Stretch(0.7f, 0.2f, 0.9f, 0.32f), Stretch(0.7f, 0.2f, 0.94f, 0.28f));

    engine::Image* frame = ui::CreateImage(canvas, "LoadingBarFrame", engine::Color{0, 0, 0, 0.7f});
    layout->Add(RT(frame), Stretch(0.1f, 0.1f, 0.9f, 0.16f), Stretch(0.06f, 0.12f, 0.94f, 0.16f));
    engine::Image* bar =
        ui::CreateImage(frame->gameObject(), "LoadingBar", engine::Color{0.9f, 0.15f, 0.1f, 1});
    // Grows from the left edge: the loader moves the right anchor with the progress.
    MenuLayout::Place(RT(bar), Stretch(0, 0, 0, 1));

    canvas.AddComponent<LoadingPreload>();
    auto* loader = canvas.AddComponent<SceneLoader>();
    loader->loadingImage = RT(bar);
    loader->progressText = percent;
    loader->mapScenes = MapSceneNames();
    // The language the menu settled (or the player chose).
    loc->Setlocalization();
}

}  // namespace game
