/*
 * Builds the Settings object and fills the scene fields that WorldSettingsManager switches by
 * mode. A top-level object the map already has under the expected name is used as it is; otherwise
 * a replacement is created. Obstacles and box links are placed beside spawn markers, at spots
 * checked against item marks, exits and respawn points, and each box carries a SnapToGround to
 * settle it. The boxes hang under one root per kind, so the manager can switch a whole set through
 * a single object.
 */
#include "game/world/WorldSettingsSetup.h"

#include <algorithm>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/common/MarkerGroups.h"
#include "game/world/SnapToGround.h"
#include "game/world/WorldSettingsManager.h"

namespace game {

namespace {

// The fog of the hardest difficulty is denser than any map's own haze.
constexpr float kHardestFogDensity = 0.05f;

// ApplyFog reads "_Tint" from this material, so that entry has to be set as well as the base
// colour.
std::shared_ptr<engine::Material> FogSkybox() {
    auto sky = std::make_shared<engine::Material>(engine::Color{0.30f, 0.31f, 0.34f, 1.0f}, "Fog skybox");
    sky->SetColor("_Tint", {0.30f, 0.31f, 0.34f, 1.0f});
    sky->SetColor("_GroundColor", {0.16f, 0.16f, 0.18f, 1.0f});
    return sky;
}

// Mesh and collider get the same size, so what the player sees is what blocks the way. The box is
// a child of the given root and is shown or hidden with it.
engine::GameObject* Box(engine::World& world, engine::GameObject& parent, const std::string& name,
                        engine::Vector3 at, engine::Vector3 size,
                        const std::shared_ptr<engine::Material>& look) {
    engine::GameObject* box = world.CreateGameObject(name, &parent.transform());
    box->SetTag("Wood");  // the crates' step sound
    box->transform().SetPosition(at);
    box->AddComponent<engine::MeshFilter>()->mesh = engine::MeshData::Box(size);
    box->AddComponent<engine::MeshRenderer>()->material = look;
    box->AddComponent<engine::BoxCollider>()->size = size;
    auto* snap = box->AddComponent<SnapToGround>();
    // Half the box's height, so an obstacle 0.9 high gets 0.45.
    snap->height = size.y * 0.5f;
    return box;
}

// Whether a spot keeps clear of every item mark and exit door, so no mode hides a pick-up.
bool Clear(const MapSceneContext& ctx, engine::Vector3 at) {
    // The nextbots' spawn points are not in this list, so they do not rule out a spot.
    for (const char* group : {MarkerGroups::CoinMarks, MarkerGroups::KeyMarks, MarkerGroups::MedkitMarks,
                              MarkerGroups::ExitDoors, MarkerGroups::RespawnPoints})
        for (engine::GameObject* mark : ctx.Markers(group)) {
            engine::Vector3 d = mark->transform().position() - at;
            // Marks sit above the floor, so height is dropped and the distance is measured flat. A
            // mark 1 away on both x and z is about 1.41 off and rules the spot out.
            d.y = 0;
            if (d.magnitude() < 1.8f) return false;
        }
    return true;
}

// Spots beside the given markers (the markers sit above the floor; SnapToGround settles them).
std::vector<engine::Vector3> SpotsBeside(const MapSceneContext& ctx, const char* group, int wanted) {
    // The sides are tried in this order and the first clear one wins. At 3 units a spot is beyond
    // the 1.8 limit of its own marker, which matters when the group is the respawn points
    // themselves.
    static const engine::Vector3 offsets[] = {{3, 0, 0}, {0, 0, 3}, {-3, 0, 0}, {0, 0, -3}};
    std::vector<engine::Vector3> spots;
    for (engine::GameObject* m : ctx.Markers(group)) {
        for (engine::Vector3 o : offsets) {
            engine::Vector3 at = m->transform().position() + o;
            // A marker with all four sides blocked adds no spot, so the result can be shorter than
            // wanted, or empty.
            if (!Clear(ctx, at)) continue;
            spots.push_back(at);
            break;
        }
        // Stops at the wanted number, so with many markers the first ones in the group get the
        // boxes.
        if (static_cast<int>(spots.size()) >= wanted) break;
    }
    return spots;
}

// Rejects an object that has a parent, so a nested "Sky" inside some other prop is not taken for
// the map's own; the caller then builds one.
engine::GameObject* FindTop(engine::World& world, const char* name) {
    engine::GameObject* g = world.Find(name);
    return g && !g->transform().parent() ? g : nullptr;
}

// Makes up to four waist-high boxes, numbered from 1, that share one material.
void MakeObstacles(MapSceneContext& ctx, engine::GameObject& root) {
    auto look = std::make_shared<engine::Material>(engine::Color{0.55f, 0.36f, 0.2f, 1.0f}, "Obstacle");
    int n = 0;
    for (engine::Vector3 at : SpotsBeside(ctx, MarkerGroups::RespawnPoints, 4))
        Box(ctx.world, root, "Obstacle " + std::to_string(++n), at, {1.6f, 0.9f, 0.5f}, look);
}

// The high box stands one unit further along x than the low one. Both are 1 wide, so with the low
// box at x = 3 they meet at 3.5, and the tops at 0.5 and 1.0 form two steps.
void MakeBoxLinks(MapSceneContext& ctx, engine::GameObject& root) {
    auto look = std::make_shared<engine::Material>(engine::Color{0.36f, 0.45f, 0.55f, 1.0f}, "Box link");
    int n = 0;
    // Two-step stacks by the nextbots' spawn points: places to climb away in survival.
    for (engine::Vector3 at : SpotsBeside(ctx, MarkerGroups::NextbotRespawnPoints, 3)) {
        ++n;
        Box(ctx.world, root, "Box link " + std::to_string(n) + " low", at, {1.0f, 0.5f, 1.0f}, look);
        Box(ctx.world, root, "Box link " + std::to_string(n) + " high", at + engine::Vector3{1.0f, 0, 0},
            {1.0f, 1.0f, 1.0f}, look);
    }
}

// The clouds are children of one object, so SetSkyDraw can switch them together.
engine::GameObject* MakeSky(MapSceneContext& ctx) {
    engine::GameObject* sky = ctx.world.CreateGameObject("Sky");
    auto look = std::make_shared<engine::Material>(engine::Color{1, 1, 1, 0.75f}, "Cloud");
    look->unlit = true;
    look->transparent = true;
    // A few flat clouds high over the map.
    const engine::Vector3 spots[] = {{-30, 70, 20}, {10, 75, -25}, {35, 72, 30}, {-15, 78, -40}, {25, 74, 5}};
    int n = 0;
    for (engine::Vector3 at : spots) {
        engine::GameObject* cloud =
            ctx.world.CreateGameObject("Cloud " + std::to_string(++n), &sky->transform());
        cloud->SetLayer(engine::Layers::IgnoreRaycast);
        cloud->transform().SetPosition(at);
        // The turn of -90 about x lays the upright quad flat, and the second angle, 37 for the
        // first cloud and 74 for the second, keeps them from lining up.
        cloud->transform().SetRotation(engine::Quaternion::Euler(-90, static_cast<float>(n) * 37.0f, 0));
        cloud->AddComponent<engine::MeshFilter>()->mesh =
            engine::MeshData::Quad(18.0f + 4.0f * static_cast<float>(n % 3), 9.0f);
        auto* r = cloud->AddComponent<engine::MeshRenderer>();
        r->material = look;
        // Without this the clouds could throw large shadows across the map below.
        r->castShadows = false;
        r->receiveShadows = false;
    }
    return sky;
}

}  // namespace

void SetUpWorldSettings(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    // The name has to match kSingletonObject, by which the manager is looked up when it is not
    // registered.
    engine::GameObject* object = world.CreateGameObject("Settings");
    auto* settings = object->AddComponent<WorldSettingsManager>();
    settings->fogSkybox = FogSkybox();
    settings->customFog = false;
    auto& render = world.Service<engine::RenderSettings>();
    // Only ever raises the density: a map at 0.01 goes to 0.05 and a map at 0.08 keeps its own.
    render.fogDensity = std::max(render.fogDensity, kHardestFogDensity);

    engine::GameObject* sky = FindTop(world, "Sky");
    settings->skyObject = sky ? sky : MakeSky(ctx);

    engine::GameObject* obstacles = FindTop(world, "Obstacles");
    // A map's own obstacles are left as they are; boxes are added only under a root created here.
    if (!obstacles) {
        obstacles = world.CreateGameObject("Obstacles");
        MakeObstacles(ctx, *obstacles);
    }
    settings->obstacles = obstacles;
    engine::GameObject* boxLinks = FindTop(world, "Box links");
    if (!boxLinks) {
        boxLinks = world.CreateGameObject("Box links");
        MakeBoxLinks(ctx, *boxLinks);
    }
    settings->boxLinks = boxLinks;
    settings->keyModeObject = FindTop(world, "Escape mode");
    // Starts out empty; it exists so that the mode switch has an object to show and hide.
    if (!settings->keyModeObject) settings->keyModeObject = world.CreateGameObject("Escape mode");
}

}  // namespace game
