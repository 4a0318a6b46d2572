#include "engine/ui/DesktopControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTester.h"

namespace engine {

namespace {

// The object at `path` when it is on screen, with its screen rectangle.
RectTransform* Shown(World& world, const std::string& path) {
    if (path.empty()) return nullptr;
    GameObject* go = ui::FindByPath(world, path);
    if (!go || !go->activeInHierarchy()) return nullptr;
    return go->GetComponent<RectTransform>();
}

}  // namespace

DesktopControls::DesktopControls(World& w) : world(w), input(w.Service<Input>()) {
    w.Service<EventSystem>();
    // After the input service's own frame start (it exists first), before Update.
    frameLink = w.onBeforeUpdate.Subscribe([this] { Step(); });
}

void DesktopControls::Bind(Bindings bindings) {
    if (stickDown) input.InjectTouch(kStickFinger, TouchPhase::Ended, stickAt);
    if (lookDown) input.InjectTouch(kLookFinger, TouchPhase::Ended, lookAt);
    stickDown = lookDown = false;
    bound = std::move(bindings);
    buttonHeld.assign(bound.buttons.size(), false);
}

Vector2 DesktopControls::StickDirection() const {
    auto held = [this](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
    Vector2 d{(held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f),
              (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f)};
    return d.magnitude() > 0.0f ? d.normalized() : Vector2{0.0f, 0.0f};
}

void DesktopControls::Step() {
    WorldScope scope(world);
    StepStick();
    StepLook();
    StepButtons();
}

void DesktopControls::StepStick() {
    const Vector2 dir = StickDirection();
    RectTransform* base = Shown(world, bound.stick);
    if (stickDown && (!base || dir.magnitude() == 0.0f)) {
        input.InjectTouch(kStickFinger, TouchPhase::Ended, stickAt);
        stickDown = false;
    }
    if (!base || dir.magnitude() == 0.0f) return;
    const UiRect r = base->ScreenRect();
    // As far as the rest object is wide: past the stick's full deflection.
    const float reach = std::max(r.width, r.height);
    if (!stickDown) {
        // Down at the rest, then just over the drag threshold: where the drag begins is
        // the stick's centre from then on.
        const Vector2 rest = r.center();
        input.InjectTouch(kStickFinger, TouchPhase::Began, rest);
        stickCentre = rest + dir * (world.Service<EventSystem>().dragThreshold + 1.0f);
        input.InjectTouch(kStickFinger, TouchPhase::Moved, stickCentre);
        stickDown = true;
        stickAt = stickCentre;
    }
    const Vector2 to = stickCentre + dir * reach;
    if (!(to == stickAt)) {
        stickAt = to;
        input.InjectTouch(kStickFinger, TouchPhase::Moved, stickAt);
    }
}

void DesktopControls::StepLook() {
    RectTransform* field = Shown(world, bound.lookField);
    if (input.GetKeyDown(Key::Escape)) releasedByBackKey = true;
    // A click on the open view (not on a button over it) takes the mouse back.
    if (releasedByBackKey && field && input.GetMouseButton(0) &&
        world.Service<UiSystem>().Raycast(input.mousePosition()).gameObject == &field->gameObject())
        releasedByBackKey = false;
    input.SetMouseCaptured(field && input.hasFocus() && !releasedByBackKey);
    const bool looking = field && input.mouseCaptured();
    if (lookDown && !looking) {
        input.InjectTouch(kLookFinger, TouchPhase::Ended, lookAt);
        lookDown = false;
    }
    if (!looking) return;
    const Vector2 moved = input.mouseDelta();
    if (!lookDown) {
        if (moved.magnitude() == 0.0f) return;
        // Down in the field's middle, then over the drag threshold and back, so that the
        // whole of every later movement turns the view.
        lookAt = field->ScreenRect().center();
        input.InjectTouch(kLookFinger, TouchPhase::Began, lookAt);
        const float past = world.Service<EventSystem>().dragThreshold + 1.0f;
        input.InjectTouch(kLookFinger, TouchPhase::Moved, lookAt + Vector2{past, 0.0f});
        input.InjectTouch(kLookFinger, TouchPhase::Moved, lookAt);
        lookDown = true;
    }
    if (moved.magnitude() > 0.0f) {
        lookAt += moved;
        input.InjectTouch(kLookFinger, TouchPhase::Moved, lookAt);
    }
}

void DesktopControls::StepButtons() {
    for (std::size_t i = 0; i < bound.buttons.size(); ++i) {
        const KeyButton& b = bound.buttons[i];
        bool down = false, pressedNow = false;
        for (Key k : b.keys) {
            down = down || input.GetKey(k);
            pressedNow = pressedNow || input.GetKeyDown(k);
        }
        const int finger = kButtonFinger - static_cast<int>(i);
        if (pressedNow && !buttonHeld[i]) {
            Click(b.button, finger);
            buttonHeld[i] = true;
        } else if (!down && buttonHeld[i]) {
            if (b.hold) Click(b.button, finger);
            buttonHeld[i] = false;
        }
    }
}

void DesktopControls::Click(const std::string& path, int finger) {
    RectTransform* button = Shown(world, path);
    if (!button) return;
    const Vector2 at = button->ScreenRect().center();
    input.InjectTouch(finger, TouchPhase::Began, at);
    input.InjectTouch(finger, TouchPhase::Ended, at);
}

}  // namespace engine
