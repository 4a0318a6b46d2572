#include "tests/e2e/Autopilot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTester.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"

namespace e2e {

using engine::Vector3;

namespace {

constexpr float kCornerReach = 0.35f;
constexpr float kLadderFootReach = 0.15f;
constexpr int kReplanSteps = 100;
constexpr int kStuckSteps = 40;
constexpr float kStuckDistance = 0.4f;

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Length(const std::vector<Vector3>& corners) {
    float l = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) l += Vector3::Distance(corners[i - 1], corners[i]);
    return l;
}

}  // namespace

Autopilot::Autopilot(engine::World& world, game::Player& player) : world(world), player(player) {
    joystick = game::JoystickController::instance();
    look = game::PlayerCamera::instance();
    // The map's ladders: each stands at its foot facing the wall, its trigger box rising a
    // metre above the top it leads to.
    for (engine::GameObject* go : world.AllGameObjects()) {
        if (!go->CompareTag("Ladder") && !go->CompareTag("NextbotLadder")) continue;
        auto* box = go->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        const Vector3 pos = go->transform().position();
        Vector3 fwd = go->transform().forward();
        fwd.y = 0;
        fwd = fwd.normalized();
        const float height = box->bounds().max().y - 1.0f - pos.y;
        ladders.push_back({pos - fwd * 0.9f, pos + fwd * 0.9f + Vector3{0, height, 0}});
    }
}

std::vector<Autopilot::Waypoint> Autopilot::Plan(Vector3 from, Vector3 to, float* length) const {
    std::vector<Waypoint> out;
    if (PlanFrom(from, to, out, length)) return out;
    // Shut in behind the doorway last walked through (a room too small for the mesh, or one
    // the mesh keeps apart): back out through it first.
    if (hasDoorway && Flat(from, doorway) < 6.0f) {
        std::vector<Waypoint> rest;
        float restLength = 0.0f;
        if (PlanFrom(doorway, to, rest, &restLength)) {
            out.assign(1, {doorway, kLadderFootReach});
            out.insert(out.end(), rest.begin(), rest.end());
            *length = restLength + Flat(from, doorway);
            return out;
        }
    }
    // No better idea: the path as far as it goes, then straight on.
    auto& nav = world.Service<engine::NavMesh>();
    std::vector<Vector3> corners;
    nav.CalculatePath(from, to, corners);
    out.clear();
    Append(out, corners);
    out.push_back({to, 0.0f});
    *length = corners.empty() ? kNoWay : Length(corners) + Vector3::Distance(corners.back(), to) + 50.0f;
    return out;
}

bool Autopilot::PlanFrom(Vector3 from, Vector3 to, std::vector<Waypoint>& out, float* length) const {
    auto& nav = world.Service<engine::NavMesh>();
    out.clear();
    std::vector<Vector3> corners;
    if (nav.CalculatePath(from, to, corners)) {
        Append(out, corners);
        out.push_back({to, 0.0f});
        *length = Length(corners) + Vector3::Distance(corners.back(), to);
        return true;
    }
    // On this level but off the mesh (behind a doorway too narrow for the nextbots): from the
    // nearest point of the mesh that sees it.
    Vector3 approach;
    std::vector<Vector3> way;
    if (Approach(from, to, approach, way)) {
        Append(out, way);
        out.push_back({approach, kLadderFootReach, true});
        out.push_back({to, 0.0f});
        *length = Length(way) + Flat(approach, to);
        return true;
    }
    // Up a ladder from its foot, or down beside it from its top (a drop off the edge).
    float best = kNoWay;
    const bool up = to.y > from.y;
    for (const Ladder& l : ladders) {
        const Vector3 enter = up ? l.foot : l.top, leave = up ? l.top : l.foot;
        std::vector<Vector3> before, after;
        if (!nav.CalculatePath(from, enter, before)) continue;
        const bool onMesh = nav.CalculatePath(leave, to, after);
        if (!onMesh && (!up || Flat(leave, to) > 4.0f)) continue;
        const float cost = Length(before) + (l.top.y - l.foot.y) + (onMesh ? Length(after) : Flat(leave, to));
        if (cost >= best) continue;
        best = cost;
        out.clear();
        Append(out, before);
        out.push_back({enter, up ? kLadderFootReach : kCornerReach});
        out.push_back({leave, kCornerReach});
        if (onMesh) Append(out, after);
        out.push_back({to, 0.0f});
    }
    *length = best;
    return best < kNoWay;
}

void Autopilot::Append(std::vector<Waypoint>& out, const std::vector<Vector3>& corners) {
    for (std::size_t i = 1; i < corners.size(); ++i) out.push_back({corners[i], kCornerReach});
}

