#pragma once
// Base of everything the UI draws. A graphic draws inside its object's RectTransform; with
// `raycastTarget` on it takes touches there (even when fully transparent, so invisible touch
// areas work).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// What the tree walk knows about a node when it draws or hit-tests it.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // nullptr: the object has none and takes its parent's
    UiPlacement placement;
    float alpha = 1;             // product of the CanvasGroup alphas above
    bool blocksRaycasts = true;  // no CanvasGroup above turns raycasts off
    bool clipped = false;
    UiRect clip;
    int depth = 0;
    UiRect screen() const { return placement.screen(); }
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Multiplied into the colour when drawing: set by a Selectable's colour transition.
    Color tint = Color::white();
    // Multiplied into the alpha when drawing: a Toggle shows and hides its check mark with it.
    float visibleAlpha = 1.0f;

    Color drawColor(float groupAlpha = 1.0f) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
                color.a * tint.a * visibleAlpha * groupAlpha};
    }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    virtual void Paint(UiDrawList& list, const UiNode& node) = 0;
    // Whether a screen point inside the node's rectangle hits this graphic.
    virtual bool Raycast(Vector2 screenPoint, const UiNode& node) const;
};

}  // namespace engine
