// The on-screen controls of a map scene through the game's own touch path (a script's
// gestures injected as screen touches, the event system, the joystick and camera fields):
// a drag up on the left part walks the player forward the way it faces, a drag sideways on
// the right part turns it, and after the turn the same stick drag walks the new way.
#include <cmath>
#include <sstream>
#include <string>

#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTester.h"
#include "game/player/JoystickController.h"
#include "tests/e2e/GameFixture.h"

namespace {

using engine::Vector3;

// Plays `script` as the game binary does: the runner before each frame, fixed frames.
void Play(engine::World& world, const std::string& script) {
    engine::ScriptParseResult parsed = engine::ParseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out;
    engine::ScriptRunner runner(world, parsed.commands, game::MakeScriptHooks(world), out);
    int frames = 0;
    while (runner.BeforeFrame() && frames < 5000) {
        world.Frame(world.time().fixedDeltaTime);
        ++frames;
    }
    EXPECT_EQ(runner.exitCode(), 0) << out.str();
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class TouchControls : public ::testing::TestWithParam<Screen> {};

TEST_P(TouchControls, StickDragWalksForwardAndLookDragTurns) {
    e2e::GameOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    game::Player& player = *g.player;
    ASSERT_TRUE(engine::ui::FindByPath(g.world, "Canvas/JoystickField")->activeInHierarchy());
    ASSERT_TRUE(engine::ui::FindByPath(g.world, "Canvas/Camera Field")->activeInHierarchy());
    g.world.RunFrames(60);  // down from the respawn point onto the ground
    ASSERT_TRUE(player.isGrounded);

    // Walk: a drag up on the stick, held a second at full deflection, then let go.
    const Vector3 start = player.transform().position();
    const Vector3 facing = Flat(player.transform().forward()).normalized();
    Play(g.world, "drag 0.2 0.3 0.2 0.55 60\n");
    const Vector3 walked = Flat(player.transform().position() - start);
    EXPECT_GT(Vector3::Dot(walked, facing), 1.0f) << "did not walk forward";
    EXPECT_LT(std::fabs(Vector3::Dot(walked, Vector3::Cross(Vector3::up(), facing))), 0.2f)
        << "walked sideways";
    EXPECT_EQ(player.willSpeed, 0.0f) << "the end of the drag lets go";
    g.world.RunFrames(5);
    const Vector3 stopped = player.transform().position();
    g.world.RunFrames(20);
    EXPECT_LT(Vector3::Distance(stopped, player.transform().position()), 0.01f) << "still walking";

    // Turn: a drag to the right on the look field turns right (yaw grows), without walking.
    const float yaw0 = player.transform().eulerAngles().y;
    Play(g.world, "drag 0.6 0.5 0.9 0.5 30\n");
    const float turned = engine::Mathf::DeltaAngle(yaw0, player.transform().eulerAngles().y);
    EXPECT_GT(turned, 20.0f) << "did not turn right";
    EXPECT_LT(Vector3::Distance(stopped, player.transform().position()), 0.05f) << "turning moved the body";

    // The same stick drag now walks the new way.
    const Vector3 from = player.transform().position();
    const Vector3 newFacing = Flat(player.transform().forward()).normalized();
    EXPECT_LT(Vector3::Dot(newFacing, facing), std::cos(15.0f * engine::Mathf::Deg2Rad));
    Play(g.world, "drag 0.2 0.3 0.2 0.55 60\n");
    const Vector3 walkedAgain = Flat(player.transform().position() - from);
    EXPECT_GT(Vector3::Dot(walkedAgain, newFacing), 1.0f);
    EXPECT_GT(walkedAgain.normalized().x * newFacing.x + walkedAgain.normalized().z * newFacing.z, 0.95f);

    // Both at once, one finger each: the stick walks while the look drag turns.
    const Vector3 before = player.transform().position();
    const float yaw1 = player.transform().eulerAngles().y;
    Play(g.world, "drag 0.2 0.3 0.2 0.55 60 0 &\ndrag 0.6 0.5 0.8 0.5 60 1\n");
    EXPECT_GT(Vector3::Distance(Flat(before), Flat(player.transform().position())), 1.0f);
    EXPECT_GT(engine::Mathf::DeltaAngle(yaw1, player.transform().eulerAngles().y), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchControls, ::testing::Values(Screen{1280, 720}, Screen{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

namespace {

// The keyboard plays the same stick and buttons: W walks the way the body faces with the
// speed of a full drag, and touch keeps working beside it.
TEST(KeyboardControls, WWalksAsAFullStickDragAndTouchStillWorks) {
    e2e::GameOptions o;
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    game::Player& player = *g.player;
    g.world.RunFrames(60);
    ASSERT_TRUE(player.isGrounded);
    auto& input = g.world.Service<engine::Input>();
    input.InjectKey(engine::Key::W, true);
    g.world.RunFrames(10);
    EXPECT_FLOAT_EQ(player.willSpeed, 1.0f);
    EXPECT_NEAR(player.moveZ, 1.0f, 1e-4f);
    EXPECT_NEAR(player.moveX, 0.0f, 1e-4f);
    input.InjectKey(engine::Key::D, true);
    g.world.RunFrames(2);
    EXPECT_NEAR(player.moveX, std::sqrt(0.5f), 1e-3f);
    input.InjectKey(engine::Key::W, false);
    input.InjectKey(engine::Key::D, false);
    g.world.RunFrames(2);
    EXPECT_EQ(player.willSpeed, 0.0f);
    Play(g.world, "drag 0.2 0.3 0.2 0.55 30\n");
    EXPECT_EQ(player.willSpeed, 0.0f);
}

}  // namespace
