#pragma once
// A picture or, without one, a plain coloured rectangle. Filled images show only the part
// `fillAmount` of their rectangle (bars).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
public:
    NB_TYPENAME(Image)
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::shared_ptr<Texture> sprite;  // none: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1
    bool preserveAspect = false;

    // The part of `rect` that is drawn, and the matching part of the picture (v down).
    void FilledArea(const UiRect& rect, UiRect& drawn, Vector2& uvMin, Vector2& uvMax) const;
    void Paint(UiDrawList& list, const UiNode& node) override;
};

// A texture shown as it is; `uvRect` picks the part of it (x, y from the lower-left, in 0..1).
class RawImage : public Graphic {
public:
    NB_TYPENAME(RawImage)
    std::shared_ptr<Texture> texture;
    UiRect uvRect{0, 0, 1, 1};

    void Paint(UiDrawList& list, const UiNode& node) override;
};

}  // namespace engine
