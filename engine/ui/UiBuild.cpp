/*
 * Assembles controls as small object trees, mostly in one order: an Image on the root, then the
 * child rectangles with their graphics, then the control component on the root, wired to those
 * children. Child sits under Stretched, Label and CreateRect, so an object built beneath a parent
 * lands in that parent's world and on its layer. Initial values go in last, through the
 * WithoutNotify setters, once the references, ranges and options are assigned, and building a
 * control raises no change event through them.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {
constexpr Color kControl{0.22f, 0.22f, 0.25f, 0.9f};
constexpr Color kAccent{0.35f, 0.55f, 0.9f, 1.0f};
constexpr Color kLabel{0.95f, 0.95f, 0.95f, 1.0f};

// The layer is copied once, at creation; changing the parent's layer later does not go through
// here.
RectTransform* Child(GameObject& parent, const std::string& name) {
    GameObject* g = parent.world().CreateGameObject(name, &parent.transform());
    g->SetLayer(parent.layer());
    return g->AddComponent<RectTransform>();
}

// The inset is a margin on all four sides: offsetMax takes it negated, so {4, 2} gives offsets (4,
// 2) and (-4, -2), a rectangle 8 narrower and 4 lower than its parent.
RectTransform* Stretched(GameObject& parent, const std::string& name, Vector2 inset = {0, 0}) {
    RectTransform* rt = Child(parent, name);
    rt->Stretch();
    rt->SetOffsetMin(inset);
    rt->SetOffsetMax(inset * -1.0f);
    return rt;
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, TextAnchor alignment,
            Vector2 inset) {
    RectTransform* rt = Stretched(parent, name, inset);
    Text* t = rt->gameObject().AddComponent<Text>();
    t->text = text;
    t->color = kLabel;
    t->alignment = alignment;
    t->fontSize = 16;
    // UiSystem skips graphics that are not raycast targets, so a press on the text falls through
    // to the control's own image behind it.
    t->raycastTarget = false;
    return t;
}
}  // namespace

Canvas* CreateCanvas(World& world, const std::string& name, int sortingOrder, Vector2 referenceResolution) {
    GameObject* g = world.CreateGameObject(name);
    g->SetLayer(Layers::UI);
    g->AddComponent<RectTransform>();
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = g->AddComponent<CanvasScaler>();
    // Both components must be positive; with the default {0, 0} the scaler keeps its own settings.
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = referenceResolution;
        scaler->matchWidthOrHeight = 0.5f;
    }
    return canvas;
}

RectTransform* CreateRect(GameObject& parent, const std::string& name) {
    RectTransform* rt = Child(parent, name);
    rt->sizeDelta = {160, 30};
    return rt;
}

RectTransform& Place(RectTransform& rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                     Vector2 sizeDelta, Vector2 pivot) {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = anchoredPosition;
    rt.sizeDelta = sizeDelta;
    rt.pivot = pivot;
    return rt;
}

Image* CreateImage(GameObject& parent, const std::string& name, Color color) {
    Image* image = CreateRect(parent, name)->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
}

RawImage* CreateRawImage(GameObject& parent, const std::string& name) {
    return CreateRect(parent, name)->gameObject().AddComponent<RawImage>();
}

Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize) {
    Text* t = CreateRect(parent, name)->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = kLabel;
    return t;
}

Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label) {
    Image* background = CreateImage(parent, name, kControl);
    GameObject& g = background->gameObject();
    Label(g, "Text", label, TextAnchor::MiddleCenter, {4, 2});
    auto* button = g.AddComponent<Button>();
    button->targetGraphic = background;
    return button;
}

Toggle* CreateToggle(GameObject& parent, const std::string& name, const std::string& label, bool isOn) {
    // The root image has the clear colour: it spans the whole control, label included, while the
    // box the user sees is a separate child.
    Image* background = CreateImage(parent, name, Color::clear());
    GameObject& g = background->gameObject();
    RectTransform* box = Child(g, "Background");
    // Anchored to the middle of the left edge with the default centre pivot: a 20 wide box centred
    // at x = 12 spans 2 to 22.
    Place(*box, {0, 0.5f}, {0, 0.5f}, {12, 0}, {20, 20});
    Image* boxImage = box->gameObject().AddComponent<Image>();
    boxImage->color = kControl;
    RectTransform* mark = Child(box->gameObject(), "Checkmark");
    mark->Stretch();
    // A margin of 4 inside the 20x20 box leaves a 12x12 mark.
    mark->SetOffsetMin({4, 4});
    mark->SetOffsetMax({-4, -4});
    Image* markImage = mark->gameObject().AddComponent<Image>();
    markImage->color = kAccent;
    markImage->raycastTarget = false;
    // Only the left offset is replaced, so the label still reaches the right edge; starting at 28
    // it leaves a gap of 6 after the box, which ends at 22.
    Label(g, "Label", label, TextAnchor::MiddleLeft, {0, 0})->rectTransform()->SetOffsetMin({28, 0});
    auto* toggle = g.AddComponent<Toggle>();
    toggle->targetGraphic = boxImage;
    toggle->graphic = markImage;
    // SetIsOn would not do here: a new Toggle is already on, so passing true would return early
    // and leave the visuals unrefreshed. It must follow the assignment of graphic, whose alpha it
    // sets.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Slider* CreateSlider(GameObject& parent, const std::string& name, float minValue, float maxValue,
                     float value) {
    Image* background = CreateImage(parent, name, kControl);
    GameObject& g = background->gameObject();
    RectTransform* fillArea = Stretched(g, "Fill Area");
    RectTransform* fill = Stretched(fillArea->gameObject(), "Fill");
    Image* fillImage = fill->gameObject().AddComponent<Image>();
    fillImage->color = kAccent;
    // The fill lets the pointer through, while the handle made below keeps its default raycast
    // setting.
    fillImage->raycastTarget = false;
    RectTransform* handleArea = Stretched(g, "Handle Slide Area");
    RectTransform* handle = Child(handleArea->gameObject(), "Handle");
    handle->sizeDelta = {16, 0};
    Image* handleImage = handle->gameObject().AddComponent<Image>();
    handleImage->color = kLabel;
    auto* slider = g.AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = handleImage;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The value comes after the range and both rectangles, so the slider never receives it while
    // still holding its default limits.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Scrollbar* CreateScrollbar(GameObject& parent, const std::string& name, bool vertical) {
    Image* background = CreateImage(parent, name, kControl);
    GameObject& g = background->gameObject();
    // A horizontal bar keeps the 160x30 that CreateRect gave it.
    if (vertical) background->rectTransform()->sizeDelta = {20, 160};
    RectTransform* area = Stretched(g, "Sliding Area");
    RectTransform* handle = Stretched(area->gameObject(), "Handle");
    Image* handleImage = handle->gameObject().AddComponent<Image>();
    handleImage->color = kLabel;
    auto* bar = g.AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->targetGraphic = handleImage;
    bar->direction = vertical ? SliderDirection::BottomToTop : SliderDirection::LeftToRight;
    // The fields above are plain assignments that refresh nothing by themselves, so the visuals
    // are updated explicitly once handle and direction are set.
    bar->UpdateVisuals();
    return bar;
}

Dropdown* CreateDropdown(GameObject& parent, const std::string& name,
                         const std::vector<std::string>& options) {
    Image* background = CreateImage(parent, name, kControl);
    GameObject& g = background->gameObject();
    Text* caption = Label(g, "Label", "", TextAnchor::MiddleLeft, {8, 2});
    auto* dropdown = g.AddComponent<Dropdown>();
    dropdown->targetGraphic = background;
    dropdown->captionText = caption;
    dropdown->options = options;
    // The first option is selected only after the caption and the options are in place; the
    // caption text was created empty.
    dropdown->SetValueWithoutNotify(0);
    return dropdown;
}

InputField* CreateInputField(GameObject& parent, const std::string& name, const std::string& placeholder) {
    Image* background = CreateImage(parent, name, kControl);
    GameObject& g = background->gameObject();
    Text* hint = Label(g, "Placeholder", placeholder, TextAnchor::MiddleLeft, {8, 2});
    hint->color = {0.7f, 0.7f, 0.7f, 0.8f};
    // Same alignment and inset as the placeholder, so typed text begins exactly where the hint
    // did.
    Text* text = Label(g, "Text", "", TextAnchor::MiddleLeft, {8, 2});
    auto* field = g.AddComponent<InputField>();
    field->targetGraphic = background;
    field->textComponent = text;
    field->placeholder = hint;
    field->SetTextWithoutNotify("");
    return field;
}

ScrollRect* CreateScrollView(GameObject& parent, const std::string& name) {
    RectTransform* root = CreateRect(parent, name);
    root->sizeDelta = {300, 200};
    GameObject& g = root->gameObject();
    RectTransform* viewport = Stretched(g, "Viewport");
    viewport->gameObject().AddComponent<RectMask2D>();
    viewport->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.3f};
    // The content spans the viewport's width and has a fixed height of 400. In the default 300x200
    // view that leaves 200 to scroll; a caller with longer content must enlarge it.
    RectTransform* content = Child(viewport->gameObject(), "Content");
    // Content hangs from the top edge and grows downwards.
    Place(*content, {0, 1}, {1, 1}, {0, 0}, {0, 400}, {0, 1});
    auto* scroll = g.AddComponent<ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
    // The content is exactly as wide as the viewport, so there is nothing to scroll sideways.
    scroll->horizontal = false;
    return scroll;
}

}  // namespace engine::ui
