#include "game/scenes/MapScene.h"

#include "engine/core/Layers.h"
#include "engine/map/MapLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/frontend/InGameMenuSetup.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/PlayerControllerSetup.h"
#include "game/player/PlayerSetup.h"
#include "game/scenes/Scenes.h"
#include "game/world/ItemsSetup.h"
#include "game/world/TimerSetup.h"
#include "game/world/WorldSettingsSetup.h"

namespace game {
namespace {

engine::GameObject* MakeCanvas(engine::World& world) {
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->SetLayer(engine::Layers::UI);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1.0f;
    return canvas;
}

void MakeSun(engine::World& world) {
    engine::GameObject* sun = world.CreateGameObject("Directional Light");
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Directional;
    light->intensity = 1.0f;
    sun->transform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
}

}  // namespace

const std::vector<std::string>& MapSceneNames() {
    static const std::vector<std::string> names{"Yard", "Building", "Maze"};
    return names;
}

void BuildMapScene(engine::World& world, const std::string& name) {
    engine::MapLoadResult map;
    engine::GameObject* root =
        engine::MapLoader::Load(world, ContentPath(world, "maps/" + name + ".gltf"), map);
    if (!root) {
        // The loader has logged why; the game waits on an empty scene.
        world.scenes().LoadScene("Empty");
        return;
    }
    MapSceneContext ctx{world, name, root, {}, nullptr};
    for (const auto& [group, markers] : map.groups) ctx.markers[group] = markers.markers;
    MakeSun(world);
    ctx.canvas = MakeCanvas(world);
    // Each step finds what the earlier ones made by name.
    SetUpPlayer(ctx);
    SetUpPlayerController(ctx);
    SetUpNextbots(ctx);
    SetUpNoise(ctx);
    SetUpTimer(ctx);
    SetUpNetwork(ctx);
    SetUpWorldSettings(ctx);
    SetUpItems(ctx);
    SetUpInGameMenu(ctx);
    SetUpRoomMenu(ctx);
    RegisterSceneSync(world);
}

}  // namespace game
