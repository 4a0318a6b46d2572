/*
 * Turns touches into pointer events on UI objects. PointerDown looks up the objects that will take
 * the press, the click and the drag and stores them in a record for that finger; moves and the
 * final Release work from this record, so the targets do not change as the finger travels. Release
 * raycasts once more, just to decide on a click. ReleaseLostHolds runs before each touch and at
 * several points of the frame, and drops records whose objects have gone. Scroll and Hover act
 * without a finger record.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem::EventSystem(World& w) : world(w) {
    input = &w.Service<Input>();
    touchLink = input->onTouch.Subscribe([this](const Touch& t) { HandleTouch(t); });
    // Checked at every point of the frame the loop offers, so that an object hidden or
    // destroyed in this frame is still in memory when it is told.
    physicsLink = w.onPhysicsStep.Subscribe([this] { ReleaseLostHolds(); });
    beforeUpdateLink = w.onBeforeUpdate.Subscribe([this] { ReleaseLostHolds(); });
    lateFrameLink = w.onLateFrame.Subscribe([this] { ReleaseLostHolds(); });
    unloadLink = w.onSceneUnloading.Subscribe([this] { ReleaseLostHolds(true); });
}

EventSystem::~EventSystem() = default;

UiSystem& EventSystem::ui() const {
    return world.Service<UiSystem>();
}

void EventSystem::HandleTouch(const Touch& touch) {
    ReleaseLostHolds();
    // The erase comes first, so any report uses up the mark. A moved or resting finger is pressed
    // anew here; Began goes on to the normal press below, and Ended finds no record and does
    // nothing.
    if (heldAcrossScene.erase(touch.fingerId) && !pointers.count(touch.fingerId) &&
        (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)) {
        PointerDown(touch.fingerId, touch.position);
        return;
    }
    switch (touch.phase) {
        case TouchPhase::Began:
            // Input keeps reporting Began for the rest of the frame a finger went down in.
            if (pointers.count(touch.fingerId))
                PointerMove(touch.fingerId, touch.position);
            else
                PointerDown(touch.fingerId, touch.position);
            break;
        case TouchPhase::Moved:
            PointerMove(touch.fingerId, touch.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            PointerUp(touch.fingerId, touch.position);
            break;
        case TouchPhase::Canceled:
            PointerCancel(touch.fingerId);
            break;
    }
}

PointerEventData& EventSystem::Prepare(Pointer& p, Vector2 position) {
    // The delta needs the old position, so it is taken before the overwrite. Passing the stored
    // position again, as the release paths do, gives a zero delta.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.dragging = p.dragging;
    p.data.pointerPress = p.press.get();
    p.data.pointerDrag = p.drag.get();
    return p.data;
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    WorldScope scope(world);
    // A second down for a finger still on record cancels the first, so the object holding it still
    // gets its pointer-up.
    if (pointers.count(pointerId)) Release(pointerId, true);
    Pointer& p = pointers[pointerId];
    p.data = PointerEventData{};
    p.data.pointerId = pointerId;
    p.data.position = position;
    p.data.pressPosition = position;

    UiSystem& system = ui();
    // An open list takes the next press: on an option it chooses it (on release), elsewhere
    // it only closes the list.
    if (Dropdown* d = system.openDropdown(); d && d->IsExpanded()) {
        // Returning from this branch leaves hit, press and drag empty, so the finger sends no
        // pointer events for the rest of its hold.
        p.onPopup = true;
        p.popupItem = d->ItemAt(position, system.screenSize());
        if (p.popupItem < 0) d->Hide();
        return;
    }

    GameObject* hit = system.Raycast(position).gameObject;
    p.hit = hit;
    if (InputField* f = system.focusedField()) {
        GameObject* fieldObject = &f->gameObject();
        bool onField = false;
        // Walks up from the target, so a press on a child of the field keeps the edit going. A
        // press on nothing ends it.
        for (GameObject* g = hit; g && !onField;
             g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
            onField = g == fieldObject;
        if (!onField) f->EndEdit();
    }
    if (!hit) return;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // Release needs a press object before it considers a click, so an object with just a click
    // handler stands in as the press. It is sent no pointer-down.
    p.press = press ? press : click;
    p.click = click;
    p.drag = FindHandler<IDragHandler>(hit);
    p.eligibleForClick = true;
    PointerEventData& data = Prepare(p, position);
    data.delta = {0, 0};
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || it->second.onPopup) return;
    WorldScope scope(world);
    Pointer& p = it->second;
    PointerEventData& data = Prepare(p, position);
    GameObject* drag = p.drag.get();
    if (!drag) return;
    // Measured from the press point, not from the last move, so small steps add up: at a threshold
    // of 10, moves to 6 and then 12 pixels away begin the drag on the second, whose delta is still
    // 6.
    if (!p.dragging && (position - data.pressPosition).magnitude() >= dragThreshold) {
        p.dragging = true;
        data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag on another object than the pressed one takes the finger from it: no click.
        if (GameObject* press = p.press.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // With the press cleared, Release does not send this object a second pointer-up. When
            // the pressed object is itself the one dragged, none of this runs and a click stays
            // possible.
            p.press.reset();
            data.pointerPress = nullptr;
            p.eligibleForClick = false;
        }
    }
    if (p.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    // A lift at a new place counts as a move first, so the drag gets its last step, or even its
    // beginning, before it ends.
    if (!(position == it->second.data.position)) PointerMove(pointerId, position);
    Release(pointerId, false);
}

void EventSystem::PointerCancel(int pointerId) {
    Release(pointerId, true);
}

void EventSystem::Release(int pointerId, bool canceled) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    WorldScope scope(world);
    // The record is taken out of the map before any handler runs. A handler that presses or
    // releases the same finger then cannot disturb the one in use here.
    Pointer p = std::move(it->second);
    pointers.erase(it);
    UiSystem& system = ui();
    PointerEventData& data = Prepare(p, p.data.position);
    data.delta = {0, 0};

    if (p.onPopup) {
        Dropdown* d = system.openDropdown();
        if (d && d->IsExpanded() && p.popupItem >= 0) {
            // The lift must be over the row that was pressed: down on row 2 and up on row 3 closes
            // the list and keeps the old value.
            if (!canceled && d->ItemAt(data.position, system.screenSize()) == p.popupItem)
                d->SetValue(p.popupItem);
            d->Hide();
        }
        return;
    }

    GameObject* press = p.press.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!canceled && press && p.eligibleForClick) {
        GameObject* over = system.Raycast(data.position).gameObject;
        GameObject* click = FindHandler<IPointerClickHandler>(over);
        // Compared with the click object, not the press object, because the two can differ: a
        // child may handle the down while its parent handles the click.
        if (click && click == p.click.get())
            Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (p.dragging)
        if (GameObject* drag = p.drag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void EventSystem::ReleaseLostHolds(bool all) {
    if (pointers.empty()) return;
    WorldScope scope(world);
    const int frame = world.time().frameCount;
    std::vector<int> lost;
    for (auto& [id, p] : pointers) {
        bool gone = all;
        for (const Ref<GameObject>* held : {&p.press, &p.drag}) {
            // An empty raw pointer means nothing was ever held, which is no loss. A raw pointer
            // whose get() is null means the object was destroyed.
            if (!held->RawUnchecked()) continue;
            GameObject* g = held->get();
            if (!g || !g->activeInHierarchy()) gone = true;
        }
        if (gone)
            lost.push_back(id);
        else
            p.heldSeenFrame = frame;
    }
    // The ids were gathered first because the handlers called here may change the map; for the
    // same reason each id is looked up again.
    for (int id : lost) {
        auto it = pointers.find(id);
        if (it == pointers.end()) continue;
        if (all) heldAcrossScene.insert(id);
        Pointer p = std::move(it->second);
        pointers.erase(it);
        PointerEventData& data = Prepare(p, p.data.position);
        data.delta = {0, 0};
        // A destroyed object is still in memory until the end of the frame it was destroyed
        // in: it is told only when it was seen alive earlier in this same frame.
        auto reachable = [&](const Ref<GameObject>& r) -> GameObject* {
            GameObject* g = r.RawUnchecked();
            if (!g) return nullptr;
            // An object that is merely inactive still resolves through get() and is told. A
            // destroyed one last seen in frame 40 is told by a check in frame 40 but skipped in
            // frame 41, when its memory may be gone.
            return r.get() || p.heldSeenFrame == frame ? g : nullptr;
        };
        if (GameObject* press = reachable(p.press))
            ExecuteOnLost<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (p.dragging)
            if (GameObject* drag = reachable(p.drag))
                ExecuteOnLost<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

void EventSystem::Scroll(Vector2 position, float notches) {
    WorldScope scope(world);
    GameObject* hit = ui().Raycast(position).gameObject;
    GameObject* target = FindHandler<IScrollHandler>(hit);
    if (!target) return;
    PointerEventData data;
    data.pointerId = Input::MouseFingerId;
    data.position = position;
    data.scrollDelta = notches;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Hover(Vector2 position) {
    WorldScope scope(world);
    GameObject* hit = ui().Raycast(position).gameObject;
    GameObject* now = FindHandler<IPointerEnterHandler>(hit);
    GameObject* before = hovered.get();
    // Moving between children of one enter handler finds the same object, so no exit and enter
    // pair is sent.
    if (now == before) return;
    PointerEventData data;
    data.pointerId = Input::MouseFingerId;
    data.position = position;
    if (before) Execute<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    hovered = now;
    if (now) Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    // A press taken by an open list stores no hit, so it is counted separately as being on the UI.
    return it != pointers.end() && (it->second.hit || it->second.onPopup);
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : it->second.press.get();
}

GameObject* EventSystem::draggedObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    // The drag target is known from the press on, but is reported just once the threshold has been
    // passed.
    return it == pointers.end() || !it->second.dragging ? nullptr : it->second.drag.get();
}

}  // namespace engine
