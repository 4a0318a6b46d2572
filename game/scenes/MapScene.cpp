/*
 * Registers the map scenes and builds them in two stages: a preparing stage that reads the map
 * without touching the World, and a building stage that creates its objects. A successful build
 * fills one MapSceneContext, which the set-up steps then share in a fixed order. A failed build
 * records the reason in the World's statics and goes to the menu scene, where ShowMapLoadFailure
 * can display it.
 */
#include "game/scenes/MapScene.h"

#include "engine/map/MapLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/frontend/InGameMenuSetup.h"
#include "game/frontend/LoadError.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/PlayerControllerSetup.h"
#include "game/player/PlayerSetup.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/world/ItemsSetup.h"
#include "game/world/TimerSetup.h"
#include "game/world/WorldSettingsSetup.h"

namespace game {
namespace {

// The reference height stays 720 units while the width follows the screen's shape: 2400 by 1080
// pixels give a canvas 1600 units wide.
engine::GameObject* MakeCanvas(engine::World& world) {
    engine::Canvas* canvas = engine::ui::CreateCanvas(world, "Canvas", 0, {1280, 720});
    // Scaled by the screen's height alone.
    canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    return &canvas->gameObject();
}

void MakeSun(engine::World& world) {
    engine::GameObject* sun = world.CreateGameObject("Directional Light");
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Directional;
    light->intensity = 1.0f;
    // Tilts the light 50 degrees downwards and turns it 30 degrees to the side, so walls facing
    // different ways are shaded differently.
    sun->transform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
}

}  // namespace

const MapLoadFailure& LastMapLoadFailure(engine::World& world) {
    return world.Statics<MapLoadFailure>();
}

// Creates nothing unless a failure was recorded, so it can be called without checking first.
void ShowMapLoadFailure(engine::World& world) {
    const MapLoadFailure& failure = LastMapLoadFailure(world);
    if (!failure.failed) return;
    engine::GameObject* canvas = MakeCanvas(world);
    engine::Text* text = engine::ui::CreateText(
        *canvas, "Map Error", "The map " + failure.map + " could not be loaded:\n" + failure.reason, 24);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(1.0f, 0.85f, 0.4f, 1.0f);
    if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>()) {
        // With zero offsets the text fills exactly the area between the anchors: the middle 80% of
        // the width and 40% of the height.
        rect->anchorMin = {0.1f, 0.3f};
        rect->anchorMax = {0.9f, 0.7f};
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

// Each name is both the scene's name and the map's file name: "Yard" loads maps/Yard.gltf.
const std::vector<std::string>& MapSceneNames() {
    static const std::vector<std::string> names{"Yard", "Building", "Maze"};
    return names;
}

std::string MapPath(engine::World& world, const std::string& name) {
    return ContentPath(world, "maps/" + name + ".gltf");
}

void RegisterMapScenes(engine::World& world) {
    for (const std::string& name : MapSceneNames())
        world.scenes().RegisterPreparedScene(name, [name](engine::World& w) -> engine::SceneManager::Work {
            // The path is worked out here because the preparing stage receives only the progress
            // object and no World.
            return [path = MapPath(w, name),
                    name](engine::LoadProgress& progress) -> engine::SceneManager::Builder {
                // Shared ownership keeps the prepared map alive from this stage until the builder
                // has used it.
                auto prepared =
                    std::make_shared<engine::PreparedMap>(engine::MapLoader::Prepare(path, true, &progress));
                return [prepared, name](engine::World& w) { BuildMapScene(w, name, *prepared); };
            };
        });
}

// Prepares and builds in a single call, for callers that don't go through the scene manager's
// stages.
void BuildMapScene(engine::World& world, const std::string& name) {
    engine::PreparedMap prepared = engine::MapLoader::Prepare(MapPath(world, name), false);
    BuildMapScene(world, name, prepared);
}

void BuildMapScene(engine::World& world, const std::string& name, engine::PreparedMap& prepared) {
    engine::MapLoadResult map;
    engine::GameObject* root = engine::MapLoader::Load(world, prepared, map);
    // Without a root there is nothing to build on: the menu scene is requested and the return
    // skips every set-up step.
    if (!root) {
        // The loader has logged the details; the menu tells the player.
        MapLoadFailure& failure = world.Statics<MapLoadFailure>();
        failure.failed = true;
        failure.map = name;
        // The player sees the first loader error, or a general phrase when the list is empty.
        failure.reason = map.errors.empty() ? std::string("it cannot be read") : map.errors.front();
        ReportLoadError(world, name + ": " + prepared.error);
        world.scenes().LoadScene(MenuSceneName);
        return;
    }
    MapSceneContext ctx{world, name, root, {}, nullptr};
    // Markers must be in the context before SetUpPlayer, which takes the starting position from
    // the group "RespawnPoints".
    for (const auto& [group, markers] : map.groups) ctx.markers[group] = markers.markers;
    MakeSun(world);
    // Has to come before SetUpPlayer, which makes the body without controls when the context has
    // no canvas.
    ctx.canvas = MakeCanvas(world);
    // Each step finds what the earlier ones made by name.
    SetUpPlayer(ctx);
    SetUpNoise(ctx);  // before the player controller: the death view hides it
    // Looks up the body "Player" by name, so it can't move ahead of SetUpPlayer.
    SetUpPlayerController(ctx);
    SetUpNextbots(ctx);
    SetUpTimer(ctx);
    SetUpNetwork(ctx);
    SetUpWorldSettings(ctx);
    SetUpItems(ctx);
    SetUpInGameMenu(ctx);
    SetUpRoomMenu(ctx);
    RegisterSceneSync(world);
}

}  // namespace game
