// Drag areas: each finger stays with the area it went down on, so one finger can steer the
// joystick while another turns the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"

using namespace engine;

namespace {

// One callback as it arrived. The values are copied out of the event, so a test can check them
// after the whole gesture is over.
struct DragRecord {
    std::string kind;
    int pointerId;
    Vector2 position, delta;
};

// Appends one record per callback, so the index of a record is its place in the order of calls.
class DragArea : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<DragRecord> records;
    void OnBeginDrag(const PointerEventData& e) override {
        records.push_back({"begin", e.pointerId, e.position, e.delta});
    }
    void OnDrag(const PointerEventData& e) override {
        records.push_back({"drag", e.pointerId, e.position, e.delta});
    }
    void OnEndDrag(const PointerEventData& e) override {
        records.push_back({"end", e.pointerId, e.position, e.delta});
    }
};

class Drag : public uitest::UiWorld {
protected:
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Input& input = world.Service<Input>();

    // With zero anchors and pivot, r reads directly as screen positions: {400, 0, 400, 600} is the
    // right half of the 800x600 screen. The image is fully clear and still receives the finger.
    DragArea* Area(const char* name, UiRect r) {
        Image* image = ui::CreateImage(canvas->gameObject(), name, Color::clear());
        ui::Place(*image->rectTransform(), {0, 0}, {0, 0}, r.min(), r.size(), {0, 0});
        return image->gameObject().AddComponent<DragArea>();
    }
};

void ExpectRecord(const DragRecord& r, const char* kind, int id, Vector2 position, Vector2 delta) {
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(r.pointerId, id);
    EXPECT_EQ(r.position, position);
    EXPECT_EQ(r.delta, delta);
}

TEST_F(Drag, TwoFingersDragTwoAreasAtOnceEachReachingOnlyItsOwn) {
    DragArea* joystick = Area("JoystickField", {0, 0, 400, 600});
    DragArea* camera = Area("Camera Field", {400, 0, 400, 600});

    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(1, TouchPhase::Began, {600, 300});
    EXPECT_TRUE(joystick->records.empty());  // a press alone begins no drag
    // The first move that counts as a drag leaves two records, begin and drag, with the same
    // position and delta: 130 - 100 = 30 in x.
    input.InjectTouch(0, TouchPhase::Moved, {130, 100});
    input.InjectTouch(1, TouchPhase::Moved, {580, 320});
    input.InjectTouch(1, TouchPhase::Moved, {570, 320});
    // The joystick finger wanders over the camera field: it stays with the joystick.
    input.InjectTouch(0, TouchPhase::Moved, {500, 140});
    // This finger lifts where it last was, so its area gets only an end. The other lifts 10 above
    // its last position, so a drag with that movement comes before its end.
    input.InjectTouch(1, TouchPhase::Ended, {570, 320});
    input.InjectTouch(0, TouchPhase::Ended, {500, 150});

    ASSERT_EQ(joystick->records.size(), 5u);
    ExpectRecord(joystick->records[0], "begin", 0, {130, 100}, {30, 0});
    ExpectRecord(joystick->records[1], "drag", 0, {130, 100}, {30, 0});
    // The delta runs from this finger's own previous position, (130, 100), to (500, 140). The
    // other finger's moves in between do not enter into it.
    ExpectRecord(joystick->records[2], "drag", 0, {500, 140}, {370, 40});
    ExpectRecord(joystick->records[3], "drag", 0, {500, 150}, {0, 10});  // the lift's last movement
    ExpectRecord(joystick->records[4], "end", 0, {500, 150}, {0, 0});

    ASSERT_EQ(camera->records.size(), 4u);
    ExpectRecord(camera->records[0], "begin", 1, {580, 320}, {-20, 20});
    ExpectRecord(camera->records[1], "drag", 1, {580, 320}, {-20, 20});
    ExpectRecord(camera->records[2], "drag", 1, {570, 320}, {-10, 0});
    ExpectRecord(camera->records[3], "end", 1, {570, 320}, {0, 0});
}

