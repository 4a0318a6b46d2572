#pragma once
// The UI of one World: the canvases, the walk of their trees in drawing order, hit testing,
// and the pass that draws them after the 3D frame (Display::onOverlay). With a real Display
// the pass draws through Dear ImGui; headless it keeps the draw list it would have drawn
// (lastDrawList), so tests see the same layout the player would; headless without frame
// records (Display::recordHeadlessFrames off) the pass does not run.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

union SDL_Event;

namespace engine {

class World;
class Display;
class Canvas;
class TextArea;
class Dropdown;
class InputField;
class ImGuiUiBackend;

struct UiRaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
};

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    World& world() const { return owner; }
    // The Display's drawable size in pixels.
    Vector2 screenSize() const;

    // ---- Canvases and immediate-mode areas (they register themselves while enabled) ----
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(TextArea* area);
    void Unregister(TextArea* area);
    // Visible root canvases, bottom first.
    std::vector<Canvas*> CanvasesInOrder() const;

    // ---- The tree walk: every active object under a visible root canvas, drawing order ----
    std::vector<UiNode> Nodes() const;
    // The node of one object (its placement, alpha, clip), as the walk would give it.
    bool NodeOf(const GameObject& object, UiNode& node) const;

    // ---- Hit testing: raycast targets under a screen point, topmost first ----
    std::vector<UiRaycastResult> RaycastAll(Vector2 screenPoint) const;
    UiRaycastResult Raycast(Vector2 screenPoint) const;

    // ---- The pass ----
    // Raised at the start of every pass, before anything is drawn: immediate-mode users place
    // their areas here.
    Event<> onGui;
    // Runs a pass now and returns what it draws (the overlay does this every frame).
    const UiDrawList& BuildDrawList();
    const UiDrawList& lastDrawList() const { return drawList; }
    // Drawing through Dear ImGui (a real Display is open).
    bool IsReal() const { return backend != nullptr; }

    // ---- Open list and keyboard focus ----
    Dropdown* openDropdown() const { return dropdown.get(); }
    void SetOpenDropdown(Dropdown* d);
    InputField* focusedField() const { return focused.get(); }
    void SetFocusedField(InputField* field);

    // Adds the characters of `utf8` to the fonts of the real backend ahead of their first use
    // (they are otherwise added as texts first appear).
    void PreloadGlyphs(const std::string& utf8);

private:
    World& owner;
    Display* display = nullptr;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<TextArea>> areas;
    Ref<Dropdown> dropdown;
    Ref<InputField> focused;
    UiDrawList drawList;
    std::unique_ptr<ImGuiUiBackend> backend;
    Connection overlayLink, sdlEventLink;

    void OnOverlay();
    void OnSdlEvent(const SDL_Event& event);
    void Walk(Canvas& canvas, Vector2 screen, const std::function<void(const UiNode&)>& visit) const;
    std::vector<UiRaycastResult> Hits(Vector2 screenPoint, bool firstOnly) const;
};

}  // namespace engine