bool Autopilot::Approach(Vector3 from, Vector3 to, Vector3& approach, std::vector<Vector3>& way) const {
    auto& nav = world.Service<engine::NavMesh>();
    auto& physics = world.Service<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    const float floor =
        physics.Raycast(to + Vector3{0, 0.1f, 0}, Vector3::down(), 3.0f, hit) ? hit.point.y : to.y - 0.75f;
    // Clear at knee and head height, across the body's width.
    auto clear = [&](Vector3 p) {
        Vector3 d{to.x - p.x, 0, to.z - p.z};
        const float dist = d.magnitude();
        if (dist < 1e-3f) return true;
        d = d / dist;
        const Vector3 side{d.z, 0, -d.x};
        for (float h : {0.3f, 1.3f})
            for (float s : {-0.25f, 0.0f, 0.25f})
                if (physics.Raycast(Vector3{p.x, floor + h, p.z} + side * s, d, dist)) return false;
        return true;
    };
    float best = kNoWay;
    for (float r : {1.0f, 1.75f, 2.5f, 3.5f, 4.5f})
        for (int a = 0; a < 24; ++a) {
            const float angle = static_cast<float>(a) * 15.0f * engine::Mathf::Deg2Rad;
            engine::NavMeshHit on;
            if (!nav.SamplePosition(to + Vector3{std::sin(angle) * r, 0, std::cos(angle) * r}, 1.5f, on))
                continue;
            if (std::fabs(on.position.y - floor) > 0.6f || !clear(on.position)) continue;
            std::vector<Vector3> corners;
            if (!nav.CalculatePath(from, on.position, corners)) continue;
            const float cost = Length(corners) + Flat(on.position, to);
            if (cost >= best) continue;
            best = cost;
            approach = on.position;
            way = std::move(corners);
        }
    return best < kNoWay;
}

float Autopilot::Cost(Vector3 to) const {
    float length = kNoWay;
    Plan(player.transform().position(), to, &length);
    return length;
}

void Autopilot::GoTo(Vector3 to) {
    target = to;
    hasTarget = true;
    float length = 0.0f;
    Follow(Plan(player.transform().position(), to, &length));
    replans = 0;
    stepsSincePlan = 0;
    progressMark = player.transform().position();
    stepsSinceProgress = 0;
}

void Autopilot::Follow(std::vector<Waypoint> plan) {
    for (const Waypoint& w : plan)
        if (w.doorway) {
            hasDoorway = true;
            doorway = w.at;
        }
    waypoints = std::move(plan);
}

void Autopilot::Push(float x, float z) {
    // The joystick's own mapping: a knob at (x, z) radii from the base gives Move(x, z, |..|).
    if (joystick) {
        const engine::Vector2 base =
            joystick->joystickPos ? joystick->joystickPos->anchoredPosition : engine::Vector2{};
        joystick->Moving(base + engine::Vector2{x, z} * joystick->joystickSize);
    } else {
        static_cast<game::IJoystickContrillable&>(player).Move(x, z, std::sqrt(x * x + z * z));
    }
}

void Autopilot::Release() {
    Push(0, 0);
    hasTarget = false;
}

void Autopilot::Steer() {
    if (!hasTarget) return;
    const Vector3 at = player.transform().position();
    if (++stepsSincePlan >= kReplanSteps) {
        float length = 0.0f;
        // A plan made while climbing would start from the ladder's face: keep the climb's.
        if (!(waypoints.size() >= 2 && player.playerGravity > 0.5f)) {
            Follow(Plan(at, target, &length));
            ++replans;
        }
        stepsSincePlan = 0;
    }
    while (waypoints.size() > 1 && Flat(at, waypoints.front().at) < waypoints.front().reach)
        waypoints.erase(waypoints.begin());
    if (waypoints.empty()) return;

    // Stuck on something the mesh does not know (a crate of the mode): hop and plan again.
    if (Vector3::Distance(at, progressMark) > kStuckDistance) {
        progressMark = at;
        stepsSinceProgress = 0;
    } else if (++stepsSinceProgress >= kStuckSteps) {
        if (player.isGrounded && !player.isJumping) {
            engine::ui::Click(world, "Canvas/JumpButton");
            ++jumps;
        }
        float length = 0.0f;
        Follow(Plan(at, target, &length));
        ++replans;
        stepsSinceProgress = 0;
        stepsSincePlan = 0;
    }

    const Vector3 next = waypoints.front().at;
    const float dx = next.x - at.x, dz = next.z - at.z;
    if (dx * dx + dz * dz < 1e-6f) {
        Push(0, 0);
        return;
    }
    // Face the waypoint: a camera drag of the yaw difference.
    const float wanted = std::atan2(dx, dz) * engine::Mathf::Rad2Deg;
    const float turn = engine::Mathf::DeltaAngle(player.transform().eulerAngles().y, wanted);
    if (look && look->sens.y != 0.0f)
        look->Look({turn / look->sens.y, 0.0f});
    else
        player.transform().Rotate(Vector3::up(), turn, engine::Space::Self);

    if (run && !player.isRuning && player.stamina >= runFromStamina && joystick &&
        !joystick->lockSpeedUpButton)
        engine::ui::Click(world, "Canvas/RunButton");
    Push(0.0f, 1.0f);
}

}  // namespace e2e
