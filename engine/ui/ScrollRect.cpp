/*
 * Scrolls by shifting the content's anchoredPosition, with all comparisons made between screen
 * rectangles in pixels. Drag and wheel input go through MoveContent, then Clamp, and raise
 * onValueChanged only if the normalized position really changed. LateUpdate clamps again, so
 * content or a view that changed size is pulled back into range, and then copies the position to
 * the vertical scrollbar. Movement of the bar comes back through the handler set up in Start, and
 * the syncing flag keeps these two directions from feeding each other.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* v = view();
    if (!content || !v) return {0, 0};
    UiRect c = content->ScreenRect(), r = v->ScreenRect();
    // The hidden length is how far the content can travel. A view 200 high at y = 0 over content
    // 500 high hides 300: content at y = -300 gives 1, at y = 0 gives 0. Content that fits reports
    // 0.
    float hiddenX = c.width - r.width, hiddenY = c.height - r.height;
    return {hiddenX > 0 ? Mathf::Clamp01((r.x - c.x) / hiddenX) : 0.0f,
            hiddenY > 0 ? Mathf::Clamp01((r.y - c.y) / hiddenY) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* v = view();
    if (!content || !v) return;
    UiRect c = content->ScreenRect(), r = v->ScreenRect();
    float hiddenX = c.width - r.width, hiddenY = c.height - r.height;
    Vector2 delta{0, 0};
    // Inverse of normalizedPosition: finds where the content's lower-left corner must be and moves
    // by the difference. An axis with nothing hidden stays put. The horizontal and vertical
    // switches are not consulted here.
    if (hiddenX > 0) delta.x = (r.x - Mathf::Clamp01(p.x) * hiddenX) - c.x;
    if (hiddenY > 0) delta.y = (r.y - Mathf::Clamp01(p.y) * hiddenY) - c.y;
    Vector2 before = normalizedPosition();
    MoveContent(delta);
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::MoveContent(Vector2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 scale{1, 1};
    // anchoredPosition is in the parent's units, so pixels are divided by the parent's scale: 30
    // pixels at scale 2 are 15 units. A zero scale leaves that axis unmoved.
    if (RectTransform* parent = c->parentRect()) scale = parent->Placement().scale;
    if (scale.x != 0) c->anchoredPosition.x += screenDelta.x / scale.x;
    if (scale.y != 0) c->anchoredPosition.y += screenDelta.y / scale.y;
}

void ScrollRect::Clamp() {
    RectTransform* v = view();
    if (!content || !v) return;
    UiRect c = content->ScreenRect(), r = v->ScreenRect();
    Vector2 delta{0, 0};
    float hiddenX = c.width - r.width, hiddenY = c.height - r.height;
    // Content larger than the view keeps the view covered; smaller content keeps its top-left in view.
    if (hiddenX > 0)
        delta.x = Mathf::Clamp(c.x, r.x - hiddenX, r.x) - c.x;
    else
        delta.x = r.x - c.x;
    if (hiddenY > 0)
        delta.y = Mathf::Clamp(c.y, r.y - hiddenY, r.y) - c.y;
    else
        delta.y = r.yMax() - c.yMax();
    // A locked axis is left where it is, even when it lies outside the range. Clamp raises no
    // event itself; OnDrag and OnScroll compare positions around it.
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x != 0 || delta.y != 0) MoveContent(delta);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    Vector2 before = normalizedPosition();
    MoveContent({horizontal ? eventData.delta.x : 0.0f, vertical ? eventData.delta.y : 0.0f});
    Clamp();
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(const PointerEventData&) {}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    RectTransform* v = view();
    float scale = v ? v->Placement().scale.y : 1.0f;
    Vector2 before = normalizedPosition();
    // Wheel up shows what lies above: the content moves down.
    float d = -eventData.scrollDelta * scrollSensitivity * scale;
    // The wheel drives the vertical axis when that is enabled, and the horizontal one only when
    // vertical is off.
    MoveContent({vertical ? 0.0f : (horizontal ? d : 0.0f), vertical ? d : 0.0f});
    Clamp();
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Start() {
    // The bar is looked up once, so verticalScrollbar has to be set before Start for it to scroll
    // the content.
    if (Scrollbar* bar = verticalScrollbar.get()) {
        bar->onValueChanged.Subscribe(*this, [this](float value) {
            if (!syncing) SetVerticalNormalizedPosition(value);
        });
    }
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    Clamp();
    if (Scrollbar* bar = verticalScrollbar.get()) {
        RectTransform* v = view();
        float contentHeight = content->ScreenRect().height;
        // Keeps the handler from Start from writing the bar's value back. A bar with 5 steps turns
        // 0.6 into 0.5, and without the flag the content would jump to that step.
        syncing = true;
        if (v && contentHeight > 0) bar->SetSize(Mathf::Clamp01(v->ScreenRect().height / contentHeight));
        bar->SetValue(normalizedPosition().y);
        syncing = false;
    }
}

}  // namespace engine
