#pragma once
// The rectangle of a UI object, laid out inside the rectangle of its nearest parent that has
// one (or the canvas, or the screen when there is none).
//
// Anchors are fractions of the parent's rectangle; when both anchors of an axis are equal the
// object has a fixed size `sizeDelta` on that axis, otherwise it stretches with the parent and
// `sizeDelta` is added to the span between the anchors. `anchoredPosition` places the pivot
// relative to the anchor point (the anchors blended by the pivot). Units are canvas units:
// screen pixels divided by the canvas scale factor. The object's Transform local scale (x, y)
// scales the rectangle and its children about the pivot; rotation is not applied to the UI.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// Where a rectangle sits on screen: screen point = origin + scale * local point, local points
// being relative to the pivot.
struct UiPlacement {
    UiRect local;
    Vector2 origin;
    Vector2 scale{1, 1};

    Vector2 ToScreen(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    Vector2 ToLocal(Vector2 s) const;
    UiRect screen() const;
};

class RectTransform : public Component {
public:
    NB_TYPENAME(RectTransform)
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own units, relative to the pivot (x = -pivot.x * width).
    UiRect rect() const { return Placement().local; }
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right (z = 0).
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The rectangle in screen pixels (origin bottom-left, y up).
    UiRect ScreenRect() const { return Placement().screen(); }
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // A screen point in this rectangle's local units (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const { return Placement().ToLocal(screenPoint); }
    UiPlacement Placement() const;

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at 0 and 1 with no offsets: covers the parent exactly.
    void Stretch();

    // The nearest ancestor with a RectTransform, or nullptr.
    RectTransform* parentRect() const;

    // Places a child inside the parent placement (used by the tree walk).
    UiPlacement PlaceIn(const UiPlacement& parent) const;
};

}  // namespace engine
