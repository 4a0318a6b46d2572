#pragma once
// Places the menu's rectangles for the shape of the screen: one placement for landscape
// (desktop windows, phones held sideways) and one for portrait (phones held upright). It
// re-applies them whenever the screen turns from one shape to the other.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace game {

struct RectPlacement {
    engine::Vector2 anchorMin{0, 0};
    engine::Vector2 anchorMax{1, 1};
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 sizeDelta{0, 0};
    engine::Vector2 pivot{0.5f, 0.5f};
};

// A placement stretched between anchor fractions of the parent (no fixed size).
inline RectPlacement Stretch(float x0, float y0, float x1, float y1) {
    return RectPlacement{{x0, y0}, {x1, y1}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
}

class MenuLayout : public engine::Component {
public:
    NB_TYPENAME(MenuLayout)

    struct Entry {
        engine::Ref<engine::RectTransform> rect;
        RectPlacement landscape;
        RectPlacement portrait;
    };
    std::vector<Entry> entries;

    void Add(engine::RectTransform* rect, const RectPlacement& landscape, const RectPlacement& portrait);
    // `rect` covers its parent at the picture's aspect (width / height), cropping what is over.
    void Cover(engine::RectTransform* rect, float aspect);
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

    // Places every entry for the current screen; true when the screen is taller than wide.
    bool Apply();
    static void Place(engine::RectTransform& rect, const RectPlacement& p);
    static void Place(engine::RectTransform* rect, const RectPlacement& p) {
        if (rect) Place(*rect, p);
    }

private:
    int appliedShape = -1;  // 0 landscape, 1 portrait
    engine::Ref<engine::RectTransform> cover;
    float coverAspect = 16.0f / 9.0f;
};

}  // namespace game
