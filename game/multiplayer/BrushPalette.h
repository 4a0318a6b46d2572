#pragma once
// The colour picker of the player's avatar colour: three sliders (0..255) for red, green and
// blue with a text each, a preview image and a hexadecimal field. While readSlider is on the
// sliders drive the colour every frame; ToHexadecimal applies a typed "#RRGGBB" or
// "#RRGGBBAA" instead. It writes the online state's playerColor only; the room menu stores
// it and the avatar sends it.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

class BrushPalette : public engine::Component {
public:
    NB_TYPENAME(BrushPalette)
    NB_METHODS(BrushPalette, engine::Component, {"FlatColorToRed", &BrushPalette::FlatColorToRed},
               {"ToHexadecimal", &BrushPalette::ToHexadecimal})

    engine::Ref<engine::Slider> rSlider, gSlider, bSlider;
    engine::Ref<engine::Text> rValueText, gValueText, bValueText;
    engine::Ref<engine::Image> color;
    engine::Ref<engine::InputField> colorHexadecimal;
    bool readSlider = false;

    void ToggleInput(bool value) { readSlider = value; }
    void FlatColorToRed();
    void ToHexadecimal();
    void UpdateSlidersValues(float r, float g, float b, float a);

    // "#" and six or eight hexadecimal digits (red, green, blue, alpha); nothing otherwise.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

    void Start() override;
    void Update() override;
};

}  // namespace game
