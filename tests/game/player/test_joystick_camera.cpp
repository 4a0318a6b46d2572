// The touch joystick's mapping and buttons, the camera look and its sensitivity, the camera
// mount's shake, and the head bob with its footsteps.
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiBuild.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Records what the joystick sends.
class SpyControllable : public engine::Component, public game::IJoystickContrillable {
public:
    struct MoveCall {
        float x, z, speed;
    };
    // One entry per Move call, in order. This separates "nothing was sent" from "zero was sent":
    // beginning a drag leaves the list empty, while ending one adds {0, 0, 0}.
    std::vector<MoveCall> moves;
    // Button calls in the order they arrive, with the flag spelled out where it matters.
    // DownButton's float is not kept, so a test can see that the call came but not what it
    // carried.
    std::vector<std::string> calls;
    game::JoystickController* linked = nullptr;

    void UpButton(bool status) override { calls.push_back(status ? "Up(true)" : "Up(false)"); }
    void MiddleButton() override { calls.push_back("Middle"); }
    void DownButton(float) override { calls.push_back("Down"); }
    void SpeedUpButton(bool on) override { calls.push_back(on ? "Run(true)" : "Run(false)"); }
    void LinkJoyStick(game::JoystickController* j) override { linked = j; }
    void Move(float x, float z, float speed) override { moves.push_back({x, z, speed}); }
};

// A joystick wired by hand to a spy, whose drag handlers the tests call directly instead of going
// through pointer events. The constructor already runs a frame, so a test receives a joystick that
// has started and linked itself to the target.
struct JoystickScene : nbtest::QuietWorld {
    SpyControllable* spy = nullptr;
    game::JoystickController* joy = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::Image* knobImage = nullptr;
    engine::Image* ringImage = nullptr;

    // The default radius of 100 makes offsets read as percentages of full input: 50 units up is an
    // input of 0.5.
    explicit JoystickScene(float radius = 100.0f) {
        engine::GameObject* target = world.CreateGameObject("Target");
        spy = target->AddComponent<SpyControllable>();
        // No field rectangle: positions are the touch positions themselves.
        engine::GameObject* field = world.CreateGameObject("JoystickField");
        joy = field->AddComponent<game::JoystickController>();
        joy->joystickSize = radius;
        joy->dotSize = 100.0f;
        // The two tints differ in alpha, 0.8 against 0.4, so a check on alpha alone tells which
        // one an image carries. During a drag the knob takes this one and the ring takes the
        // disabled one.
        joy->enabledButtonColor = {1, 1, 1, 0.8f};
        joy->disabledButtonColor = {0.5f, 0.5f, 0.5f, 0.4f};
        engine::GameObject* ring = world.CreateGameObject("Joystick", &field->transform());
        ring->AddComponent<engine::RectTransform>();
        ringImage = ring->AddComponent<engine::Image>();
        engine::GameObject* dot = world.CreateGameObject("Dot", &field->transform());
        knob = dot->AddComponent<engine::RectTransform>();
        knobImage = dot->AddComponent<engine::Image>();
        joy->joystick = ring;
        joy->dot = dot;
        // Must be set before the frame below, because the joystick links to this object when it
        // starts.
        joy->controllableObject = target;
        world.RunFrames(1);
    }

    engine::PointerEventData At(Vector2 p) {
        engine::PointerEventData e;
        e.position = p;
        return e;
    }
};

TEST(Joystick, LinksItsTargetAtStart) {
    JoystickScene s;
    EXPECT_EQ(s.spy->linked, s.joy);
    EXPECT_EQ(game::JoystickController::instance(), s.joy);
}

