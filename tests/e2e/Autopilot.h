#pragma once
// A test-side driver for the real player of a map scene: each physics step it turns the
// body toward the next waypoint through the camera look (as a drag on "Camera Field" would)
// and pushes the on-screen joystick forward (as a thumb would), pressing the run button
// whenever the stamina allows. Waypoints come from the scene's nav mesh; a target that the
// mesh does not reach from below is reached over a ladder of the map (its foot, then the
// point its top leads to), and one the mesh does not reach otherwise is walked to straight
// from the end of the partial path (a drop off an edge).
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {
class Player;
class JoystickController;
class PlayerCamera;
}  // namespace game

namespace e2e {

class Autopilot {
public:
    Autopilot(engine::World& world, game::Player& player);

    // Heads for `target` from now on.
    void GoTo(engine::Vector3 target);
    // Length of the way from the player to `target`; infinity when there is none.
    float Cost(engine::Vector3 target) const;
    // One physics step of steering; call it before each frame.
    void Steer();
    // Lets go of the joystick.
    void Release();

    bool run = true;               // press the run button when stamina allows
    float runFromStamina = 0.95f;  // ... at or above this stamina
    int replans = 0;               // plans made since the last GoTo (a measure of trouble)
    int jumps = 0;

private:
    struct Ladder {
        engine::Vector3 foot;  // where to stand, in front of it
        engine::Vector3 top;   // where its top leads, behind the edge
    };
    struct Waypoint {
        engine::Vector3 at;
        float reach;           // horizontal distance that counts as there
        bool doorway = false;  // the mesh's last point before an off-mesh stretch
    };
    std::vector<Waypoint> Plan(engine::Vector3 from, engine::Vector3 to, float* length) const;
    // A way that gets there (by the mesh, a doorway or a ladder); false when there is none.
    bool PlanFrom(engine::Vector3 from, engine::Vector3 to, std::vector<Waypoint>& out, float* length) const;
    static void Append(std::vector<Waypoint>& out, const std::vector<engine::Vector3>& corners);
    // Follows a new plan, remembering the doorway it goes through.
    void Follow(std::vector<Waypoint> plan);
    // The nearest point of the mesh, reachable from `from`, with a clear straight walk to `to`.
    bool Approach(engine::Vector3 from, engine::Vector3 to, engine::Vector3& approach,
                  std::vector<engine::Vector3>& way) const;
    void Push(float x, float z);

    engine::World& world;
    game::Player& player;
    game::JoystickController* joystick = nullptr;
    game::PlayerCamera* look = nullptr;
    std::vector<Ladder> ladders;
    engine::Vector3 target{};
    bool hasTarget = false;
    std::vector<Waypoint> waypoints;
    // The doorway last walked through off the mesh: the way back out.
    bool hasDoorway = false;
    engine::Vector3 doorway{};
    int stepsSincePlan = 0;
    engine::Vector3 progressMark{};
    int stepsSinceProgress = 0;
};

inline constexpr float kNoWay = std::numeric_limits<float>::infinity();

}  // namespace e2e
