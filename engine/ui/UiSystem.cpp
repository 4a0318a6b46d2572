/*
 * Runs the UI of one world: it keeps the registered canvases and text areas, turns their object
 * trees into flat lists of nodes, and uses those lists both to paint and to find what lies under a
 * point. The display's overlay event drives a pass through OnOverlay, BuildDrawList and the
 * backend's Draw; its SDL events go to the backend, the focused field and the EventSystem.
 * Painting walks nodes back to front and hit testing walks the same order in reverse, so what is
 * drawn on top is hit first.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImGuiBackend.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextArea.h"

namespace engine {

UiSystem::UiSystem(World& world) : owner(world) {
    display = &world.Service<Display>();
    overlayLink = display->onOverlay.Subscribe([this] { OnOverlay(); });
    sdlEventLink = display->onSdlEvent.Subscribe([this](const SDL_Event& e) { OnSdlEvent(e); });
}

// Both callbacks capture this, so they are disconnected before the backend is torn down and no
// event can arrive in between.
UiSystem::~UiSystem() {
    overlayLink.Disconnect();
    sdlEventLink.Disconnect();
    backend.reset();
}

Vector2 UiSystem::screenSize() const {
    return {static_cast<float>(display->width()), static_cast<float>(display->height())};
}

// Registering the same item twice leaves one entry. Refs whose object is gone are dropped on the
// way, so the list does not grow with dead ones.
template <class T>
static void AddUnique(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

template <class T>
static void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

void UiSystem::Register(Canvas* canvas) {
    AddUnique(canvases, canvas);
}
void UiSystem::Unregister(Canvas* canvas) {
    RemoveItem(canvases, canvas);
}
void UiSystem::Register(TextArea* area) {
    AddUnique(areas, area);
}
void UiSystem::Unregister(TextArea* area) {
    RemoveItem(areas, area);
}

// Back to front: lower sortingOrder first, and among equals the lower serial, so the order does
// not depend on registration. Nested canvases are left out because the walk of their root reaches
// them.
std::vector<Canvas*> UiSystem::CanvasesInOrder() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases)
        if (Canvas* c = r.get(); c && c->isRootCanvas() && c->IsVisible()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->serial() < b->serial();
    });
    return out;
}

namespace {
// Visits an object before its children and siblings in order, which is the paint order. The rules
// a node passes down are its placement, alpha, raycast blocking and clip.
void WalkNode(GameObject& object, const UiNode& parent, bool isRoot, const UiPlacement& rootPlacement,
              const std::function<void(const UiNode&)>& visit) {
    UiNode node = parent;
    node.object = &object;
    node.rectTransform = object.GetComponent<RectTransform>();
    if (isRoot) {
        node.placement = rootPlacement;
        node.depth = 0;
    } else {
        ++node.depth;
        // An object without a RectTransform keeps its parent's placement, so its children are laid
        // out as if it were not there.
        if (node.rectTransform) node.placement = node.rectTransform->PlaceIn(parent.placement);
    }
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>())
        if (g->enabled()) {
            // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Blocking can only be
            // switched off on the way down; an inner group cannot turn it on again.
            node.alpha *= Mathf::Clamp01(g->alpha);
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        }
    visit(node);
    // The mask clips only the descendants, not the graphics on its own object, so it changes a
    // copy after the visit. Nested masks intersect, and masks that do not overlap leave an empty
    // clip that contains no point.
    UiNode forChildren = node;
    if (RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        UiRect r = node.screen();
        forChildren.clip = node.clipped ? node.clip.Intersect(r) : r;
        forChildren.clipped = true;
    }
    for (Transform* child : object.transform().children()) {
        GameObject& g = child->gameObject();
        if (!g.IsAlive() || !g.activeSelf()) continue;
        // A switched-off canvas nested in this one hides its part of the tree.
        if (Canvas* nested = g.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        WalkNode(g, forChildren, false, rootPlacement, visit);
    }
}
}  // namespace

void UiSystem::Walk(Canvas& canvas, Vector2 screen, const std::function<void(const UiNode&)>& visit) const {
    UiNode root;
    WalkNode(canvas.gameObject(), root, true, canvas.RootPlacement(screen), visit);
}

std::vector<UiNode> UiSystem::Nodes() const {
    std::vector<UiNode> nodes;
    Vector2 screen = screenSize();
    for (Canvas* c : CanvasesInOrder()) Walk(*c, screen, [&](const UiNode& n) { nodes.push_back(n); });
    return nodes;
}

// Builds the full node list on each call. On false, node is left as it was; this happens for
// objects that are inactive or under no visible canvas.
bool UiSystem::NodeOf(const GameObject& object, UiNode& node) const {
    for (const UiNode& n : Nodes())
        if (n.object == &object) {
            node = n;
            return true;
        }
    return false;
}

std::vector<UiRaycastResult> UiSystem::RaycastAll(Vector2 p) const {
    return Hits(p, false);
}

UiRaycastResult UiSystem::Raycast(Vector2 p) const {
    auto hits = Hits(p, true);
    return hits.empty() ? UiRaycastResult{} : hits.front();
}

// Goes front to back through canvases, nodes and components, and records at most one graphic per
// object. With firstOnly it stops at the topmost hit.
std::vector<UiRaycastResult> UiSystem::Hits(Vector2 p, bool firstOnly) const {
    std::vector<UiRaycastResult> hits;
    Vector2 screen = screenSize();
    auto order = CanvasesInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        std::vector<UiNode> nodes;
        // The walk only runs forwards, so the nodes are collected first and then read in reverse.
        Walk(**it, screen, [&](const UiNode& n) { nodes.push_back(n); });
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!n->blocksRaycasts || (n->clipped && !n->clip.Contains(p))) continue;
            auto graphics = n->object->GetComponents<Graphic>();
            for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
                if ((*g)->raycastTarget && (*g)->isActiveAndEnabled() && n->screen().Contains(p) &&
                    (*g)->Raycast(p, *n)) {
                    hits.push_back({*g, n->object, *it});
                    if (firstOnly) return hits;
                    break;
                }
        }
    }
    return hits;
}

void UiSystem::SetOpenDropdown(Dropdown* d) {
    Dropdown* old = dropdown.get();
    // The new dropdown is stored before the old one is hidden, so anything Hide triggers already
    // sees the new one.
    dropdown = d;
    if (old && old != d) old->Hide();
}

void UiSystem::SetFocusedField(InputField* field) {
    InputField* old = focused.get();
    // Replaced before EndEdit for the same reason. The isFocused test keeps a field that has
    // already finished from ending its edit twice.
    focused = field;
    if (old && old != field && old->isFocused()) old->EndEdit();
    if (backend) backend->SetTextInput(field != nullptr);
}

void UiSystem::PreloadGlyphs(const std::string& utf8) {
    if (backend) backend->RequireGlyphs(utf8);
}

const UiDrawList& UiSystem::BuildDrawList() {
    WorldScope scope(owner);
    // Handlers run before the nodes are collected, so UI they create or change appears in this
    // same pass.
    onGui.Invoke();
    drawList.Clear();
    std::vector<UiNode> nodes = Nodes();
    // Tints, handles and check marks first: a control may move graphics drawn before it.
    for (const UiNode& n : nodes)
        for (Selectable* s : n.object->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) s->UpdateVisualState();
    // Nodes hold placements copied during the walk, so they are collected again after the controls
    // have updated.
    nodes = Nodes();
    for (const UiNode& n : nodes) {
        // Every command painted for this node takes this clip, so it must be reset for unclipped
        // nodes or the previous mask would carry over.
        if (n.clipped)
            drawList.clip = n.clip;
        else
            drawList.clip.reset();
        for (Graphic* g : n.object->GetComponents<Graphic>())
            if (g->isActiveAndEnabled()) g->Paint(drawList, n);
    }
    // The open dropdown's list comes after all canvases and unclipped, so it covers them and can
    // extend beyond a mask around its control.
    drawList.clip.reset();
    if (Dropdown* d = dropdown.get(); d && d->IsExpanded() && d->isActiveAndEnabled())
        d->PaintList(drawList, screenSize());
    std::erase_if(areas, [](const Ref<TextArea>& r) { return !r; });
    for (const auto& r : areas) {
        TextArea* a = r.get();
        if (!a->isActiveAndEnabled()) continue;
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::TextArea;
        // Immediate-mode rectangles count y from the top of the screen.
        float h = screenSize().y;
        // Flips from the lower-left to the upper-left corner: on a screen 720 high, an area at y =
        // 100 and 50 high gets 720 - 100 - 50 = 570.
        c.rect = {a->rect.x, h - a->rect.y - a->rect.height, a->rect.width, a->rect.height};
        c.text = a->text;
        c.color = a->textColor;
        c.fontSize = a->fontSize;
        c.area = a;
        c.source = &a->gameObject();
        drawList.Add(std::move(c));
    }
    return drawList;
}

void UiSystem::OnOverlay() {
    if (display->IsReal() && !backend) {
        backend = std::make_unique<ImGuiUiBackend>(owner, *display);
        if (!backend->ok()) backend.reset();
        // A field focused before the backend existed could not switch text input on, so that is
        // made up for here.
        if (backend && focused) backend->SetTextInput(true);
    } else if (!display->IsReal() && backend) {
        backend.reset();
    }
    // Headless with no frame records (the game binary, the room server): nothing would draw
    // or keep the list, so the pass is not run; BuildDrawList still runs one when asked.
    if ((canvases.empty() && areas.empty() && !backend) || (!backend && !display->recordHeadlessFrames)) {
        // Clears what an earlier pass left, so no old commands remain with their raw source
        // pointers.
        drawList.Clear();
        return;
    }
    BuildDrawList();
    if (backend) backend->Draw(drawList);
}

void UiSystem::OnSdlEvent(const SDL_Event& e) {
    if (backend) backend->ProcessEvent(e);
    EventSystem* events = owner.TryService<EventSystem>();
    switch (e.type) {
        case SDL_TEXTINPUT:
            if (InputField* f = focused.get()) f->Append(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (InputField* f = focused.get()) {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_BACKSPACE) f->Backspace();
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) f->EndEdit();
            }
            break;
        case SDL_MOUSEMOTION:
            // Pointer positions arrive in window coordinates and only the backend converts them,
            // so without one they are ignored.
            if (events && backend) events->Hover(backend->WindowToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (events && backend) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                events->Scroll(backend->WindowToScreen(x, y), static_cast<float>(e.wheel.y));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
