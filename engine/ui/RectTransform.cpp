/*
 * Turns anchors, pivot, offsets and local scale into a screen placement. Placement climbs parent
 * by parent to a root canvas or, failing that, the whole screen, then applies PlaceIn at each
 * level on the way back down. Nothing is cached, so a changed field shows in the next call, and
 * each call costs a walk up the tree. The setters work backwards, from a wanted edge or size to
 * sizeDelta and anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vector2 UiPlacement::ToLocal(Vector2 s) const {
    // An axis scaled to zero has no inverse; every screen point then maps to 0, the pivot.
    return {scale.x != 0 ? (s.x - origin.x) / scale.x : 0.0f,
            scale.y != 0 ? (s.y - origin.y) / scale.y : 0.0f};
}

UiRect UiPlacement::screen() const {
    // A negative scale swaps the corners on screen, so they are sorted again to keep width and
    // height positive.
    Vector2 a = ToScreen(local.min()), b = ToScreen(local.max());
    return UiRect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
    Vector2 parentMin = parent.local.min(), parentSize = parent.local.size();
    // With a parent 800 wide starting at 0, anchors 0 and 1 and sizeDelta.x -20 give a width of
    // 780; both anchors at 0.5 and sizeDelta.x 100 give a width of 100 around x = 400.
    Vector2 refMin{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
    Vector2 refMax{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
    Vector2 size = refMax - refMin + sizeDelta;
    Vector2 pivotInParent{refMin.x + (refMax.x - refMin.x) * pivot.x + anchoredPosition.x,
                          refMin.y + (refMax.y - refMin.y) * pivot.y + anchoredPosition.y};
    Vector3 s = transform().localScale();
    UiPlacement p;
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The pivot is placed with the parent's scale alone; this object's own scale acts only on
    // points measured from the pivot, so scaling never moves the pivot.
    p.origin = parent.ToScreen(pivotInParent);
    p.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return p;
}

UiPlacement RectTransform::Placement() const {
    // A root canvas ends the climb, even if there are rectangles above it.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootPlacement(world().Service<UiSystem>().screenSize());
    // Objects between this one and its parent rectangle without a RectTransform of their own
    // pass the parent's rectangle through.
    if (RectTransform* parent = parentRect()) return PlaceIn(parent->Placement());
    Vector2 screen = world().Service<UiSystem>().screenSize();
    UiPlacement root;
    root.local = {0, 0, screen.x, screen.y};
    return PlaceIn(root);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    UiRect r = ScreenRect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[i];
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // The upper-right corner must stay put: with pivot 0.5, size 100 and position 0, moving the
    // minimum from -50 to -30 gives size 80 and position 10, so the maximum is still 50.
    Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    // Mirror of SetOffsetMin: the lower-left corner stays, so the position shifts by the pivot's
    // share of the growth.
    Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRect();
    // The span between the anchors already supplies part of the size, so sizeDelta holds just the
    // rest: 780 wanted in a parent of 800 with anchors 0 and 1 stores -20.
    Vector2 parentSize = parent ? parent->rect().size() : world().Service<UiSystem>().screenSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace engine
