/*
 * Steps through script commands between frames, running them back to back until one has to wait
 * for frames, fixed steps or a foreground gesture. Each call to BeforeFrame that lets a frame run
 * also sends one touch for every live gesture, whatever the script is waiting for. A failed
 * expectation or a quit ends the script at once, while running out of commands first lets the
 * remaining gestures finish.
 */
#include "engine/app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/World.h"

namespace engine {

ScriptRunner::ScriptRunner(World& world, std::vector<ScriptCommand> commands, ScriptHooks hooks,
                           std::ostream& out)
    : world(world), commands(std::move(commands)), hooks(std::move(hooks)), out(out) {}

// Sends one touch per gesture and then drops the finished ones. A drag of 4 frames from x 0 to 1
// sends five touches, at 0, 0.25, 0.5, 0.75 and 1: Began, three Moved and Ended.
void ScriptRunner::AdvanceGestures() {
    for (auto& g : gestures) {
        const ScriptCommand& c = g.command;
        float t = c.count > 0 ? std::fmin(1.0f, static_cast<float>(g.frame) / c.count) : 1.0f;
        Vector2 p{c.x0 + (c.x1 - c.x0) * t, c.y0 + (c.y1 - c.y0) * t};
        ScriptTouchPhase phase;
        if (g.frame == 0)
            phase = ScriptTouchPhase::Began;
        else if (g.frame >= c.count)
            phase = ScriptTouchPhase::Ended;
        else
            phase =
                c.kind == ScriptCommand::Kind::Drag ? ScriptTouchPhase::Moved : ScriptTouchPhase::Stationary;
        if (hooks.touch) hooks.touch(c.finger, phase, p);
        ++g.frame;
    }
    // The frame number passes the count only after Ended has gone out, so a gesture is not removed
    // before its finger is lifted.
    std::erase_if(gestures, [](const Gesture& g) { return g.frame > g.command.count; });
    // The script is released in the call that sends Ended, but its next command runs in the
    // following BeforeFrame, after a frame has seen the finger lifted.
    if (blockingFinger >= 0) {
        bool still = false;
        for (auto& g : gestures) still |= g.command.finger == blockingFinger && !g.command.background;
        if (!still) blockingFinger = -1;
    }
}

// Returns true when a frame should run. Commands that need no waiting are all carried out within a
// single call, so a click followed by a print happens with no frame between them.
bool ScriptRunner::BeforeFrame() {
    if (ended) return false;
    for (;;) {
        bool waiting = false;
        if (framesToWait > 0) {
            --framesToWait;
            waiting = true;
        } else if (stepTarget >= 0 && world.time().fixedStepCount < stepTarget) {
            waiting = true;
        } else if (blockingFinger >= 0) {
            waiting = true;
        } else {
            // No wait is left, so the old step target is cleared before the next command can set a
            // new one.
            stepTarget = -1;
        }
        if (waiting) {
            AdvanceGestures();
            return true;
        }
        if (next >= commands.size()) {
            // Let unfinished background gestures end before the script does.
            if (!gestures.empty()) {
                AdvanceGestures();
                return true;
            }
            ended = true;
            return false;
        }
        RunCommand(commands[next++]);
        if (ended) return false;
    }
}

void ScriptRunner::RunCommand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Frames:
            framesToWait = c.count;
            return;
        case K::Seconds: {
            // The wait is counted in frames of one fixed time step each: at a step of 0.02,
            // "seconds 1.5" waits 75 frames. A time under half a step rounds to no wait.
            float frame = world.time().fixedDeltaTime;
            framesToWait = static_cast<int>(std::lround(c.seconds / frame));
            return;
        }
        case K::Steps:
            // The target is an absolute count: from step 120, "steps 30" waits until the count
            // reaches 150, even if the last frame overshoots it.
            stepTarget = world.time().fixedStepCount + c.count;
            return;
        case K::Drag:
        case K::Press:
            // A new gesture on a finger that is still down replaces it.
            std::erase_if(gestures, [&](const Gesture& g) { return g.command.finger == c.finger; });
            // Its first touch goes out with the next frame.
            gestures.push_back({c, 0});
            if (!c.background) blockingFinger = c.finger;
            return;
        case K::Click:
            // A missing hook counts as a failed click. Either way it is only a warning, and the
            // script goes on.
            if (!hooks.click || !hooks.click(c.path))
                world.log().Warning("script line " + std::to_string(c.line) + ": nothing to click at " +
                                    c.path);
            return;
        case K::Text:
            if (!hooks.typeText || !hooks.typeText(c.path, c.text))
                world.log().Warning("script line " + std::to_string(c.line) + ": no input field at " +
                                    c.path);
            return;
        case K::Scene:
            world.scenes().LoadScene(c.path);
            return;
        case K::Screenshot:
            if (!hooks.screenshot || !hooks.screenshot(c.path))
                world.log().Info("script line " + std::to_string(c.line) +
                                 ": screenshot skipped (no window)");
            return;
        case K::Expect:
            // Looks at the log as it stands now and does not wait, so the script must let enough
            // frames pass first.
            if (!world.log().Contains(c.text)) {
                world.log().Error("script line " + std::to_string(c.line) + ": expected a log line with \"" +
                                  c.text + "\"");
                failed = true;
                ended = true;
            }
            return;
        case K::Print: {
            GameObject* go = FindByPath(c.path);
            if (!go) {
                out << "PRINT " << c.path << " missing" << std::endl;
                return;
            }
            std::string text;
            // The text stays empty when there is no hook or the object has no text.
            if (hooks.textOf) hooks.textOf(*go, text);
            // World position and heading (degrees about the up axis, 0 along +z, 90 along +x) let a
            // script check where something stands and where it looks; the text stays last since it
            // may hold spaces.
            const Transform& t = go->transform();
            const Vector3 p = t.position();
            const Vector3 f = t.forward();
            double heading = std::atan2(f.x, f.z) * 180.0 / 3.14159265358979323846;
            // atan2 gives -180 to 180, so -90 becomes 270.
            if (heading < 0) heading += 360.0;
            // One decimal would show 359.98 as 360.0; it is printed as 0.0 so that one direction
            // has one spelling.
            if (heading >= 359.95) heading = 0;
            char where[160];
            std::snprintf(where, sizeof where, " pos=%.2f,%.2f,%.2f heading=%.1f", p.x, p.y, p.z, heading);
            out << "PRINT " << c.path << " active=" << (go->activeInHierarchy() ? 1 : 0) << where
                << " text=" << text << std::endl;
            return;
        }
        case K::Tree:
            PrintTree();
            return;
        case K::Quit:
            ended = true;
            return;
    }
    return;
}

// Scans all objects for an exact path. If several share it, the first one found wins.
GameObject* ScriptRunner::FindByPath(const std::string& path) {
    for (GameObject* g : world.AllGameObjects())
        if (g->Path() == path) return g;
    return nullptr;
}

void ScriptRunner::PrintTree() {
    // Held in a std::function so that the lambda can call itself by name. The inactive mark
    // reflects the object's own flag, so a child of an inactive parent may appear without it.
    std::function<void(GameObject&, int)> visit = [&](GameObject& g, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.name()
            << (g.activeSelf() ? "" : " (inactive)") << std::endl;
        for (Transform* child : g.transform().children()) visit(child->gameObject(), depth + 1);
    };
    out << "TREE " << world.scenes().activeScene().name() << std::endl;
    // Starting only from objects without a parent keeps children, reached by the recursion, from
    // being listed twice.
    for (GameObject* g : world.AllGameObjects())
        if (!g->transform().parent()) visit(*g, 1);
}

}  // namespace engine