// The input is the offset from the drag's start divided by the radius, cut to length 1. {-15, -20}
// is 25 long, so with a radius of 100 it gives x -0.15, z -0.2 and speed 0.25. {300, 300} is
// longer than the radius, so only its direction is left and the knob stops 70.71 units along both
// axes.
TEST(Joystick, DragsMapToMoveInputAndTheKnobFollowsWithinTheRing) {
    struct Case {
        const char* name;
        Vector2 to;  // relative to where the drag began
        float x, z, speed;
        Vector2 knobAt;
        // Grows with the pull inside the ring but returns to dotSize at its edge: the rows expect
        // 105 at a quarter of the radius, 110 at half, and 100 at a full radius or beyond.
        float knobSide;
        // Equal to the speed in these rows, so a light pull looks faint: at 0.25 the knob's alpha
        // is 0.8 * 0.25 = 0.2 and the ring's is 0.4 * 0.25 = 0.1.
        float alphaScale;  // of the tints
    } cases[] = {
        {"one radius right", {100, 0}, 1, 0, 1, {400, 300}, 100, 1},
        {"two radii right", {200, 0}, 1, 0, 1, {400, 300}, 100, 1},
        {"half a radius up", {0, 50}, 0, 0.5f, 0.5f, {300, 350}, 110, 0.5f},
        {"diagonal beyond the ring",
         {300, 300},
         0.70710677f,
         0.70710677f,
         1,
         {370.71068f, 370.71068f},
         100,
         1},
        {"a quarter down-left", {-15, -20}, -0.15f, -0.2f, 0.25f, {285, 280}, 105, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickScene s;
        s.joy->OnBeginDrag(s.At({300, 300}));
        EXPECT_TRUE(s.spy->moves.empty());  // the start places the stick only
        EXPECT_EQ(s.knob->anchoredPosition, (Vector2{300, 300}));
        s.joy->OnDrag(s.At(Vector2{300, 300} + c.to));
        // One OnDrag gives exactly one Move. This has to be an ASSERT, since moves[0] is read
        // right after it.
        ASSERT_EQ(s.spy->moves.size(), 1u);
        EXPECT_NEAR(s.spy->moves[0].x, c.x, 1e-5f);
        EXPECT_NEAR(s.spy->moves[0].z, c.z, 1e-5f);
        EXPECT_NEAR(s.spy->moves[0].speed, c.speed, 1e-5f);
        EXPECT_NEAR(s.knob->anchoredPosition.x, c.knobAt.x, 1e-3f);
        EXPECT_NEAR(s.knob->anchoredPosition.y, c.knobAt.y, 1e-3f);
        EXPECT_NEAR(s.knob->sizeDelta.x, c.knobSide, 1e-3f);
        EXPECT_NEAR(s.knobImage->color.a, 0.8f * c.alphaScale, 1e-5f);
        EXPECT_NEAR(s.ringImage->color.a, 0.4f * c.alphaScale, 1e-5f);
    }
}

TEST(Joystick, TheEndOfADragSendsZeroAndPutsTheKnobBack) {
    JoystickScene s;
    s.joy->OnBeginDrag(s.At({200, 200}));
    // An offset of {30, 40} is 50 long, half the radius, so the knob has moved, grown and changed
    // tint before the end of the drag has to undo it.
    s.joy->OnDrag(s.At({230, 240}));
    s.joy->OnEndDrag(s.At({230, 240}));
    // One Move from the drag and one from its end. Without the second, a target that holds on to
    // its last input would keep moving after the finger is lifted.
    ASSERT_EQ(s.spy->moves.size(), 2u);
    EXPECT_EQ(s.spy->moves[1].x, 0.0f);
    EXPECT_EQ(s.spy->moves[1].z, 0.0f);
    EXPECT_EQ(s.spy->moves[1].speed, 0.0f);
    EXPECT_EQ(s.knob->anchoredPosition, (Vector2{200, 200}));
    EXPECT_EQ(s.knob->sizeDelta, (Vector2{100, 100}));
    // At rest both images carry the disabled tint with its own alpha of 0.4. It is not scaled by
    // the pull, which would make the stick vanish at zero.
    EXPECT_EQ(s.knobImage->color, s.joy->disabledButtonColor);
    EXPECT_EQ(s.ringImage->color, s.joy->disabledButtonColor);
}

TEST(Joystick, AZeroRadiusSendsNoInputAndNeverDividesByIt) {
    JoystickScene s(0.0f);
    s.joy->OnBeginDrag(s.At({200, 200}));
    // A pull of 60 over a radius of 0 would be infinite in float arithmetic, and 0 / 0 on the
    // other axis would be NaN. The target still gets its one Move, holding plain zeros.
    s.joy->OnDrag(s.At({260, 200}));
    ASSERT_EQ(s.spy->moves.size(), 1u);
    EXPECT_EQ(s.spy->moves[0].x, 0.0f);
    EXPECT_EQ(s.spy->moves[0].z, 0.0f);
    EXPECT_EQ(s.spy->moves[0].speed, 0.0f);
    EXPECT_TRUE(std::isfinite(s.joy->moveX));
}

// Unlocked presses alternate between two states: Up sends true then false, and Down sends Down
// then Middle, the second standing the player up again. The lock does not swallow a press but
// turns it into Run(false).
TEST(Joystick, ButtonsToggleAndTheRunLockForcesRunningOff) {
    JoystickScene s;
    s.joy->UpButton();
    s.joy->UpButton();
    s.joy->DownButton();  // crouch
    s.joy->DownButton();  // stand
    s.joy->SpeedUpButton();
    // Set while running is on, so the next press has something to switch off. The press after that
    // shows that a locked button no longer alternates.
    s.joy->lockSpeedUpButton = true;
    s.joy->SpeedUpButton();  // locked: forced off
    s.joy->SpeedUpButton();  // still locked: stays off
    EXPECT_EQ(s.spy->calls, (std::vector<std::string>{"Up(true)", "Up(false)", "Down", "Middle", "Run(true)",
                                                      "Run(false)", "Run(false)"}));
    EXPECT_FALSE(s.joy->isSpeedUpButton);
}

TEST(Joystick, OnTheRealScreenTouchesDriveTheStickInCanvasUnits) {
    // A phone-shaped screen: the canvas is scaled, so the stick works in canvas units.
    PlayerScene s(true);
    s.world.Service<engine::Display>().SetVirtualSize(2340, 1080);
    auto& events = s.world.Service<engine::EventSystem>();
    engine::RectTransform* field = s.joystick->GetComponent<engine::RectTransform>();
    const engine::UiRect r = field->ScreenRect();
    const Vector2 p0{r.x + r.width * 0.4f, r.y + r.height * 0.4f};
    // Screen units per canvas unit. Pointer positions are in screen units but joystickSize is in
    // canvas units, so a pull meant as a fraction of the radius has to be multiplied by this.
    const float scale = field->Placement().scale.x;
    ASSERT_GT(scale, 0.0f);
    events.PointerDown(1, p0);
    events.PointerMove(1, p0 + Vector2{20, 0});  // starts the drag: the stick is placed there
    EXPECT_EQ(s.player->willSpeed, 0.0f);
    // Half a radius (in canvas units) further up.
    events.PointerMove(1, p0 + Vector2{20, s.joystick->joystickSize * scale * 0.5f});
    EXPECT_NEAR(s.player->moveX, 0.0f, 1e-3f);
    EXPECT_NEAR(s.player->moveZ, 0.5f, 1e-3f);
    // Three radii to the right, so the input is cut to 1. The extra 20 is there because the stick
    // was centred where the drag began, at p0 + {20, 0}, and not where the finger went down.
    events.PointerMove(1, p0 + Vector2{20 + 3 * s.joystick->joystickSize * scale, 0});
    EXPECT_NEAR(s.player->moveX, 1.0f, 1e-3f);
    EXPECT_NEAR(s.player->willSpeed, 1.0f, 1e-3f);
    // The release point is off the stick's centre, yet the player must stop: the end of a drag
    // sends zero wherever it happens.
    events.PointerUp(1, p0);
    EXPECT_EQ(s.player->willSpeed, 0.0f);
}

// ---- Camera look ----

TEST(CameraLook, PitchStaysWithinTheLimitAndAnOverLimitStepIsDroppedWhole) {
    struct Case {
        const char* name;
        float start;
        float dragY;  // screen units; down is negative
        float expected;
    } cases[] = {
        {"down worth 2 at 89", 89, -10, 89},        {"down worth 1 at 89", 89, -5, 89},
        {"down worth 0.5 at 89", 89, -2.5f, 89.5f}, {"up worth 2 at -89", -89, 10, -89},
        {"up worth 0.5 at -89", -89, 2.5f, -89.5f}, {"down from level", 0, -50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(true);
        s.look->cameraRot = c.start;
        s.look->Look({0, c.dragY});
        EXPECT_NEAR(s.look->cameraRot, c.expected, 1e-4f);
        // The test wrote cameraRot directly, so in the refused rows the mount can match it only if
        // Look passes the pitch on even when it drops the step.
        EXPECT_EQ(s.mount->rotX, s.look->cameraRot);
    }
}

TEST(CameraLook, AHorizontalDragTurnsOnlyTheBody) {
    PlayerScene s(true);
    s.look->Look({50, 0});  // 10 degrees to the right
    EXPECT_NEAR(s.body->transform().eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_EQ(s.look->cameraRot, 0.0f);
    // The body then walks where it faces.
    s.player->Move(0, 1, 1);
    s.Steps(50);
    Vector3 d = s.Feet() - kStart;
    // Yaw is measured from +z towards +x, hence atan2(x, z) and not the usual (y, x) order. The
    // half degree of tolerance is for the walked path, not for the turn, which is checked more
    // tightly above.
    EXPECT_NEAR(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg, 10.0f, 0.5f);
    // And a drag through the event system reaches the look area.
    auto& events = s.world.Service<engine::EventSystem>();
    const engine::UiRect r = s.look->GetComponent<engine::RectTransform>()->ScreenRect();
    const Vector2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    events.PointerDown(2, p);
    events.PointerMove(2, p + Vector2{30, 0});
    events.PointerMove(2, p + Vector2{80, 0});
    events.PointerUp(2, p + Vector2{80, 0});
    // The body already stood at 10 degrees, so passing 20 takes more than 50 units of drag at 0.2
    // degrees each to get through the event system.
    EXPECT_GT(s.body->transform().eulerAngles().y, 20.0f);
}

TEST(CameraLook, WorksWithoutAMountOrBody) {
    engine::World world{nbtest::QuietOptions()};
    engine::WorldScope scope{world};
    auto* look = world.CreateGameObject("Camera Field")->AddComponent<game::PlayerCamera>();
    world.RunFrames(1);
    // Neither the mount nor the body is assigned here, so the turn has nothing to act on, but the
    // pitch is still kept: 10 * 0.2 = 2.
    look->Look({10, -10});
    EXPECT_NEAR(look->cameraRot, 2.0f, 1e-5f);
}

TEST(CameraLook, SensitivityShowsFourCharactersAndStoresTheValue) {
    PlayerScene s(true);
    auto* text = s.canvas->AddComponent<engine::Text>();
    s.look->sensitivityText = text;
    struct Case {
        float value;
        const char* shown;
    } cases[] = {{0.123456f, "0.12"}, {0.2f, "0.2"}, {0.35f, "0.35"}, {1.0f, "1"}};
    for (const Case& c : cases) {
        s.look->SetSensitivity(c.value);
        // Only the label is shortened, 0.123456 showing as "0.12". The preference and both axes of
        // sens keep the full value, as the exact comparisons below require.
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(s.world.prefs().GetFloat("sensitivity"), c.value);
        EXPECT_EQ(s.look->sens, (Vector2{c.value, c.value}));
    }
}

TEST(CameraLook, StartReadsTheStoredSensitivityAndAZeroMeansTheDefault) {
    struct Case {
        bool stored;
        float value;
        float expected;
    } cases[] = {{false, 0, 0.2f},    {true, 0.0f, 0.2f},     {true, 0.6f, 0.6f},
                 {true, NAN, 0.2f},   {true, INFINITY, 0.2f}, {true, -INFINITY, 0.2f},
                 {true, 3e38f, 0.2f}, {true, -0.5f, 0.2f},    {true, 1.5f, 0.2f}};
    for (const Case& c : cases) {
        engine::World world{nbtest::QuietOptions()};
        engine::WorldScope scope{world};
        // Stored before the component exists, because the preference is read when the camera look
        // starts, in the single frame run below.
        if (c.stored) world.prefs().SetFloat("sensitivity", c.value);
        engine::GameObject* canvas = &engine::ui::CreateCanvas(world, "Canvas")->gameObject();
        auto* bar = engine::ui::CreateScrollbar(*canvas, "Sensitivity");
        auto* text = engine::ui::CreateText(*canvas, "SensitivityText", "");
        auto* look = world.CreateGameObject("Camera Field")->AddComponent<game::PlayerCamera>();
        look->sensitivityBar = bar;
        look->sensitivityText = text;
        world.RunFrames(1);
        EXPECT_FLOAT_EQ(bar->value(), c.expected);
        EXPECT_FLOAT_EQ(look->sens.x, c.expected);
        // The value in use is also written back, so a refused or absent preference is replaced by
        // 0.2 and the next start finds a usable number.
        EXPECT_FLOAT_EQ(world.prefs().GetFloat("sensitivity"), c.expected);
        EXPECT_EQ(text->text, c.expected == 0.2f ? "0.2" : "0.6");
        // A value that is not a slider position reads as the default with one warning.
        const bool bad = c.stored && !(c.value >= 0.0f && c.value <= 1.0f);
        int warnings = 0;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test. Looking for the quoted key keeps unrelated warnings out of the count.
        for (const std::string& line : world.log().History())
            warnings += line.rfind("Warning:", 0) == 0 && line.find("\"sensitivity\"") != std::string::npos;
        // NaN fails both comparisons, so the negated range test above counts it as bad. A stored 0
        // lies inside the range: it gives the default too, but without a warning.
        EXPECT_EQ(warnings, bad ? 1 : 0) << c.value;
    }
}

// ---- Camera mount ----

TEST(CameraMount, AShakeSwingsAndDiesOutAndARestingMountStaysStill) {
    PlayerScene s;
    s.player->camPos->Step(0.02f);
    EXPECT_EQ(s.mount->_shakeVelocity, Vector3::zero());
    s.player->Shake({0, 0.1f, 0});
    float peak = 0, trough = 0;
    for (int i = 0; i < 200; ++i) {
        s.mount->Step(0.02f);
        peak = std::max(peak, s.mount->_shakeVelocity.y);
        trough = std::min(trough, s.mount->_shakeVelocity.y);
    }
    // In 200 steps of 0.02 s, 4 seconds, the 0.1 push must swing almost as far the other way. A
    // mount that merely eased back to rest would never reach the trough below.
    EXPECT_GT(peak, 0.09f);
    EXPECT_LT(trough, -0.08f);
    // Another 200 seconds of steps, after which less than a tenth of the push may be left.
    for (int i = 0; i < 10000; ++i) s.mount->Step(0.02f);
    EXPECT_LT(std::fabs(s.mount->_shakeVelocity.y), 0.01f);
    EXPECT_EQ(s.mount->_shakeVelocity.x, 0.0f);
}

// ---- Head bob and footsteps ----

// Long synthetic step clips, so that every play shows as a restart of the step source.
void UseLongStepClips(PlayerScene& s) {
    // 22050 * 20 samples at 22050 Hz make a clip of 20 seconds.
    auto clip = engine::AudioClip::Create("step", 22050 * 20, 1, 22050);
    auto set = std::make_shared<game::StepSoundsAttributes>();
    set->name = "Default";
    set->adClipWalk = {clip};
    s.sounds->stepSoundsAttributes = {set};
}

struct BobRun {
    int footsteps = 0;
    // Step numbers counted from the start of RunBob, not from the start of the scene.
    std::vector<int> stepsAt;
    // Offsets from the camera's rest height. They start far outside the real range so that the
    // first sample replaces both; a run of zero steps would leave them as they are.
    float minY = 1e9f, maxY = -1e9f;
    // Can only turn false, so it is also true for a run without footsteps. Check the number of
    // footsteps along with it.
    bool footstepsAtBottom = true;
};

BobRun RunBob(PlayerScene& s, int steps) {
    UseLongStepClips(s);
    PlayCounter counter{s.sounds->stepAudioSource.get()};
    BobRun r;
    for (int i = 0; i < steps; ++i) {
        // One step at a time, reading the height and polling the sound after it, so that a
        // footstep can be matched with the height at which it sounded.
        s.Steps(1);
        float y = s.mount->localPosition.y - s.bob->startBobVertical;
        r.minY = std::min(r.minY, y);
        r.maxY = std::max(r.maxY, y);
        if (counter.Poll()) {
            r.stepsAt.push_back(i);
            // The bottom is at -0.04. The height is read after the step has ended, so the camera
            // is allowed to be _bobUpSpeed above it, with 1e-4 for rounding.
            if (y > -0.04f + s.bob->_bobUpSpeed + 1e-4f) r.footstepsAtBottom = false;
        }
    }
    r.footsteps = counter.plays;
    return r;
}

TEST(HeadBob, WalkingAndRunningBobInCyclesWithAFootstepAtEachBottom) {
    struct Case {
        const char* name;
        bool run;
        float cycleSteps;
    } cases[] = {{"walking", false, 27}, {"running", true, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        // Keeps the run going for the full 300 steps; dropping back to a walk would mix two cycle
        // lengths in one average.
        s.player->infinityStamina = true;
        s.player->SpeedUpButton(c.run);
        s.player->Move(0, 1, 1);
        s.Steps(5);  // up to speed
        BobRun r = RunBob(s, 300);
        ASSERT_GE(r.stepsAt.size(), 5u);
        // The first footstep is left out, since its cycle began before the measurement. From the
        // second to the last of n footsteps there are n - 2 cycles: with 5 footsteps, 3 cycles.
        float cycle = float(r.stepsAt.back() - r.stepsAt[1]) / float(r.stepsAt.size() - 2);
        EXPECT_NEAR(cycle, c.cycleSteps, 1.5f);
        EXPECT_TRUE(r.footstepsAtBottom);
        EXPECT_NEAR(r.maxY, 0.04f, 0.012f);
        EXPECT_NEAR(r.minY, -0.04f, 0.012f);
    }
}

TEST(HeadBob, NoFootstepsCrouchedAirborneOrBelowTheSpeedThreshold) {
    struct Case {
        const char* name;
        void (*setup)(PlayerScene&);
        // Whether the camera still bobs while the footsteps are silent. Crouching with the bob
        // switched off keeps it still, so the movement in the plain crouched row comes from the
        // bob.
        bool cameraMoves;
    } cases[] = {
        {"crouched", [](PlayerScene& s) { s.player->DownButton(1); }, true},
        {"airborne",
         [](PlayerScene& s) {
             s.player->playerGravityMultiplier = 0;  // hangs in the air
             s.player->Teleport({0, 5, 0}, 0);
         },
         false},
        {"barely moving", [](PlayerScene& s) { s.player->Move(0, 0.005f, 0.005f); }, false},
        {"bob switched off, crouched",
         [](PlayerScene& s) {
             s.bob->bobEnabled = false;
             s.player->DownButton(1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        s.player->Move(0, 1, 1);
        // Runs after the full-speed Move so that a row can override it, as "barely moving" does
        // with its 0.005.
        c.setup(s);
        s.Steps(5);
        const float y0 = s.mount->localPosition.y;
        BobRun r = RunBob(s, 200);
        EXPECT_EQ(r.footsteps, 0);
        EXPECT_EQ(r.maxY - r.minY > 0.02f, c.cameraMoves);
        if (!c.cameraMoves) {
            EXPECT_NEAR(s.mount->localPosition.y, y0, 1e-6f);
        }
    }
}

TEST(HeadBob, WithTheBobOffFootstepsKeepTheirTimingAndTheCameraStaysStill) {
    PlayerScene s;
    s.bob->bobEnabled = false;
    s.player->Move(0, 1, 1);
    s.Steps(5);
    const Vector3 base = s.mount->localPosition;
    BobRun r = RunBob(s, 300);
    // At about 27 steps a cycle, as in the walking test, 300 steps hold about 11 footsteps.
    EXPECT_GE(r.footsteps, 9);
    EXPECT_LE(r.footsteps, 12);
    EXPECT_EQ(s.mount->localPosition, base);
    EXPECT_EQ(s.mount->RotZ, 0.0f);
}

TEST(HeadBob, RollLeansAgainstTheSidewaysInputAndKeepsItInTheAir) {
    PlayerScene s;
    s.player->Move(1, 0, 1);
    s.Steps(3);
    EXPECT_FLOAT_EQ(s.mount->RotZ, -2.0f);
    s.player->playerGravityMultiplier = 0;
    s.player->Teleport({0, 5, 0}, 0);
    // Gives the player time to count as airborne before the input flips; a step still taken on the
    // ground could begin to turn the roll.
    s.Steps(2);
    s.player->Move(-1, 0, 1);
    s.Steps(3);
    // On the ground an input of -1 would lean the other way. In the air the roll from the earlier
    // input of 1 has to stay.
    EXPECT_FLOAT_EQ(s.mount->RotZ, -2.0f);
}

}  // namespace
}  // namespace player_test
