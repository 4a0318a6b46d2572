#pragma once
// A whole game World built as the game binary builds it (display, input, audio, UI services,
// the scenes), with one shipped map loaded. Real (a GL window on the current DISPLAY) or
// headless. Plus the map probes the checks need: flat walkways on a ground surface, the
// standing spot in front of a ladder, screen rectangles of widgets by path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Content.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/Player.h"
#include "game/scenes/Scenes.h"

namespace desktop_test {

struct GameSetup {
    std::string scene = "Yard";
    bool real = false;  // a GL window (needs a DISPLAY)
    int width = 1280;
    int height = 720;
    std::string nextbots;  // "ID:COUNT,..." as on the command line; empty: none
};

inline GameSetup Headless(std::string scene) {
    return {std::move(scene), false, 1280, 720, {}};
}
inline GameSetup Window(std::string scene, int width, int height, std::string nextbots = {}) {
    return {std::move(scene), true, width, height, std::move(nextbots)};
}

class DesktopGame {
public:
    explicit DesktopGame(const GameSetup& setup) : world(Options(setup)), scope(world) {
        // A real World opens the sound device: the null one, so no sound card is needed.
        setenv("ALSOFT_DRIVERS", "null", 1);
        world.log().SetEchoToStderr(false);
        game::SetContentRoot(world, NB_CONTENT_DIR);
        engine::Display& d = world.Service<engine::Display>();
        if (setup.real) {
            engine::DisplayOptions o;
            o.width = setup.width;
            o.height = setup.height;
            o.vsync = false;
            o.resizable = false;
            windowOpen = d.Open(o) && d.IsReal();
        } else {
            d.SetVirtualSize(setup.width, setup.height);
            d.Open();
        }
        world.Service<engine::Input>();
        world.Service<engine::AudioSystem>();
        world.Service<engine::UiSystem>();
        world.Service<engine::EventSystem>();
        game::RegisterScenes(world);
        if (!setup.nextbots.empty()) {
            std::string error;
            EXPECT_TRUE(game::ParseNextbotsOption(world, setup.nextbots, error)) << error;
        }
        world.scenes().LoadScene(setup.scene);
        // The load applies at the end of the first frame; the next ones start the scene.
        world.RunFrames(5);
        player = game::Player::instance();
    }

    engine::World world;
    engine::WorldScope scope;
    game::Player* player = nullptr;
    bool windowOpen = false;

    engine::Display& display() { return world.Service<engine::Display>(); }
    engine::PhysicsWorld& physics() { return world.Service<engine::PhysicsWorld>(); }

