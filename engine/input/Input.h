#pragma once
// Touches, mouse and keyboard. Screen coordinates are pixels with the origin at the
// BOTTOM-LEFT of the screen, y up. Several fingers are tracked at once; the left mouse
// button acts as the finger with id -1.
//
// Phases follow the frame: a touch reported Began, Moved or Ended in a frame reads that
// phase for the whole frame; the next frame it reads Stationary (or is gone once Ended or
// Canceled). The real backend reads SDL events through Display::onSdlEvent (SDL stays inside
// Input.cpp); headless only injected touches and keys arrive.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

class World;
class Display;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "Began", "Moved", ...
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the touch's previous report
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int MouseFingerId = -1;

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int touchCount() const { return static_cast<int>(touches.size()); }
    // The i-th current touch (in order of first contact); a default Touch when out of range.
    Touch GetTouch(int index) const;
    // The current touch of a finger, or nullptr.
    const Touch* FindTouch(int fingerId) const;
    const std::vector<Touch>& allTouches() const { return touches; }

    // Raised at every change of a touch, as it happens (SDL events: during the frame's input
    // pump; injected touches: at once).
    Event<const Touch&> onTouch;

    // For scripts and tests. A Began for a finger already down is treated as Moved; Moved,
    // Stationary, Ended or Canceled for a finger that is not down are ignored.
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 pixels);

    // Keyboard, by key position (layout independent).
    bool GetKey(Key key) const { return held.count(static_cast<int>(key)) != 0; }
    bool GetKeyDown(Key key) const { return pressed.count(static_cast<int>(key)) != 0; }
    bool GetKeyUp(Key key) const { return released.count(static_cast<int>(key)) != 0; }
    void InjectKey(Key key, bool down);

    // Mouse, in the same bottom-left pixel space.
    Vector2 mousePosition() const { return mousePos; }
    // How far the mouse moved in this frame, in screen pixels (y up); while the mouse is
    // captured this is the only news of it.
    Vector2 mouseDelta() const { return motion; }
    void InjectMouseMotion(Vector2 pixels);
    // A captured mouse is hidden and held in the window, reports only its motion, and is no
    // finger on the UI. Capture ends by itself when the window loses focus.
    void SetMouseCaptured(bool captured);
    bool mouseCaptured() const { return captured; }
    // The window has the keyboard focus (always true without a window).
    bool hasFocus() const { return focused; }
    bool GetMouseButton(int button) const;  // 0 left, 1 right, 2 middle
    float mouseScrollDelta() const { return scroll; }

    // The SDL event path (the Display feeds it; tests may call it directly).
    void HandleSdlEvent(const SDL_Event& event);

private:
    World& world;
    Connection sdlEventLink, beforeUpdateLink;
    std::vector<Touch> touches;
    std::unordered_set<int> freshBetweenFrames;  // changed by injection since the last frame start
    std::vector<SDL_Event> queued;  // SDL events of this frame's pump, applied after the frame start
    std::unordered_set<int> held, pressed, released;
    std::unordered_set<int> freshKeys;  // pressed or released by injection since the last frame start
    Vector2 mousePos;
    Vector2 motion, freshMotion;  // this frame's; injected since the last frame start
    bool captured = false;
    bool focused = true;
    unsigned mouseButtons = 0;
    float scroll = 0.0f;

    void BeginFrame();
    void Process(const SDL_Event& event);
    void Apply(int fingerId, TouchPhase phase, Vector2 pixels, bool fromInjection);
    void KeyChange(int key, bool down, bool fromInjection);
    Vector2 ToScreen(float normalisedX, float normalisedY) const;
    Vector2 WindowToScreen(int x, int y) const;
};

}  // namespace engine
