#pragma once
// Scrolls `content` inside `viewport` (this object when empty) by dragging or the mouse wheel.
// normalizedPosition runs from 0 (left / bottom edge of the content in view) to 1 (right / top).
// Put a RectMask2D on the viewport to clip the content.
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    NB_TYPENAME(ScrollRect)
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 20.0f;  // canvas units per wheel notch
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;
    void Start() override;
    void LateUpdate() override;

private:
    RectTransform* view() const;
    // Moves the content by a screen-pixel offset, kept inside the viewport's edges.
    void MoveContent(Vector2 screenDelta);
    void Clamp();
    bool syncing = false;
};

}  // namespace engine
