#pragma once
// The look of the menu's labels and buttons, shared by the menu and loading scene builders.
// Labels shrink to fit their rectangle (down to MinTextSize) so that every language fits.
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace game {

inline constexpr int MinTextSize = 14;

inline engine::RectTransform* RT(const engine::Component* c) {
    return c ? c->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

inline engine::Text* MakeLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                               int size, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::Text* t = engine::ui::CreateText(parent, name, text, size);
    t->alignment = align;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = MinTextSize;
    t->color = engine::Color::white();
    return t;
}

// The handler runs while the button lives.
template <class F>
void OnClick(engine::Button* button, F handler) {
    if (button) button->onClick.Subscribe(*button, std::move(handler));
}

inline engine::Text* CaptionOf(engine::Button& button) {
    engine::Transform& t = button.gameObject().transform();
    for (engine::Transform* child : t.children())
        if (auto* text = child->gameObject().GetComponent<engine::Text>()) return text;
    return nullptr;
}

inline engine::Button* MakeButton(engine::GameObject& parent, const std::string& name, int textSize) {
    engine::Button* b = engine::ui::CreateButton(parent, name, "");
    if (auto* image = b->gameObject().GetComponent<engine::Image>())
        image->color = engine::Color{0.12f, 0.12f, 0.16f, 0.88f};
    if (engine::Text* caption = CaptionOf(*b)) {
        caption->resizeTextForBestFit = true;
        caption->resizeTextMaxSize = textSize;
        caption->resizeTextMinSize = MinTextSize;
        caption->fontSize = textSize;
        caption->alignment = engine::TextAnchor::MiddleCenter;
        caption->color = engine::Color::white();
        // Room at the edges, so a caption never touches its button's border.
        if (auto* rt = caption->gameObject().GetComponent<engine::RectTransform>()) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {-16, -6};
            rt->anchoredPosition = {0, 0};
        }
    }
    return b;
}

}  // namespace game
