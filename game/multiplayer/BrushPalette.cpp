/*
 * Keeps the sliders, the hexadecimal field and the room menu's playerColor in step. Sliders hold 0
 * to 255, colours 0 to 1. With readSlider on, Update reads the sliders and pushes the result
 * through UpdateSlidersValues every frame; ToHexadecimal goes the other way, moving the sliders
 * first and then calling the same method. Unset controls are skipped, and a missing slider reads
 * as 0.
 */
#include "game/multiplayer/BrushPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/NextbotsRoomMenu.h"

namespace game {
namespace {

float Value(const engine::Ref<engine::Slider>& s) {
    engine::Slider* slider = s.get();
    return slider ? slider->value() : 0.0f;
}

void SetValue(engine::Ref<engine::Slider>& s, float v) {
    if (engine::Slider* slider = s.get()) slider->SetValue(v);
}

// Whole numbers print without a fraction: 128 gives "128", 127.5 gives "127.5".
std::string Number(float v) {
    char buf[32];
    if (v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Rounds rather than cuts: 0.5 becomes 127.5, then 128, shown as 80 in hexadecimal. The clamp
// keeps the result within two digits.
int Byte(float channel) {
    return std::clamp(static_cast<int>(std::lround(channel * 255.0f)), 0, 255);
}

// Colours the slider's handle with the pure channel and its track (first child) faintly.
void Tint(engine::Slider* slider, engine::Color pure) {
    if (!slider) return;
    if (engine::RectTransform* handle = slider->handleRect.get())
        if (auto* image = handle->gameObject().GetComponent<engine::Image>()) image->color = pure;
    engine::Transform& t = slider->transform();
    if (t.childCount() > 0)
        if (auto* track = t.GetChild(0)->gameObject().GetComponent<engine::Image>())
            track->color = {pure.r, pure.g, pure.b, 0.3f};
}

}  // namespace

std::optional<engine::Color> BrushPalette::ParseHtmlColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // Each pass reads the two digits after position i into channel i / 2: "#FF8000" gives 255, 128
    // and 0, so 1, about 0.502 and 0, and alpha keeps its preset 1.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (char c : text.substr(i + 1, 2)) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

void BrushPalette::Start() {
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    engine::Color c = menu ? menu->playerColor : engine::Color::white();
    SetValue(rSlider, c.r * 255.0f);
    SetValue(gSlider, c.g * 255.0f);
    SetValue(bSlider, c.b * 255.0f);
}

void BrushPalette::Update() {
    // While this is off the field is not rewritten, which leaves room for typing a colour.
    if (!readSlider) return;
    const float r = Value(rSlider) / 255.0f, g = Value(gSlider) / 255.0f, b = Value(bSlider) / 255.0f;
    if (engine::Image* preview = color.get()) preview->color = {r, g, b, 1};
    UpdateSlidersValues(r, g, b, 1);
    if (engine::InputField* hex = colorHexadecimal.get()) {
        // "#" with six digits and the terminator fills the buffer exactly.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Byte(r), Byte(g), Byte(b));
        hex->SetTextWithoutNotify(buf);
    }
}

// The numbers shown are read from the sliders, not from the arguments, so a caller with a new
// colour must move the sliders first.
void BrushPalette::UpdateSlidersValues(float r, float g, float b, float a) {
    if (engine::Text* t = rValueText.get()) t->text = Number(Value(rSlider));
    if (engine::Text* t = gValueText.get()) t->text = Number(Value(gSlider));
    if (engine::Text* t = bValueText.get()) t->text = Number(Value(bSlider));
    Tint(rSlider.get(), {r, 0, 0, 1});
    Tint(gSlider.get(), {0, g, 0, 1});
    Tint(bSlider.get(), {0, 0, b, 1});
    if (NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world())) menu->playerColor = {r, g, b, a};
    if (engine::InputField* hex = colorHexadecimal.get()) {
        if (engine::Text* t = hex->textComponent.get()) t->color = {r, g, b, a};
        // The background contrasts with the text: pure red sums to 1 and gets white, yellow sums
        // to 2 and gets black.
        if (auto* background = hex->gameObject().GetComponent<engine::Image>())
            background->color = r + g + b < 2.0f ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    }
}

// Makes a grey from the red value: 200, 10, 30 becomes 200, 200, 200.
void BrushPalette::FlatColorToRed() {
    const float red = Value(rSlider);
    SetValue(bSlider, red);
    SetValue(gSlider, red);
}

void BrushPalette::ToHexadecimal() {
    engine::InputField* hex = colorHexadecimal.get();
    if (!hex) return;
    std::optional<engine::Color> parsed = ParseHtmlColor(hex->text());
    if (!parsed) return;
    SetValue(rSlider, parsed->r * 255.0f);
    SetValue(gSlider, parsed->g * 255.0f);
    SetValue(bSlider, parsed->b * 255.0f);
    // A typed alpha goes out here; with readSlider on, the next Update sets it back to 1.
    UpdateSlidersValues(parsed->r, parsed->g, parsed->b, parsed->a);
}

}  // namespace game
