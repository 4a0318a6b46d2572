#pragma once
// Plays a parsed script against a running World, one frame at a time. The app calls
// BeforeFrame() before each World::Frame; the runner injects the touches of its gestures and
// runs commands until one of them needs frames to pass.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/app/Script.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;

enum class ScriptTouchPhase { Began, Moved, Stationary, Ended };

// What the runner needs from the services it does not own (input, UI, display).
struct ScriptHooks {
    // A touch at a position from 0 to 1 (x right, y up from the bottom-left corner).
    std::function<void(int finger, ScriptTouchPhase phase, Vector2 normalized)> touch;
    // Press the button at an object path; false when there is none to press.
    std::function<bool(const std::string& path)> click;
    // Type into the input field at a path and end the edit; false when there is none.
    std::function<bool(const std::string& path, const std::string& text)> typeText;
    // Text of the object's text or input field; false when it has neither.
    std::function<bool(GameObject& object, std::string& text)> textOf;
    // Write a PNG of the last frame; false when this build cannot (headless).
    std::function<bool(const std::string& file)> screenshot;
};

class ScriptRunner {
public:
    ScriptRunner(World& world, std::vector<ScriptCommand> commands, ScriptHooks hooks, std::ostream& out);

    // False once the script has ended (its last command ran, or `quit`): stop the loop.
    bool BeforeFrame();
    // 0 when every expectation held, 1 when one failed.
    int exitCode() const { return failed ? 1 : 0; }

private:
    struct Gesture {
        ScriptCommand command;
        int frame = 0;
    };
    void AdvanceGestures();
    void RunCommand(const ScriptCommand& c);
    GameObject* FindByPath(const std::string& path);
    void PrintTree();

    World& world;
    std::vector<ScriptCommand> commands;
    ScriptHooks hooks;
    std::ostream& out;
    std::size_t next = 0;
    std::vector<Gesture> gestures;
    int framesToWait = 0;
    long long stepTarget = -1;
    int blockingFinger = -1;
    bool failed = false;
    bool ended = false;
};

}  // namespace engine
