// Touches, mouse and keys: injected (headless) and through a real SDL event loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "tests/render/MesaUnderSanitizers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A headless world fed by Inject calls. Events collects what onTouch publishes, while the Input
// object holds the state seen per frame, so a test can compare the two. The link is declared last
// and is therefore destroyed before the list and the world it refers to.
struct Injected : ::testing::Test {
    World world{nbtest::QuietOptions(true)};
    Input& input = world.Service<Input>();
    std::vector<Touch> events;
    Connection touchLink;
    void SetUp() override {
        world.Service<Display>().Open();
        touchLink = input.onTouch.Subscribe([this](const Touch& t) { events.push_back(t); });
    }
};

TEST_F(Injected, PhasesFollowTheFrames) {
    input.InjectTouch(0, TouchPhase::Began, {100, 200});
    input.InjectTouch(1, TouchPhase::Began, {900, 300});
    // Injected touches are counted at once, before any frame has run.
    ASSERT_EQ(input.touchCount(), 2);
    world.RunFrames(1);
    // Injected between frames, the news holds for the whole next frame.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes an index into the current touches, FindTouch a finger id.
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    // A frame without news turns Began into Stationary; the finger is still down.
    world.RunFrames(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectTouch(0, TouchPhase::Moved, {110, 190});
    input.InjectTouch(0, TouchPhase::Moved, {130, 180});
    world.RunFrames(1);
    const Touch* t = input.FindTouch(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->position, (Vector2{130, 180}));
    // Measured from where the previous frame left the finger, (100, 200), not from the last move,
    // which alone would give (20, -10).
    EXPECT_EQ(t->deltaPosition, (Vector2{30, -20}));  // both moves of the frame
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);

    input.InjectTouch(1, TouchPhase::Ended, {905, 300});
    world.RunFrames(1);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    // An ended touch can be read for one frame, so that its end can be noticed, and is gone in the
    // next.
    world.RunFrames(1);
    EXPECT_EQ(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.touchCount(), 1);
    // Two Began, two Moved and one Ended: each move is published by itself even within one frame,
    // and Stationary is never published.
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(Injected, OddSequencesAreSafe) {
    // Moves and ends of a finger that is not down are dropped; a second Began is a move.
    input.InjectTouch(7, TouchPhase::Moved, {1, 1});
    input.InjectTouch(7, TouchPhase::Ended, {1, 1});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(events.empty());
    input.InjectTouch(7, TouchPhase::Began, {10, 10});
    input.InjectTouch(7, TouchPhase::Began, {20, 10});
    EXPECT_EQ(input.touchCount(), 1);
    // The touch is still new in this frame, so the second Began changes its position but does not
    // turn the phase into Moved.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{20, 10}));
    // Lifted and touched again within a frame: a fresh touch.
    input.InjectTouch(7, TouchPhase::Ended, {20, 10});
    input.InjectTouch(7, TouchPhase::Began, {50, 50});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The new touch starts from its own position, so the jump from (20, 10) to (50, 50) is not
    // reported as movement.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(input.GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(Injected, KeysHeldPressedReleased) {
    input.InjectKey(Key::W, true);
    world.RunFrames(1);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    // The press is news for one frame only, while GetKey stays true until the release.
    world.RunFrames(1);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    input.InjectKey(Key::W, false);
    world.RunFrames(1);
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
}

// The real path: SDL events pumped by the Display of a non-headless World.
class SdlEvents : public ::testing::Test {
protected:
    // Runs before each test. The environment has to be set first, because SDL picks its video
    // driver when video starts, which happens no earlier than the world and its Display are made.
    void SetUp() override {
        // No screen needed: SDL's offscreen video driver (EGL) runs the same event loop.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Keeps the run from depending on a desktop session bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        world = std::make_unique<World>(nbtest::QuietOptions(false));
        input = &world->Service<Input>();
        DisplayOptions d;
        // Without vsync the frames do not wait for a screen refresh.
        d.vsync = false;
        // A machine without the offscreen driver skips these tests instead of failing them. The
        // skip leaves SetUp before the subscription and the test body does not run, but TearDown
        // still does.
        if (!world->Service<Display>().Open(d) || !world->Service<Display>().IsReal())
            GTEST_SKIP() << "no SDL offscreen video: " << world->log().History().back();
        touchLink = input->onTouch.Subscribe([this](const Touch& t) { events.push_back(t); });
    }
    void TearDown() override {
        // Points into the world, so it is cleared before the world goes.
        input = nullptr;
        world.reset();
    }
    // Queues a finger event the way SDL reports one: x and y run from 0 to 1 across the window,
    // with y growing downwards. Nothing reaches Input until a frame pumps the queue.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on error. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Unlike Finger, this takes whole pixels counted from the top left of the window.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Motion always claims that the left button is held. MouseIsFingerMinusOne still
            // expects no touch from a move after the release, so a touch has to begin with a
            // button event.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL_Event is a union, and the motion and button structs both have windowID in the same
        // place, so this one write serves either type.
        e.button.windowID = SDL_GetWindowID(world->Service<Display>().sdlWindow());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    std::unique_ptr<World> world;
    Input* input = nullptr;
    std::vector<Touch> events;
    Connection touchLink;
};

TEST_F(SdlEvents, TwoFingersAtOnceKeepTheirOwnIds) {
    Display& d = world->Service<Display>();
    const float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
    Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f);
    world->RunFrames(1);
    ASSERT_EQ(input->touchCount(), 2);
    const Touch* a = input->FindTouch(11);
    const Touch* b = input->FindTouch(12);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->phase, TouchPhase::Began);
    // Normalised, y down in SDL; pixels from the bottom-left here.
    EXPECT_NEAR(a->position.x, 0.25f * w, 0.01f);
    EXPECT_NEAR(a->position.y, 0.75f * h, 0.01f);
    EXPECT_NEAR(b->position.x, 0.75f * w, 0.01f);
    EXPECT_NEAR(b->position.y, 0.5f * h, 0.01f);

    Finger(SDL_FINGERMOTION, 11, 0.30f, 0.25f);
    Finger(SDL_FINGERMOTION, 12, 0.75f, 0.40f);
    world->RunFrames(1);
    // Looked up again after the frame instead of relying on pointers taken before it.
    a = input->FindTouch(11);
    b = input->FindTouch(12);
    EXPECT_EQ(a->phase, TouchPhase::Moved);
    EXPECT_NEAR(a->deltaPosition.x, 0.05f * w, 0.01f);
    EXPECT_NEAR(a->deltaPosition.y, 0, 0.01f);
    EXPECT_EQ(b->phase, TouchPhase::Moved);
    EXPECT_NEAR(b->deltaPosition.y, 0.1f * h, 0.01f);  // finger up the screen: y grows

    Finger(SDL_FINGERUP, 11, 0.30f, 0.25f);
    world->RunFrames(1);
    EXPECT_EQ(input->FindTouch(11)->phase, TouchPhase::Ended);
    EXPECT_EQ(input->FindTouch(12)->phase, TouchPhase::Stationary);
    world->RunFrames(1);
    EXPECT_EQ(input->FindTouch(11), nullptr);
    ASSERT_EQ(input->touchCount(), 1);

    int byEleven = 0, byTwelve = 0;
    for (const Touch& t : events) (t.fingerId == 11 ? byEleven : byTwelve)++;
    // Finger 11 went down, moved and was lifted; finger 12 only went down and moved, and is still
    // held at the end.
    EXPECT_EQ(byEleven, 3);
    EXPECT_EQ(byTwelve, 2);
}

