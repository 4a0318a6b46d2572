/*
 * Turns images into draw-list commands: a screen rectangle and the matching range of the picture.
 * Image first shrinks the rectangle to the picture's proportions, then cuts it to the filled part,
 * so fillAmount counts the visible picture and not the whole node. RawImage does neither and only
 * flips its uv rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {

void Image::FilledArea(const UiRect& rect, UiRect& drawn, Vector2& uvMin, Vector2& uvMax) const {
    drawn = rect;
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (type != Type::Filled) return;
    float t = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        // At fillAmount 0.25 a rectangle at x 100, 200 wide, keeps 50: from the left x 100 with u
        // 0 to 0.25, from the right x 250 with u 0.75 to 1. The picture is cut, not squeezed.
        drawn.width = rect.width * t;
        if (fillOrigin == Right) {
            drawn.x = rect.xMax() - drawn.width;
            uvMin.x = 1 - t;
        } else {
            uvMax.x = t;
        }
    } else {
        drawn.height = rect.height * t;
        // v runs down from the picture's top row.
        if (fillOrigin == Top) {
            drawn.y = rect.yMax() - drawn.height;
            uvMax.y = t;
        } else {
            uvMin.y = 1 - t;
        }
    }
}

void Image::Paint(UiDrawList& list, const UiNode& node) {
    UiRect rect = node.screen();
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && !rect.empty()) {
        float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        if (rect.width / rect.height > aspect) {
            // A square picture in a 300x100 rectangle becomes 100 wide and moves 100 to the right.
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    UiRect drawn;
    Vector2 uvMin, uvMax;
    FilledArea(rect, drawn, uvMin, uvMax);
    if (drawn.empty()) return;
    list.Image(sprite, drawn, uvMin, uvMax, drawColor(node.alpha), &gameObject());
}

void RawImage::Paint(UiDrawList& list, const UiNode& node) {
    UiRect rect = node.screen();
    if (rect.empty()) return;
    // uvRect counts y from the bottom; the draw list's v runs down from the top row.
    Vector2 uvMin{uvRect.x, 1 - (uvRect.y + uvRect.height)};
    Vector2 uvMax{uvRect.x + uvRect.width, 1 - uvRect.y};
    list.Image(texture, rect, uvMin, uvMax, drawColor(node.alpha), &gameObject());
}

}  // namespace engine
