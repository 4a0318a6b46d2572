/*
 * Turns SDL events and injected input into per-frame state for touches, keys and the mouse. SDL
 * events wait in a queue until the onBeforeUpdate handler has run BeginFrame, which ages the
 * previous frame's state; Process then translates them and passes touches to Apply and keys to
 * KeyChange. Injected touches and keys reach the same two methods at once and are marked in the
 * fresh sets, so that the next BeginFrame leaves them readable for one frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace engine {

// Key values are the USB HID usage codes, as SDL's scancodes are: an SDL key maps by value.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Num0) == SDL_SCANCODE_0 &&
              static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE &&
              static_cast<int>(Key::F12) == SDL_SCANCODE_F12 &&
              static_cast<int>(Key::Up) == SDL_SCANCODE_UP &&
              static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT);

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

Input::Input(World& w) : world(w) {
    // The Display exists first, so its event pump runs before our frame start below and
    // the events it hands over wait in `queued` until the old phases are aged.
    Display& display = world.Service<Display>();
    sdlEventLink = display.onSdlEvent.Subscribe([this](const SDL_Event& e) { HandleSdlEvent(e); });
    beforeUpdateLink = world.onBeforeUpdate.Subscribe([this] {
        BeginFrame();
        std::vector<SDL_Event> events;
        // The queue is emptied by a swap before the loop, so an event queued by a handler during
        // Process waits for the next frame and does not change the list being walked.
        events.swap(queued);
        for (const SDL_Event& e : events) Process(e);
    });
}

Input::~Input() = default;

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetMouseButton(int button) const {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    return button >= 0 && button < 32 && ((mouseButtons >> button) & 1u);
}

// Ages the state of the last frame: finished touches are dropped, the others become Stationary
// with no delta, and key edges are cleared. Whatever was injected since the last frame start is
// spared once, then the fresh sets are emptied so that it ages at the following start.
void Input::BeginFrame() {
    std::erase_if(touches, [this](const Touch& t) {
        return !freshBetweenFrames.count(t.fingerId) &&
               (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    });
    for (Touch& t : touches) {
        if (freshBetweenFrames.count(t.fingerId)) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    freshBetweenFrames.clear();
    std::erase_if(pressed, [this](int k) { return !freshKeys.count(k); });
    std::erase_if(released, [this](int k) { return !freshKeys.count(k); });
    freshKeys.clear();
    scroll = 0.0f;
    motion = freshMotion;
    freshMotion = {};
}

void Input::InjectMouseMotion(Vector2 pixels) {
    // Added to both sums: motion makes it readable at once, and freshMotion carries it over the
    // next BeginFrame, which overwrites motion.
    freshMotion += pixels;
    motion += pixels;
}

void Input::SetMouseCaptured(bool on) {
    // A request to capture without focus turns into a release, so the mouse is never captured
    // while the window is in the background.
    if (on && !focused) on = false;
    if (on == captured) return;
    captured = on;
    Display* d = world.TryService<Display>();
    if (d && d->sdlWindow()) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    // A mouse taken for looking lets go of whatever its button held on the UI.
    if (on)
        if (const Touch* t = FindTouch(MouseFingerId))
            Apply(MouseFingerId, TouchPhase::Canceled, t->position, false);
}

// The one place where touches change. For a finger at (10, 10) that reads Stationary, reports at
// (15, 10) and (18, 10) in one frame give the delta (5, 0) and then (5 + 3, 0) = (8, 0), with the
// phase Moved.
void Input::Apply(int fingerId, TouchPhase phase, Vector2 pixels, bool fromInjection) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    // An injected touch skips the aging at the frame's start; its first report after that
    // starts the frame's news, so a finger moved every frame reads Moved, not Began forever.
    if (fromInjection && it != touches.end() && !freshBetweenFrames.count(fingerId) &&
        it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
        it->phase = TouchPhase::Stationary;
        it->deltaPosition = {};
    }
    const bool over =
        it != touches.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    if (phase == TouchPhase::Began && (it == touches.end() || over)) {
        // The erase makes the iterator invalid, so it is set again after the push_back. The new
        // contact goes to the end of the list.
        if (over) touches.erase(it);  // a new contact of the same finger within one frame
        touches.push_back({fingerId, pixels, {}, TouchPhase::Began});
        it = touches.end() - 1;
    } else {
        if (it == touches.end() || over) return;  // nothing down for this finger
        // Several reports in one frame add up; a touch that began this frame still reads Began.
        const bool reportedThisFrame = it->phase == TouchPhase::Began || it->phase == TouchPhase::Moved;
        const Vector2 step{pixels.x - it->position.x, pixels.y - it->position.y};
        it->deltaPosition =
            reportedThisFrame ? Vector2{it->deltaPosition.x + step.x, it->deltaPosition.y + step.y} : step;
        it->position = pixels;
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else if (phase == TouchPhase::Stationary) {
            if (!reportedThisFrame) it->phase = TouchPhase::Stationary;
        } else {
            // Ended and Canceled replace even a Began of the same frame: a tap that starts and
            // ends within one frame reads Ended, and its Began is seen only by onTouch handlers.
            it->phase = phase;
        }
    }
    if (fromInjection) freshBetweenFrames.insert(fingerId);
    const Touch copy = *it;  // handlers may inject more touches
    onTouch(copy);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 pixels) {
    Apply(fingerId, phase, pixels, true);
}

// Works on edges: a repeated down or an up for a key that is not held changes neither pressed nor
// released. A key that goes down and up in one frame is in both sets but no longer in held.
void Input::KeyChange(int key, bool down, bool fromInjection) {
    if (down) {
        if (held.insert(key).second) pressed.insert(key);
    } else if (held.erase(key)) {
        released.insert(key);
    }
    if (fromInjection) freshKeys.insert(key);
}

void Input::InjectKey(Key key, bool down) {
    KeyChange(static_cast<int>(key), down, true);
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    queued.push_back(e);
}

// Takes SDL's finger coordinates, 0 to 1 with y down. On a 1280 x 720 display (0.25, 0.25) becomes
// (320, 540); values outside 0 to 1 are clamped to the edge.
Vector2 Input::ToScreen(float nx, float ny) const {
    const Display* d = world.TryService<Display>();
    const float w = d ? static_cast<float>(d->width()) : 1280.0f,
                h = d ? static_cast<float>(d->height()) : 720.0f;
    return {Mathf::Clamp01(nx) * w, (1.0f - Mathf::Clamp01(ny)) * h};
}

// With a 640 x 360 window and a 1280 x 720 drawable the scale is 2, so window point (100, 50)
// becomes (200, 720 - 100) = (200, 620).
Vector2 Input::WindowToScreen(int x, int y) const {
    Display* d = world.TryService<Display>();
    const float w = d ? static_cast<float>(d->width()) : 1280.0f,
                h = d ? static_cast<float>(d->height()) : 720.0f;
    float sx = 1.0f, sy = 1.0f;
    if (d && d->sdlWindow()) {
        // Mouse events come in window units; the screen is in drawable pixels.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(d->sdlWindow(), &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = w / static_cast<float>(ww);
            sy = h / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
}

void Input::Process(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (id == MouseFingerId) return;  // that id is the mouse's
            Apply(id, phase, ToScreen(e.tfinger.x, e.tfinger.y), false);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // already seen as a finger
            const int bit = e.button.button == SDL_BUTTON_LEFT     ? 0
                            : e.button.button == SDL_BUTTON_RIGHT  ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                   : -1;
            mousePos = WindowToScreen(e.button.x, e.button.y);
            if (bit >= 0) {
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    mouseButtons |= 1u << bit;
                else
                    mouseButtons &= ~(1u << bit);
            }
            // While captured, the button bits above still change for GetMouseButton, but no finger
            // is made for the UI.
            if (bit == 0 && !captured)
                Apply(MouseFingerId, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                      mousePos, false);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Subtracting the converted origin leaves the pure step: at scale 1 and height 720, a
            // relative move of (3, 2) gives (3, 718) - (0, 720) = (3, -2), with y up.
            const Vector2 before = WindowToScreen(0, 0), step = WindowToScreen(e.motion.xrel, e.motion.yrel);
            motion += step - before;
            if (captured) break;
            mousePos = WindowToScreen(e.motion.x, e.motion.y);
            if (mouseButtons & 1u) Apply(MouseFingerId, TouchPhase::Moved, mousePos, false);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            scroll += e.wheel.preciseY;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            KeyChange(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused = false;
                SetMouseCaptured(false);
                // Lifted fingers and keys are never reported to a window without focus.
                std::vector<int> down;
                // The ids are gathered first because Apply calls onTouch handlers, which may
                // change the touches list while it is walked.
                for (const Touch& t : touches)
                    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                        down.push_back(t.fingerId);
                for (int id : down) {
                    const Touch* t = FindTouch(id);
                    Apply(id, TouchPhase::Canceled, t->position, false);
                }
                mouseButtons = 0;
                // Walks a copy, since KeyChange erases from held. The keys then read as released
                // in this frame.
                for (int k : std::vector<int>(held.begin(), held.end())) KeyChange(k, false, false);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