    // The error lines of the log, one per line.
    std::string Errors() {
        std::string out;
        for (const std::string& line : world.log().History())
            if (line.rfind("Error", 0) == 0) out += line + "\n";
        return out;
    }

private:
    static engine::WorldOptions Options(const GameSetup& setup) {
        engine::WorldOptions o;
        o.seed = 7;
        o.headless = !setup.real;
        o.echoLogToStderr = false;
        return o;
    }
};

// A widget's rectangle on screen; empty when the path names no laid-out object.
inline engine::UiRect ScreenRectOf(engine::World& world, const std::string& path) {
    engine::GameObject* go = world.Find(path);
    auto* r = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return r ? r->ScreenRect() : engine::UiRect{};
}

inline std::string Describe(const engine::UiRect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[x %.0f..%.0f, y %.0f..%.0f]", r.xMin(), r.xMax(), r.yMin(), r.yMax());
    return buf;
}

// Nothing solid in a body-sized column standing at `feet` (trigger volumes do not count).
inline bool ColumnClear(engine::PhysicsWorld& physics, engine::Vector3 feet, float radius = 0.3f) {
    for (float h : {0.55f, 1.0f, 1.45f})
        if (!physics.OverlapSphere(feet + engine::Vector3{0, h, 0}, radius).empty()) return false;
    return true;
}

// The solid ground under `p` within `depth` below it: its hit, or nothing.
inline std::optional<engine::RaycastHit> GroundUnder(engine::PhysicsWorld& physics, engine::Vector3 p,
                                                     float depth) {
    engine::RaycastHit hit;
    if (!physics.Raycast(p, engine::Vector3{0, -1, 0}, depth, hit)) return std::nullopt;
    return hit;
}

inline engine::Vector3 YawDirection(float yawDegrees) {
    const float r = yawDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

struct Spot {
    engine::Vector3 feet;
    float yaw = 0;  // degrees, the way to walk
    std::string object;
};

// A start point on a floor tagged `tag` with `length` metres of the same flat floor and free
// room ahead in direction `yaw`: where a walk stays on that surface.
inline std::optional<Spot> FindWalkway(engine::World& world, const std::string& tag, float length = 4.0f) {
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    for (engine::GameObject* go : world.FindGameObjectsWithTag(tag)) {
        auto* col = go->GetComponent<engine::Collider>();
        if (!col || col->isTrigger) continue;
        const engine::Bounds b = col->bounds();
        const float stepX = std::max(1.0f, b.size().x / 30.0f), stepZ = std::max(1.0f, b.size().z / 30.0f);
        for (float x = b.min().x + 0.5f; x < b.max().x - 0.5f; x += stepX)
            for (float z = b.min().z + 0.5f; z < b.max().z - 0.5f; z += stepZ) {
                auto top = GroundUnder(physics, {x, b.max().y + 3.0f, z}, b.size().y + 4.0f);
                if (!top || top->gameObject() != go || top->normal.y < 0.95f) continue;
                const engine::Vector3 feet = top->point;
                if (!ColumnClear(physics, feet)) continue;
                for (float yaw = 0; yaw < 360; yaw += 45) {
                    const engine::Vector3 dir = YawDirection(yaw);
                    bool ok = true;
                    for (float s = 0.5f; ok && s <= length; s += 0.5f) {
                        const engine::Vector3 q = feet + dir * s;
                        auto g = GroundUnder(physics, q + engine::Vector3{0, 0.4f, 0}, 0.6f);
                        ok = g && g->gameObject() == go && std::abs(g->point.y - feet.y) < 0.05f &&
                             ColumnClear(physics, q);
                    }
                    if (ok) return Spot{feet, yaw, go->name()};
                }
            }
    }
    return std::nullopt;
}

// Where a body stands to climb the ladder `ladder` (a box collider, maybe a trigger): on solid
// ground just in front of one of its faces, facing it, with room to stand.
inline std::optional<Spot> FindLadderFoot(engine::World& world, engine::GameObject& ladder) {
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    auto* box = ladder.GetComponent<engine::BoxCollider>();
    if (!box) return std::nullopt;
    const engine::Vector3 centre = ladder.transform().TransformPoint(box->center);
    engine::Vector3 f = ladder.transform().forward();
    f.y = 0;
    f = f.normalized();
    const float baseY = ladder.transform().position().y;
    for (float side : {-1.0f, 1.0f}) {
        const engine::Vector3 out = f * side;
        engine::Vector3 stand = centre + out * (box->size.z * 0.5f + 0.45f);
        stand.y = baseY + 0.8f;
        auto g = GroundUnder(physics, stand, 1.6f);
        if (!g || g->normal.y < 0.9f) continue;
        if (!ColumnClear(physics, g->point, 0.25f)) continue;
        const engine::Vector3 face = -out;
        return Spot{g->point, std::atan2(face.x, face.z) * engine::Mathf::Rad2Deg, ladder.name()};
    }
    return std::nullopt;
}

// Holds one finger on the joystick field pushed fully forward (the joystick's own drag path).
inline void PushJoystickForward(engine::World& world, int finger = 3) {
    const engine::UiRect field = ScreenRectOf(world, "Canvas/JoystickField");
    const engine::Vector2 p{field.x + field.width * 0.5f, field.y + field.height * 0.4f};
    engine::Input& input = world.Service<engine::Input>();
    input.InjectTouch(finger, engine::TouchPhase::Began, p);
    world.RunFrames(1);
    input.InjectTouch(finger, engine::TouchPhase::Moved, p + engine::Vector2{0, 15});
    world.RunFrames(1);
    input.InjectTouch(finger, engine::TouchPhase::Moved, p + engine::Vector2{0, 15 + 0.5f * field.height});
}

inline void ReleaseJoystick(engine::World& world, int finger = 3) {
    const engine::UiRect field = ScreenRectOf(world, "Canvas/JoystickField");
    world.Service<engine::Input>().InjectTouch(finger, engine::TouchPhase::Ended,
                                               {field.x + field.width * 0.5f, field.yMax() - 1});
    world.RunFrames(1);
}

}  // namespace desktop_test