TEST_F(Drag, AFingerDownBeforeTheSceneIsBuiltDragsWhatTheSceneShowsUnderIt) {
    // A game's first frame: the finger goes down before the map's controls exist (they are
    // built at the end of the frame); its moves must still drag the joystick.
    DragArea* joystick = nullptr;
    // The scene builder runs later, inside a frame, and hands the area back through the captured
    // pointer. That is why joystick is checked for null after the first frame.
    world.scenes().RegisterScene("Map", [&](World& w) {
        Canvas* c = ui::CreateCanvas(w, "Canvas");
        Image* image = ui::CreateImage(c->gameObject(), "JoystickField", Color::clear());
        ui::Place(*image->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {400, 600}, {0, 0});
        joystick = image->gameObject().AddComponent<DragArea>();
    });
    world.scenes().LoadScene("Map");
    // Nothing of the scene exists yet, so this press has no joystick to land on. The link to it
    // has to be made after the scene is built, while the finger is still down.
    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    world.RunFrames(1);
    ASSERT_NE(joystick, nullptr);
    for (float x : {120.0f, 140.0f, 160.0f}) {
        input.InjectTouch(0, TouchPhase::Moved, {x, 100});
        world.RunFrames(1);
    }
    input.InjectTouch(0, TouchPhase::Ended, {160, 100});
    world.RunFrames(1);
    // Only the first and last records are pinned down. How many drags come between them, and at
    // which move the drag starts, is left open.
    ASSERT_FALSE(joystick->records.empty());
    EXPECT_EQ(joystick->records.front().kind, "begin");
    EXPECT_EQ(joystick->records.back().kind, "end");
    EXPECT_EQ(joystick->records.back().position, (Vector2{160, 100}));
}

TEST_F(Drag, SmallMovesBelowTheThresholdBeginNoDrag) {
    DragArea* area = Area("Field", {0, 0, 800, 600});
    auto& events = world.Service<EventSystem>();
    events.dragThreshold = 10;
    input.InjectTouch(-1, TouchPhase::Began, {100, 100});  // the mouse is finger -1
    // 4 across and 3 up is a distance of 5, under the threshold of 10.
    input.InjectTouch(-1, TouchPhase::Moved, {104, 103});
    EXPECT_TRUE(area->records.empty());
    // Exactly 10 from the press point, so reaching the threshold is enough to begin.
    input.InjectTouch(-1, TouchPhase::Moved, {110, 100});
    // A cancelled touch ends the drag as a lift does. It has not moved since the last event, so
    // the records are begin, drag and end.
    input.InjectTouch(-1, TouchPhase::Canceled, {110, 100});
    ASSERT_EQ(area->records.size(), 3u);
    EXPECT_EQ(area->records[0].kind, "begin");
    // The delta counts from the last position, (104, 103), and not from the press: 110 - 104 = 6
    // and 100 - 103 = -3.
    EXPECT_EQ(area->records[0].delta, (Vector2{6, -3}));
    EXPECT_EQ(area->records[2].kind, "end");
}

