// Hit testing: the topmost raycast target under a point takes it.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

using namespace engine;

namespace {

// Builds small UI trees in a test world and asks which object takes a touch at a given screen
// point. Box lays out an image by its lower-left corner, and HitAt turns the raycast result into a
// name that tests can compare. The tests cover stacking between canvases and siblings, the
// conditions that take an object out of hit testing, and clipping by a mask. The last one checks
// that the draw list runs back to front by the same ordering, so what is seen on top is also what
// gets touched.
class Raycast : public uitest::UiWorld {
protected:
    // An image at `r`, from the lower-left corner of its parent.
    Image* Box(GameObject& parent, const char* name, UiRect r) {
        // Anchors and pivot all sit at (0, 0), so r.min() is the offset between the lower-left
        // corners of parent and child. A child at {100, 100} in a panel at {100, 100} therefore
        // starts at (200, 200) on screen.
        Image* image = ui::CreateImage(parent, name);
        ui::Place(*image->rectTransform(), {0, 0}, {0, 0}, r.min(), r.size(), {0, 0});
        return image;
    }
    std::string HitAt(Vector2 p) {
        // A miss leaves gameObject null, which becomes "-" so that tables can list misses like
        // other results.
        GameObject* g = ui.Raycast(p).gameObject;
        return g ? g->name() : "-";
    }
};

TEST_F(Raycast, TopmostTargetWinsBySortingOrderThenHierarchy) {
    Canvas* low = ui::CreateCanvas(world, "Low", 0);
    Canvas* high = ui::CreateCanvas(world, "High", 5);  // made second but sorted above
    // Shares order 5 with High, so only the tie-break by creation can put it on top. CornerTip
    // lies wholly inside Corner to make the two compete.
    Canvas* created = ui::CreateCanvas(world, "SameOrderLater", 5);
    Box(low->gameObject(), "Background", {0, 0, 800, 600});
    Image* panel = Box(low->gameObject(), "Panel", {100, 100, 300, 300});
    // Children are placed from the panel's lower-left corner.
    Box(panel->gameObject(), "First", {0, 0, 200, 200});
    Box(panel->gameObject(), "Second", {100, 100, 200, 200});  // later sibling: drawn over First
    Box(high->gameObject(), "Corner", {700, 500, 100, 100});
    Box(created->gameObject(), "CornerTip", {780, 580, 20, 20});

    // On screen First covers 100 to 300 and Second 200 to 400 on both axes, so (250, 250) is in
    // both and the later sibling wins. (350, 120) is right of First and below Second, which leaves
    // Panel.
    struct Case {
        Vector2 at;
        const char* expected;
    } cases[] = {
        {{50, 50}, "Background"}, {{110, 110}, "First"},  {{250, 250}, "Second"},    {{390, 390}, "Second"},
        {{350, 120}, "Panel"},    {{750, 550}, "Corner"}, {{790, 590}, "CornerTip"}, {{-5, 10}, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(c.at), c.expected) << c.at.x << "," << c.at.y;

    auto all = ui.RaycastAll({250, 250});
    ASSERT_EQ(all.size(), 4u);  // Second, First, Panel, Background: topmost first
    EXPECT_EQ(all[1].gameObject->name(), "First");
    EXPECT_EQ(all[3].gameObject->name(), "Background");
}

// Each excluded object has a 100-wide column over Bottom, so a probe that returns "Bottom" proves
// that the touch passed through it.
TEST_F(Raycast, SkipsInactiveNonTargetsHiddenCanvasesAndUnblockedGroups) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas", 0);
    Box(canvas->gameObject(), "Bottom", {0, 0, 800, 600});

    Image* label = Box(canvas->gameObject(), "NotATarget", {0, 0, 100, 100});
    label->raycastTarget = false;
    Image* hidden = Box(canvas->gameObject(), "Inactive", {100, 0, 100, 100});
    hidden->gameObject().SetActive(false);
    Image* parentOff = Box(canvas->gameObject(), "ParentOff", {200, 0, 100, 100});
    // The offset counts from ParentOff, so this child lies at x 400 to 500 and the probe at 450 is
    // the one that crosses it.
    Box(parentOff->gameObject(), "ChildOfInactive", {200, 0, 100, 100});
    parentOff->gameObject().SetActive(false);
    Image* disabled = Box(canvas->gameObject(), "DisabledImage", {300, 0, 100, 100});
    disabled->SetEnabled(false);
    Image* group = Box(canvas->gameObject(), "Unblocked", {400, 0, 100, 100});
    group->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Fully transparent images still take touches: invisible touch areas rely on it.
    Image* invisible = Box(canvas->gameObject(), "Invisible", {500, 0, 100, 100});
    invisible->color = Color::clear();

    // A switched-off canvas nested in another hides its part of the tree.
    Image* nestedHolder = Box(canvas->gameObject(), "NestedCanvas", {600, 0, 100, 100});
    // The holder must not take the touch itself, or the probe at 650 would say nothing about the
    // nested canvas.
    nestedHolder->raycastTarget = false;
    nestedHolder->gameObject().AddComponent<Canvas>()->SetEnabled(false);
    Box(nestedHolder->gameObject(), "UnderNestedCanvas", {0, 0, 100, 100});

    // Sorted above Canvas and as large as the screen: if the disabled state were ignored, it would
    // take the probes meant for Bottom.
    Canvas* off = ui::CreateCanvas(world, "OffCanvas", 10);
    Box(off->gameObject(), "OnDisabledCanvas", {0, 0, 800, 600});
    off->SetEnabled(false);

    // A canvas drawn by a camera whose mask leaves out the UI layer is hidden, touches included.
    GameObject* camObject = world.CreateGameObject("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    Canvas* byCamera = ui::CreateCanvas(world, "CameraCanvas", 20);
    byCamera->renderMode = RenderMode::ScreenSpaceCamera;
    byCamera->worldCamera = cam;
    Box(byCamera->gameObject(), "SeenByCamera", {700, 0, 100, 100});

    EXPECT_EQ(HitAt({50, 50}), "Bottom");
    EXPECT_EQ(HitAt({150, 50}), "Bottom");
    EXPECT_EQ(HitAt({250, 50}), "Bottom");
    EXPECT_EQ(HitAt({350, 50}), "Bottom");
    EXPECT_EQ(HitAt({450, 50}), "Bottom");
    EXPECT_EQ(HitAt({550, 50}), "Invisible");
    EXPECT_EQ(HitAt({650, 50}), "Bottom");
    EXPECT_EQ(HitAt({750, 50}), "SeenByCamera");
    // Clears just the bit of the canvas's own layer. The full mask comes back before the camera is
    // disabled, so that each check has a single cause.
    cam->cullingMask = ~(1 << byCamera->gameObject().layer());
    EXPECT_EQ(HitAt({750, 50}), "Bottom");
    cam->cullingMask = ~0;
    cam->SetEnabled(false);
    EXPECT_EQ(HitAt({750, 50}), "Bottom");

    off->SetEnabled(true);
    EXPECT_EQ(HitAt({50, 50}), "OnDisabledCanvas");
}

TEST_F(Raycast, MaskClipsTouchesToItsRect) {
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Image* viewport = Box(canvas->gameObject(), "Viewport", {100, 100, 100, 100});
    viewport->gameObject().AddComponent<RectMask2D>();
    // Content spans y 0 to 400 on screen, since -100 counts from the viewport's bottom at 100.
    // (150, 50) is thus inside Content but outside the mask.
    Box(viewport->gameObject(), "Content", {0, -100, 100, 400});
    EXPECT_EQ(HitAt({150, 150}), "Content");
    EXPECT_EQ(HitAt({150, 50}), "-");  // content scrolled out below the viewport
}

TEST_F(Raycast, DrawListFollowsTheSameOrder) {
    // Created first but sorted higher, so A has to come last in the list. Within a canvas a parent
    // comes before its child: B, C, then the label.
    Canvas* high = ui::CreateCanvas(world, "High", 1);
    Canvas* low = ui::CreateCanvas(world, "Low", 0);
    Image* a = Box(high->gameObject(), "A", {0, 0, 10, 10});
    Image* b = Box(low->gameObject(), "B", {0, 0, 10, 10});
    Image* c = Box(b->gameObject(), "C", {0, 0, 10, 10});
    Text* t = ui::CreateText(c->gameObject(), "Label", "Play", 20);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].source, &b->gameObject());
    EXPECT_EQ(list.commands[1].source, &c->gameObject());
    EXPECT_EQ(list.commands[2].source, &t->gameObject());
    EXPECT_EQ(list.commands[2].text, "Play");
    EXPECT_EQ(list.commands[3].source, &a->gameObject());
}

}  // namespace
