#pragma once
// Builders of the usual UI objects, for scene builders and tests. Every builder makes an
// object named `name` under `parent` with a RectTransform (centred, 160x30 unless set later)
// and the children a control needs, named as the paths of scripts expect them:
//   Button:      Image + Button, child "Text"
//   Toggle:      Image + Toggle, child "Checkmark" (its graphic), child "Label"
//   Slider:      Image + Slider, "Fill Area/Fill", "Handle Slide Area/Handle"
//   Scrollbar:   Image + Scrollbar, "Sliding Area/Handle"
//   Dropdown:    Image + Dropdown, child "Label" (its caption)
//   InputField:  Image + InputField, child "Placeholder", child "Text"
//   ScrollView:  ScrollRect, "Viewport" (RectMask2D + Image), "Viewport/Content"
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class RectTransform;
class Image;
class RawImage;
class Text;
class Button;
class Toggle;
class Slider;
class Scrollbar;
class Dropdown;
class InputField;
class ScrollRect;

namespace ui {

// A root object with a Canvas and a CanvasScaler; a positive reference resolution makes the
// scaler fit it to the screen (matching width and height equally).
Canvas* CreateCanvas(World& world, const std::string& name, int sortingOrder = 0,
                     Vector2 referenceResolution = {0, 0});
// An object with a RectTransform and nothing else.
RectTransform* CreateRect(GameObject& parent, const std::string& name);
// Sets anchors, pivot, position and size in one go.
RectTransform& Place(RectTransform& rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                     Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f});

Image* CreateImage(GameObject& parent, const std::string& name, Color color = Color::white());
RawImage* CreateRawImage(GameObject& parent, const std::string& name);
Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize = 14);
Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label);
Toggle* CreateToggle(GameObject& parent, const std::string& name, const std::string& label, bool isOn = true);
Slider* CreateSlider(GameObject& parent, const std::string& name, float minValue = 0, float maxValue = 1,
                     float value = 0);
Scrollbar* CreateScrollbar(GameObject& parent, const std::string& name, bool vertical = false);
Dropdown* CreateDropdown(GameObject& parent, const std::string& name,
                         const std::vector<std::string>& options);
InputField* CreateInputField(GameObject& parent, const std::string& name,
                             const std::string& placeholder = {});
ScrollRect* CreateScrollView(GameObject& parent, const std::string& name);

}  // namespace ui
}  // namespace engine
