/*
 * Keeps a list of rectangles in step with the shape of the screen. Apply runs from Awake and from
 * each Update; it sizes the cover every time but moves the entries only when the shape differs
 * from appliedShape.
 */
#include "game/frontend/MenuLayout.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void MenuLayout::Add(engine::RectTransform* rect, const RectPlacement& landscape,
                     const RectPlacement& portrait) {
    entries.push_back({engine::Ref<engine::RectTransform>(rect), landscape, portrait});
    // Once a shape is applied, Apply skips the entries until the next turn, so a late entry is
    // placed here.
    if (rect && appliedShape >= 0) Place(*rect, appliedShape == 1 ? portrait : landscape);
}

void MenuLayout::Place(engine::RectTransform& rect, const RectPlacement& p) {
    rect.anchorMin = p.anchorMin;
    rect.anchorMax = p.anchorMax;
    rect.anchoredPosition = p.anchoredPosition;
    rect.sizeDelta = p.sizeDelta;
    rect.pivot = p.pivot;
}

void MenuLayout::Cover(engine::RectTransform* rect, float aspect) {
    cover = rect;
    coverAspect = aspect;
    // Forgetting the shape makes the next Apply place the entries again.
    appliedShape = -1;
}

bool MenuLayout::Apply() {
    if (cover)
        if (engine::RectTransform* parent = cover->parentRect()) {
            // Anchored to the whole parent, grown past its short side's edges.
            const engine::UiRect r = parent->rect();
            float w = r.width, h = r.height;
            if (w > 0 && h > 0) {
                // A 1000 x 1000 parent with aspect 2 gives w = 2000 and h = 1000, so sizeDelta
                // becomes {1000, 0}.
                if (w / h > coverAspect)
                    h = w / coverAspect;
                else
                    w = h * coverAspect;
                cover->anchorMin = {0, 0};
                cover->anchorMax = {1, 1};
                cover->anchoredPosition = {0, 0};
                cover->sizeDelta = {w - r.width, h - r.height};
            }
        }
    engine::Vector2 screen{1280, 720};
    if (auto* ui = world().TryService<engine::UiSystem>()) screen = ui->screenSize();
    // A square screen counts as landscape.
    const int shape = screen.y > screen.x ? 1 : 0;
    if (shape == appliedShape) return shape == 1;
    appliedShape = shape;
    for (Entry& e : entries)
        if (e.rect) Place(*e.rect, shape == 1 ? e.portrait : e.landscape);
    return shape == 1;
}

}  // namespace game