TEST_F(SdlEvents, MouseIsFingerMinusOne) {
    const float h = static_cast<float>(world->Service<Display>().height());
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    world->RunFrames(1);
    const Touch* m = input->FindTouch(Input::MouseFingerId);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->phase, TouchPhase::Began);
    EXPECT_NEAR(m->position.x, 100, 0.01f);
    // SDL counts 50 pixels from the top, so the touch lies 50 below the upper edge, at h - 50.
    EXPECT_NEAR(m->position.y, h - 50, 0.01f);
    // One press is visible both as a touch and as mouse button 0.
    EXPECT_TRUE(input->GetMouseButton(0));

    Mouse(SDL_MOUSEMOTION, 140, 50);
    world->RunFrames(1);
    EXPECT_EQ(input->FindTouch(-1)->phase, TouchPhase::Moved);
    EXPECT_NEAR(input->FindTouch(-1)->deltaPosition.x, 40, 0.01f);
    Mouse(SDL_MOUSEBUTTONUP, 140, 50);
    world->RunFrames(1);
    EXPECT_EQ(input->FindTouch(-1)->phase, TouchPhase::Ended);
    EXPECT_FALSE(input->GetMouseButton(0));
    // Moving without the button is no touch.
    Mouse(SDL_MOUSEMOTION, 300, 300);
    // The touch that ended in the previous frame is dropped here too, so the count falls to zero.
    world->RunFrames(2);
    EXPECT_EQ(input->touchCount(), 0);
    // The pointer position follows the mouse even when no button makes it a touch.
    EXPECT_NEAR(input->mousePosition().x, 300, 0.01f);
}

TEST_F(SdlEvents, QuitEventStopsTheWorld) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The quit event only waits in the queue until a frame pumps it.
    world->RunFrames(1);
    EXPECT_TRUE(world->IsQuitting());
}

// A key the window reports reads by the engine's own key name.
TEST_F(SdlEvents, KeysReadByTheirEngineNames) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the key is recognised by its place on the keyboard, not
    // by the character it types. The state field stays zero, which is SDL_RELEASED, so the press
    // has to be read from the event type.
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.windowID = SDL_GetWindowID(world->Service<Display>().sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    world->RunFrames(1);
    EXPECT_TRUE(input->GetKeyDown(Key::Space));
    EXPECT_FALSE(input->GetKey(Key::W));
}

}  // namespace
