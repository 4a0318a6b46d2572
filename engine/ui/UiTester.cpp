/*
 * Finds an object by its slash-separated path and works the control on it by calling the component
 * directly, with no screen position involved. The acting functions run in one order: reach an
 * active object, pick its component, ask whether it is interactable, then act; a failed step logs
 * its reason and ends the call. Reading text goes through the plain lookup instead, so it also
 * works on inactive objects and logs nothing. Tap differs again: it only sends pointer events to
 * the EventSystem, so its true does not say that a control reacted.
 */
#include "engine/ui/UiTester.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// The result is always false, so a caller can log and fail in one return statement.
bool Refuse(World& world, const std::string& path, const char* why) {
    world.log().Warning("UI: '" + path + "' " + why);
    return false;
}

// The object at the path when it is active in the hierarchy; logs why not otherwise.
GameObject* Reachable(World& world, const std::string& path) {
    GameObject* g = FindByPath(world, path);
    if (!g) {
        Refuse(world, path, "names no object");
        return nullptr;
    }
    if (!g->activeInHierarchy()) {
        Refuse(world, path, "is inactive");
        return nullptr;
    }
    return g;
}
}  // namespace

GameObject* FindByPath(World& world, const std::string& fullPath) {
    // One leading slash is dropped, so "/Canvas/Menu" and "Canvas/Menu" are the same path, while
    // "" and "/" find nothing.
    std::string path = !fullPath.empty() && fullPath.front() == '/' ? fullPath.substr(1) : fullPath;
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // Roots first, then any object of that name; an active match wins over an inactive one.
    GameObject* inactive = nullptr;
    for (int pass = 0; pass < 2; ++pass)
        for (GameObject* g : world.AllGameObjects()) {
            // Pass 0 skips objects that have a parent and pass 1 skips those that have none, so
            // roots are tried before nested objects.
            if (!g->IsAlive() || g->name() != first || (pass == 0) == (g->transform().parent() != nullptr))
                continue;
            GameObject* candidate = g;
            if (!rest.empty()) {
                Transform* t = g->transform().Find(rest);
                candidate = t ? &t->gameObject() : nullptr;
            }
            // Names may repeat: where this object has nothing at the rest of the path, the search
            // goes on to the next one of that name.
            if (!candidate) continue;
            if (candidate->activeInHierarchy()) return candidate;
            // Held back until both passes end, so an active nested match still beats an inactive
            // root.
            if (!inactive) inactive = candidate;
        }
    return inactive;
}

// The first control found decides, in the order Button, Toggle, Dropdown, InputField; when a
// Button's Press fails, a Toggle beside it is not tried.
bool Click(World& world, const std::string& path) {
    WorldScope scope(world);
    GameObject* g = Reachable(world, path);
    if (!g) return false;
    if (auto* b = g->GetComponent<Button>()) return b->Press() || Refuse(world, path, "is not interactable");
    if (auto* t = g->GetComponent<Toggle>()) {
        if (!t->IsInteractable()) return Refuse(world, path, "is not interactable");
        t->SetIsOn(!t->isOn());
        return true;
    }
    if (auto* d = g->GetComponent<Dropdown>()) {
        if (!d->IsInteractable()) return Refuse(world, path, "is not interactable");
        d->OnPointerClick(PointerEventData{});
        return true;
    }
    if (auto* f = g->GetComponent<InputField>()) {
        if (!f->IsInteractable()) return Refuse(world, path, "is not interactable");
        f->ActivateInputField();
        return true;
    }
    return Refuse(world, path, "has no button");
}

bool TypeText(World& world, const std::string& path, const std::string& text) {
    WorldScope scope(world);
    GameObject* g = Reachable(world, path);
    if (!g) return false;
    auto* f = g->GetComponent<InputField>();
    if (!f) return Refuse(world, path, "has no input field");
    if (!f->IsInteractable()) return Refuse(world, path, "is not interactable");
    // The order matters: EndEdit comes after SetText so that the edit closes on the new text.
    f->ActivateInputField();
    f->SetText(text);
    f->EndEdit();
    return true;
}

// On false, `text` is left as it was.
bool TextOf(GameObject& object, std::string& text) {
    if (auto* f = object.GetComponent<InputField>()) {
        text = f->text();
        return true;
    }
    if (auto* t = object.GetComponent<Text>()) {
        text = t->text;
        return true;
    }
    if (auto* t = object.GetComponentInChildren<Text>(true)) {
        text = t->text;
        return true;
    }
    return false;
}

// An empty string means a text was found and is empty; nullopt means no object or no text
// component.
std::optional<std::string> GetText(World& world, const std::string& path) {
    GameObject* g = FindByPath(world, path);
    std::string text;
    if (!g || !TextOf(*g, text)) return std::nullopt;
    return text;
}

bool SetValue(World& world, const std::string& path, float value) {
    WorldScope scope(world);
    GameObject* g = Reachable(world, path);
    if (!g) return false;
    if (auto* s = g->GetComponent<Slider>()) {
        if (!s->IsInteractable()) return Refuse(world, path, "is not interactable");
        s->SetValue(value);
        return true;
    }
    if (auto* s = g->GetComponent<Scrollbar>()) {
        if (!s->IsInteractable()) return Refuse(world, path, "is not interactable");
        s->SetValue(value);
        return true;
    }
    return Refuse(world, path, "has no slider or scrollbar");
}

bool SelectOption(World& world, const std::string& path, int index) {
    WorldScope scope(world);
    GameObject* g = Reachable(world, path);
    if (!g) return false;
    auto* d = g->GetComponent<Dropdown>();
    if (!d) return Refuse(world, path, "has no dropdown");
    if (!d->IsInteractable()) return Refuse(world, path, "is not interactable");
    // With three options, 0 to 2 pass; an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(d->options.size()))
        return Refuse(world, path, "has no such option");
    d->SetValue(index);
    d->Hide();
    return true;
}

bool Tap(World& world, const std::string& path, int fingerId) {
    GameObject* g = Reachable(world, path);
    if (!g) return false;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return Refuse(world, path, "has no rectangle");
    // Taken once before the press, so the release goes to the same point even if the press moves
    // the object.
    Vector2 at = rt->ScreenRect().center();
    auto& events = world.Service<EventSystem>();
    events.PointerDown(fingerId, at);
    events.PointerUp(fingerId, at);
    return true;
}

}  // namespace engine::ui
