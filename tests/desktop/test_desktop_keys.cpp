// The desktop's keyboard and mouse on a real window under Xvfb, through SDL's own event
// queue: W held walks forward while mouse motion turns the view at the same time, Space
// jumps, and the look field lets the captured mouse go when the death view hides it.
#include <SDL.h>

#include "engine/render/VirtualDisplay.h"
#include "engine/ui/DesktopControls.h"
#include "tests/desktop/DesktopGame.h"
#include "tests/support/VirtualDisplaySuite.h"

namespace {

using namespace desktop_test;
using engine::Vector3;

void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void PushMouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

class DesktopKeys : public nbtest::VirtualDisplaySuite<1280, 720> {};

TEST_F(DesktopKeys, WalkAndTurnAtOnceJumpAndLetTheMouseGoWhenDead) {
    DesktopGame g(Window("Yard", 1280, 720));
    if (!g.windowOpen) GTEST_SKIP() << "no GL window under Xvfb: " << g.Errors();
    ASSERT_NE(g.player, nullptr) << g.Errors();
    game::Player& player = *g.player;
    g.world.RunFrames(60);
    ASSERT_TRUE(player.isGrounded);
    auto& input = g.world.Service<engine::Input>();
    EXPECT_TRUE(input.mouseCaptured()) << "the mouse is not taken while playing";

    const Vector3 start = player.transform().position();
    const Vector3 facing =
        Vector3{player.transform().forward().x, 0, player.transform().forward().z}.normalized();
    const float yaw0 = player.transform().eulerAngles().y;
    PushKey(SDL_SCANCODE_W, true);
    for (int f = 0; f < 50; ++f) {
        PushMouseMotion(4, 0);
        g.world.RunFrames(1);
    }
    EXPECT_NE(player.willSpeed, 0.0f);
    PushKey(SDL_SCANCODE_W, false);
    g.world.RunFrames(3);
    EXPECT_EQ(player.willSpeed, 0.0f) << "letting go of W lets go of the stick";
    const Vector3 walked = player.transform().position() - start;
    EXPECT_GT(Vector3::Dot(Vector3{walked.x, 0, walked.z}, facing), 1.5f) << "W did not walk forward";
    EXPECT_GT(engine::Mathf::DeltaAngle(yaw0, player.transform().eulerAngles().y), 20.0f)
        << "mouse motion did not turn the view right";

    // Space jumps: the body leaves the ground.
    g.world.RunFrames(20);
    const float ground = player.transform().position().y;
    PushKey(SDL_SCANCODE_SPACE, true);
    float highest = ground;
    for (int f = 0; f < 30; ++f) {
        g.world.RunFrames(1);
        highest = std::max(highest, player.transform().position().y);
    }
    PushKey(SDL_SCANCODE_SPACE, false);
    g.world.RunFrames(40);
    EXPECT_GT(highest, ground + 0.3f) << "Space did not jump";

    // The death view has no look field: the mouse is free for the respawn screen.
    player.Kill();
    g.world.RunFrames(5);
    EXPECT_FALSE(input.mouseCaptured());
    EXPECT_EQ(g.Errors(), "");
}

}  // namespace