TEST_F(Drag, ADragTakesTheFingerFromAButtonUnderIt) {
    DragArea* area = Area("Field", {0, 0, 800, 600});
    // The button is a child of the area, so the press lands on the button while the drag goes to
    // the area behind it.
    Button* jump = ui::CreateButton(area->gameObject(), "Jump", "Jump");
    ui::Place(*jump->GetComponent<RectTransform>(), {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
    int clicks = 0;
    auto sub1 = jump->onClick.Subscribe([&] { ++clicks; });

    input.InjectTouch(0, TouchPhase::Began, {150, 150});
    input.InjectTouch(0, TouchPhase::Moved, {170, 150});
    // The finger never leaves the button's rectangle, 100 to 200 on both axes, and lifts exactly
    // where it pressed. So it is the drag that suppresses the click, not the place of the lift.
    input.InjectTouch(0, TouchPhase::Ended, {150, 150});
    EXPECT_EQ(clicks, 0);
    // Losing the finger to the drag must also undo the pressed look.
    EXPECT_EQ(jump->currentSelectionState(), Selectable::SelectionState::Normal);
    ASSERT_FALSE(area->records.empty());
    EXPECT_EQ(area->records.back().kind, "end");

    // A tap without movement is a click.
    input.InjectTouch(0, TouchPhase::Began, {150, 150});
    input.InjectTouch(0, TouchPhase::Ended, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Drag, DestroyingTheDraggedObjectMidDragIsHarmless) {
    DragArea* area = Area("Field", {0, 0, 800, 600});
    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(0, TouchPhase::Moved, {150, 100});
    // The records belong to the component, so area must not be read from here on. The remaining
    // events only have to pass without reaching it.
    world.Destroy(&area->gameObject());
    input.InjectTouch(0, TouchPhase::Moved, {200, 100});
    input.InjectTouch(0, TouchPhase::Ended, {200, 100});
    world.RunFrames(1);
    EXPECT_FALSE(world.Service<EventSystem>().IsPointerOverGameObject(0));
}

}  // namespace

// A control that loses its object while a finger holds it: the record outlives the object.
class HeldArea : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned. It must be set before the first pointer event, because the handlers use it
    // unchecked. It lies outside the component so that calls made while the object goes away can
    // still be read.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back("up"); }
    void OnBeginDrag(const PointerEventData&) override { log->push_back("begin"); }
    void OnDrag(const PointerEventData&) override { log->push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { log->push_back("end"); }
};

// Destroys its target late in its next frame, as game code would in the middle of one.
class Destroyer : public Component {
public:
    GameObject* target = nullptr;
    void LateUpdate() override {
        if (target) world().Destroy(target);
        // Cleared so that later frames do not destroy the same object again.
        target = nullptr;
    }
};

// The ways a held object can go: switched off itself, switched off through its parent, or
// destroyed in the middle of a frame.
enum class Loss { Hidden, ParentHidden, Destroyed };

class HeldObjectLost : public Drag, public ::testing::WithParamInterface<Loss> {};

TEST_P(HeldObjectLost, GetsPointerUpAndEndOfDragOnceAndTheFingerDoesNothingMore) {
    Image* frame = ui::CreateImage(canvas->gameObject(), "Panel", Color::clear());
    ui::Place(*frame->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {400, 600}, {0, 0});
    Image* image = ui::CreateImage(frame->gameObject(), "JoystickField", Color::clear());
    ui::Place(*image->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {400, 600}, {0, 0});
    std::vector<std::string> log;
    image->gameObject().AddComponent<HeldArea>()->log = &log;
    world.RunFrames(1);

    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(0, TouchPhase::Moved, {150, 100});
    ASSERT_EQ(log, (std::vector<std::string>{"down", "begin", "drag"}));
    switch (GetParam()) {
        case Loss::Hidden:
            image->gameObject().SetActive(false);
            break;
        case Loss::ParentHidden:
            frame->gameObject().SetActive(false);
            break;
        case Loss::Destroyed:
            // The destroyer sits on the canvas, outside the object it removes, and acts only when
            // the next frame reaches LateUpdate.
            canvas->gameObject().AddComponent<Destroyer>()->target = &image->gameObject();
            break;
    }
    // In the destroyed case the object goes late in the first frame, and the second leaves time
    // for the loss to be noticed. Running two also shows that up and end are not sent again.
    world.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    log.clear();
    input.InjectTouch(0, TouchPhase::Moved, {200, 100});
    input.InjectTouch(0, TouchPhase::Ended, {200, 100});
    // A destroyed image must not be touched again. In the other cases both objects are switched
    // on, whichever was hidden, to show that reappearing under the old gesture does not revive it.
    if (GetParam() != Loss::Destroyed) {
        image->gameObject().SetActive(true);
        frame->gameObject().SetActive(true);
    }
    world.RunFrames(1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(world.Service<EventSystem>().draggedObject(0), nullptr);
}

// The test names end in the index of the value in this list, so /2 is the destroyed case.
INSTANTIATE_TEST_SUITE_P(Losses, HeldObjectLost,
                         ::testing::Values(Loss::Hidden, Loss::ParentHidden, Loss::Destroyed));
