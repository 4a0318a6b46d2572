#include "tests/e2e/Autopilot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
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
    auto& nav = world.Service<engine::NavMesh>();
    std::vector<Waypoint> out;
    auto append = [&out](const std::vector<Vector3>& corners) {
        for (std::size_t i = 1; i < corners.size(); ++i) out.push_back({corners[i], kCornerReach});
    };
    std::vector<Vector3> corners;
    const bool reached = nav.CalculatePath(from, to, corners);
    if (reached || to.y < from.y + 1.2f) {
        // Reached, or below: a partial path ends at the edge to drop from.
        append(corners);
        out.push_back({to, 0.0f});
        *length = Length(corners) + (corners.empty() ? Flat(from, to) : Vector3::Distance(corners.back(), to));
        return out;
    }
    // Above and out of the mesh's reach: over the ladder that makes the shortest way.
    float best = kNoWay;
    for (const Ladder& l : ladders) {
        std::vector<Vector3> up, on;
        if (!nav.CalculatePath(from, l.foot, up)) continue;
        const bool onTop = nav.CalculatePath(l.top, to, on);
        if (!onTop && Flat(l.top, to) > 4.0f) continue;
        const float cost = Length(up) + (l.top.y - l.foot.y) + (onTop ? Length(on) : Flat(l.top, to));
        if (cost >= best) continue;
        best = cost;
        out.clear();
        append(up);
        out.push_back({l.foot, kLadderFootReach});
        out.push_back({l.top, kCornerReach});
        if (onTop) append(on);
        out.push_back({to, 0.0f});
    }
    *length = best;
    return out;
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
    waypoints = Plan(player.transform().position(), to, &length);
    replans = 0;
    stepsSincePlan = 0;
    progressMark = player.transform().position();
    stepsSinceProgress = 0;
}

void Autopilot::Push(float x, float z) {
    // The joystick's own mapping: a knob at (x, z) radii from the base gives Move(x, z, |..|).
    if (joystick) {
        const engine::Vector2 base = joystick->joystickPos ? joystick->joystickPos->anchoredPosition
                                                           : engine::Vector2{};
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
            waypoints = Plan(at, target, &length);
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
        waypoints = Plan(at, target, &length);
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

    if (run && !player.isRuning && player.stamina >= runFromStamina && joystick && !joystick->lockSpeedUpButton)
        engine::ui::Click(world, "Canvas/RunButton");
    Push(0.0f, 1.0f);
}

}  // namespace e2e
