// Layout: anchors, pivot, position and size give the screen rectangle the player sees.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"

using namespace engine;
using uitest::ExpectRect;

namespace {

// Checks the rectangles that anchors, pivot, position and size produce, in screen pixels measured
// from the lower-left. A table of rows covers single rects on a plain canvas. The tests after it
// build on those rules with nesting, local scale, edge offsets and a canvas that scales to the
// screen size. They set values and read ScreenRect straight afterwards, with no layout call
// between, so results must follow the current values.
struct LayoutCase {
    const char* what;
    // Size is the span between the anchors plus sizeDelta: anchors 0 to 1 on a width of 800 with
    // sizeDelta -20 give 780, while equal anchors make sizeDelta the size itself. anchoredPosition
    // shifts the pivot from its place between the anchors, so the lower-left corner is that point
    // minus pivot times size. In the touch row this is 123 - 0.5 * 40 = 103.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // on an 800x600 canvas of scale 1
};

// clang-format off
const LayoutCase kCases[] = {
    {"centred, fixed size",                   {.5f, .5f},   {.5f, .5f},   {.5f, .5f}, {0, 0},     {100, 50},  {350, 275, 100, 50}},
    {"bottom-left corner",                    {0, 0},       {0, 0},       {0, 0},     {10, 20},   {100, 50},  {10, 20, 100, 50}},
    {"top-right corner, pivot at its corner", {1, 1},       {1, 1},       {1, 1},     {-10, -10}, {100, 50},  {690, 540, 100, 50}},
    {"covers the parent",                     {0, 0},       {1, 1},       {.5f, .5f}, {0, 0},     {0, 0},     {0, 0, 800, 600}},
    {"covers the parent less an inset",       {0, 0},       {1, 1},       {.5f, .5f}, {0, 0},     {-20, -40}, {10, 20, 780, 560}},
    {"bar along the top edge",                {0, 1},       {1, 1},       {.5f, 1},   {0, 0},     {0, 40},    {0, 560, 800, 40}},
    {"pivot on the left edge",                {.5f, .5f},   {.5f, .5f},   {0, .5f},   {5, 0},     {100, 50},  {405, 275, 100, 50}},
    {"stretch between inner anchors",         {.25f, .25f}, {.75f, .75f}, {.5f, .5f}, {10, 0},    {0, 0},     {210, 150, 400, 300}},
    // The joystick copies touch positions into anchored positions of bottom-left anchored objects.
    {"touch position as anchored position",   {0, 0},       {0, 0},       {.5f, .5f}, {123, 456}, {40, 40},   {103, 436, 40, 40}},
};
// clang-format on

class RectTransformLayout : public uitest::UiWorld {};

TEST_F(RectTransformLayout, AnchorsPivotAndSizeGiveTheScreenRect) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    for (const LayoutCase& c : kCases) {
        // Names the failing row, as the checks below are shared by the whole table.
        SCOPED_TRACE(c.what);
        RectTransform* rt = ui::CreateRect(canvas->gameObject(), c.what);
        // Place takes the pivot last, whereas a row stores it third.
        ui::Place(*rt, c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
        ExpectRect(rt->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // rect() is relative to the pivot.
        ExpectRect(rt->rect(), -c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                   c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformLayout, ChildrenLayOutInsideTheirParentRect) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    RectTransform* panel = ui::CreateRect(canvas->gameObject(), "Panel");
    ui::Place(*panel, {0, 0}, {0, 0}, {100, 100}, {200, 100}, {0, 0});
    RectTransform* close = ui::CreateRect(panel->gameObject(), "Close");
    // Anchor and pivot are both the top-right corner. The panel ends at (300, 200), so the 20 by
    // 20 button starts at (280, 180).
    ui::Place(*close, {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1});
    ExpectRect(close->ScreenRect(), 280, 180, 20, 20);

    // An object without a RectTransform passes its parent's rectangle through.
    GameObject* group = world.CreateGameObject("Group", &panel->transform());
    RectTransform* fill = ui::CreateRect(*group, "Fill");
    // Stretching fills the nearest rectangle above, here the panel's, because Group has none of
    // its own.
    fill->Stretch();
    ExpectRect(fill->ScreenRect(), 100, 100, 200, 100);

    // Moving the parent moves the child.
    panel->anchoredPosition = {0, 0};
    // The panel's top-right corner is now (200, 100), again less 20 on each axis.
    ExpectRect(close->ScreenRect(), 180, 80, 20, 20);
}

TEST_F(RectTransformLayout, LocalScaleScalesAboutThePivotWithChildren) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    RectTransform* panel = ui::CreateRect(canvas->gameObject(), "Panel");
    // No pivot is passed, and the expected result depends on the default being the centre:
    // doubling 100 by 100 about (400, 300) gives 300 to 500 across and 200 to 400 up.
    ui::Place(*panel, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    panel->transform().SetLocalScale({2, 2, 1});
    RectTransform* child = ui::CreateRect(panel->gameObject(), "Child");
    // The child's own scale stays 1. Its 10 by 10 size doubles through the panel, and its corner
    // stays on the panel's scaled corner.
    ui::Place(*child, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    ExpectRect(panel->ScreenRect(), 300, 200, 200, 200);
    ExpectRect(child->ScreenRect(), 300, 200, 20, 20);
}

TEST_F(RectTransformLayout, OffsetsAndCornersAgreeWithTheRect) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    RectTransform* rt = ui::CreateRect(canvas->gameObject(), "Inset");
    rt->Stretch();
    // Offsets are measured from the matching anchor corner, so an inset is positive at the
    // lower-left and negative at the upper-right. The width is 800 - 10 - 30 = 760 and the height
    // 600 - 20 - 40 = 540.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->ScreenRect(), 10, 20, 760, 540);
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));

    auto corners = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_EQ(corners[0], (Vector3{10, 20, 0}));
    EXPECT_EQ(corners[1], (Vector3{10, 560, 0}));
    EXPECT_EQ(corners[2], (Vector3{770, 560, 0}));
    EXPECT_EQ(corners[3], (Vector3{770, 20, 0}));

    // The anchors still span the full 800, so sizeDelta has to become -700 for the width to be
    // 100.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

// One reference layout fits a desktop-shaped and a phone-shaped screen.
TEST_F(RectTransformLayout, CanvasScalerFitsOneLayoutToDesktopAndPhoneScreens) {
    // The last argument is the reference size in which the layout is written.
    Canvas* canvas = ui::CreateCanvas(world, "Canvas", 0, {1280, 720});
    RectTransform* button = ui::CreateRect(canvas->gameObject(), "Jump");
    ui::Place(*button, {1, 0}, {1, 0}, {-20, 20}, {200, 100}, {1, 0});

    // The scale is the geometric mean of the width and height ratios. For 2400x1080 these are
    // 1.875 and 1.5, which gives about 1.677.
    struct Screen {
        int w, h;
        float scale;
    } screens[] = {
        {1280, 720, 1.0f}, {2560, 1440, 2.0f}, {2400, 1080, std::sqrt(2400.0f / 1280 * 1080.0f / 720)}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        world.Service<Display>().SetVirtualSize(s.w, s.h);
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-4f);
        UiRect r = button->ScreenRect();
        // The button's left edge is its 200 width plus the 20 margin in from the right, both
        // scaled. At 2560x1440 that is 2560 - 440 = 2120.
        ExpectRect(r, s.w - 220 * s.scale, 20 * s.scale, 200 * s.scale, 100 * s.scale);
        EXPECT_LE(r.xMax(), static_cast<float>(s.w));
        // The canvas rect covers the screen in canvas units.
        EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().width * s.scale, s.w, 1e-2f);
    }
}

}  // namespace
