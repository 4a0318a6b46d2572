// A thumb on the stick when the player dies: the death view hides the joystick field under
// the finger, and the body must not walk on by itself after the respawn.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTester.h"
#include "game/player/PlayerController.h"
#include "tests/e2e/GameFixture.h"

namespace {

using engine::Vector3;

TEST(DragThroughDeath, TheBodyStandsStillAfterTheRespawn) {
    e2e::GameOptions o;
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    game::Player& player = *g.player;
    auto* controller = game::PlayerController::instance();
    ASSERT_NE(controller, nullptr);
    g.world.RunFrames(60);
    ASSERT_TRUE(player.isGrounded);

    // A thumb pushes the stick fully forward and stays down.
    auto& input = g.world.Service<engine::Input>();
    const engine::Vector2 stick{0.2f * o.width, 0.3f * o.height};
    input.InjectTouch(0, engine::TouchPhase::Began, stick);
    g.world.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        input.InjectTouch(0, engine::TouchPhase::Moved, stick + engine::Vector2{0.0f, 20.0f * i});
        g.world.RunFrames(1);
    }
    g.world.RunFrames(10);
    ASSERT_NE(player.willSpeed, 0.0f) << "the stick did not take the thumb";

    // Killed while the thumb stays on the screen, respawned with it still there.
    player.Kill();
    g.world.RunFrames(10);
    ASSERT_TRUE(player.isDeath);
    EXPECT_FALSE(engine::ui::FindByPath(g.world, "Canvas/JoystickField")->activeInHierarchy());
    controller->RespawnPlayer();
    g.world.RunFrames(60);  // down from the respawn point
    ASSERT_FALSE(player.isDeath);
    const Vector3 at = player.transform().position();
    input.InjectTouch(0, engine::TouchPhase::Moved, stick + engine::Vector2{0.0f, 210.0f});
    g.world.RunFrames(50);
    EXPECT_EQ(player.willSpeed, 0.0f);
    const Vector3 now = player.transform().position();
    EXPECT_LT(Vector3::Distance(Vector3{at.x, 0, at.z}, Vector3{now.x, 0, now.z}), 0.05f)
        << "walked off by itself";

    // The thumb lifts and a new touch drives the stick again.
    input.InjectTouch(0, engine::TouchPhase::Ended, stick + engine::Vector2{0.0f, 210.0f});
    g.world.RunFrames(1);
    input.InjectTouch(1, engine::TouchPhase::Began, stick);
    g.world.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        input.InjectTouch(1, engine::TouchPhase::Moved, stick + engine::Vector2{0.0f, 20.0f * i});
        g.world.RunFrames(1);
    }
    EXPECT_NE(player.willSpeed, 0.0f);
    input.InjectTouch(1, engine::TouchPhase::Ended, stick + engine::Vector2{0.0f, 200.0f});
    g.world.RunFrames(2);
    EXPECT_EQ(player.willSpeed, 0.0f);
}

}  // namespace
