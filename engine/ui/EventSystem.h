#pragma once
// Routes touches and the mouse (finger -1) from Input to the UI. A finger goes down on the
// topmost raycast target under it; the objects that take its press and its drag (the nearest
// handlers from that target upwards) keep it until it lifts, so one finger can drive the
// joystick while another turns the camera. A click is a lift over the same object that took
// the press, unless a drag on another object took the finger first. An object that goes
// inactive or is destroyed while it holds a finger gets its pointer-up and end of drag (no
// click) at the next check, so a hidden control never keeps acting on a finger it lost; the
// finger then does nothing until it lifts.
#include <map>
#include <memory>
#include <set>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class World;
class Input;
class UiSystem;
struct Touch;

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Pixels a pointer must move from its press before a drag begins.
    float dragThreshold = 10.0f;

    // One touch as Input reports it (Began, Moved, Ended, Canceled; Stationary is ignored).
    void HandleTouch(const Touch& touch);
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // The finger was taken away by the system: up and end of drag, no click.
    void PointerCancel(int pointerId);
    void Scroll(Vector2 position, float notches);
    // The mouse hovering at a point (no button needed): enter and exit events.
    void Hover(Vector2 position);

    // A pointer is down and went down on a UI object.
    bool IsPointerOverGameObject(int pointerId) const;
    GameObject* pressedObject(int pointerId) const;
    GameObject* draggedObject(int pointerId) const;

    // The nearest object from `from` upwards with an enabled component implementing I.
    template <class I>
    static GameObject* FindHandler(GameObject* from) {
        for (GameObject* g = from; g;
             g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
            if (HasHandler<I>(*g)) return g;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(const GameObject& g) {
        for (const auto& c : g.components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }
    // Calls `f` on every enabled component of `target` implementing I.
    template <class I, class F>
    static void Execute(GameObject* target, F&& f) {
        if (!target || !target->IsAlive()) return;
        std::vector<I*> handlers;
        for (const auto& c : target->components())
            if (c->IsAlive() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<I*>(c.get())) handlers.push_back(h);
        for (I* h : handlers) f(*h);
    }

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> hit;    // the raycast target it went down on
        Ref<GameObject> press;  // took the press
        Ref<GameObject> click;  // would take a click
        Ref<GameObject> drag;   // takes the drag
        bool dragging = false;
        bool eligibleForClick = false;
        bool onPopup = false;  // went down while a dropdown list was open
        int popupItem = -1;
        int heldSeenFrame = -1;  // the frame in which press and drag were last seen alive
    };
    World& world;
    Input* input = nullptr;
    Connection touchLink, physicsLink, beforeUpdateLink, lateFrameLink, unloadLink;
    std::map<int, Pointer> pointers;
    // Fingers still down whose hold a scene change dropped; their next report presses the new
    // scene, so a drag begun before the scene was there (the first frame of a game) is kept.
    std::set<int> heldAcrossScene;
    Ref<GameObject> hovered;

    UiSystem& ui() const;
    PointerEventData& Prepare(Pointer& p, Vector2 position);
    void Release(int pointerId, bool canceled);
    // Lets go of every finger whose pressed or dragged object is inactive or destroyed; with
    // `all`, of every finger (the scene is going).
    void ReleaseLostHolds(bool all = false);
    // Every component of `target` implementing I, whatever its state: an object that lost its
    // finger is inactive or being destroyed and is told all the same.
    template <class I, class F>
    static void ExecuteOnLost(GameObject* target, F&& f) {
        std::vector<I*> handlers;
        for (const auto& c : target->components())
            if (auto* h = dynamic_cast<I*>(c.get())) handlers.push_back(h);
        for (I* h : handlers) f(*h);
    }
};

}  // namespace engine
