// The player of the map scenes: what SetUpPlayer builds, its scene values, and the layout of
// its controls on a phone-shaped and a desktop-shaped screen.
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/ui/UiTester.h"
#include "game/common/MapSceneContext.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/TestFloor.h"

namespace player_test {
namespace {

// Does the map scene's share of the work: it fills ctx by hand and calls SetUpPlayer. The world
// comes from the base class, so it exists before ctx takes hold of it. Floor, marks and canvas go
// in before the call, since SetUpPlayer finds them through ctx and the world.
struct SetupScene : nbtest::QuietWorld {
    game::MapSceneContext ctx{world, "Test map", nullptr, {}, nullptr};

    explicit SetupScene(bool withCanvas = true, engine::Vector2 screen = {1280, 720}) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        world.Service<engine::Display>().SetVirtualSize(static_cast<int>(screen.x),
                                                        static_cast<int>(screen.y));
        nbtest::AddFloor(world, 60);
        // Two marks with different x and z, so a body put on the second, or left at the origin,
        // would fail the position check; the first one pushed, (4, 0, -3), is the one expected.
        for (engine::Vector3 p : {engine::Vector3{4, 0, -3}, engine::Vector3{-8, 0, 9}}) {
            engine::GameObject* mark = world.CreateGameObject("Respawn");
            mark->transform().SetPosition(p);
            ctx.markers["RespawnPoints"].push_back(mark);
        }
        if (withCanvas) {
            // As the map scene makes it: scaled to a 1280x720 reference, matching the height.
            engine::Canvas* canvas = engine::ui::CreateCanvas(world, "Canvas", 0, {1280, 720});
            auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
            // With the height matched, the scale is the screen height over 720: 2340x1080 gives
            // 1.5 and a canvas 1560 units wide, while 720x1280 gives about 1.78 and leaves only
            // 405 units, the tightest fit for the controls.
            scaler->matchWidthOrHeight = 1.0f;
            ctx.canvas = &canvas->gameObject();
        }
        game::SetUpPlayer(ctx);
        // Gives the new components frames to start and the body time to settle, as a test may read
        // isGrounded straight after construction.
        world.RunFrames(5);
    }
};

TEST(PlayerSetup, BuildsTheBodyOnTheFirstRespawnPointWithCameraListenerAndFlashlight) {
    SetupScene s;
    game::Player* player = game::Player::instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().name(), "Player");
    EXPECT_EQ(player->gameObject().tag(), "Player");
    EXPECT_NEAR(player->transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(player->transform().position().z, -3.0f, 1e-3f);
    EXPECT_TRUE(player->isGrounded);

    // Compared with the tuning constants rather than with literals, so a retuned value needs no
    // change here; viscosity is the exception and must start at zero.
    EXPECT_FLOAT_EQ(player->playerGravityMultiplier, game::PlayerTuning::playerGravityMultiplier);
    EXPECT_FLOAT_EQ(player->jumpForce, game::PlayerTuning::jumpForce);
    EXPECT_FLOAT_EQ(player->viscosityMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(player->fallDelta, game::PlayerTuning::fallDelta);

    engine::Camera* cam = engine::Camera::main(s.world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().tag(), "MainCamera");
    EXPECT_NE(cam->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_TRUE(cam->transform().IsChildOf(player->camPos->transform()));
    engine::Light* fl = player->FL.get();
    ASSERT_NE(fl, nullptr);
    EXPECT_EQ(fl->gameObject().name(), "FL");
    EXPECT_EQ(fl->type, engine::Light::Spot);
    EXPECT_FALSE(fl->enabled());

    EXPECT_NE(game::JoystickController::instance(), nullptr);
    // The controller holds the player through its interface, so the cast is needed to compare
    // pointers of the same type to the same base part.
    EXPECT_EQ(game::JoystickController::instance()->controllableObjectInterface.get(),
              static_cast<game::IJoystickContrillable*>(player));
    ASSERT_NE(game::PlayerCamera::instance(), nullptr);
    EXPECT_EQ(game::PlayerCamera::instance()->playerCamera.get(), cam);
    EXPECT_EQ(game::PlayerSounds::instance(), player->playerSounds.get());
    EXPECT_EQ(player->healthBar.valueText->text, "100");
    EXPECT_FALSE(s.world.log().Contains("Error"));
}

// A missing canvas must cost the controls but not the body: no joystick controller exists and the
// log mentions the canvas, yet after a jump asked for in code the body is on the ground sixty
// frames later.
TEST(PlayerSetup, WithoutACanvasTheBodyStandsAloneAndSaysSo) {
    SetupScene s(false);
    ASSERT_NE(game::Player::instance(), nullptr);
    EXPECT_EQ(game::JoystickController::instance(), nullptr);
    EXPECT_TRUE(s.world.log().Contains("no canvas"));
    game::Player::instance()->UpButton(true);
    s.world.RunFrames(60);
    EXPECT_TRUE(game::Player::instance()->isGrounded);
}

TEST(PlayerSetup, TheButtonsDriveTheBodyThroughTouches) {
    SetupScene s;
    game::Player* player = game::Player::instance();
    ASSERT_TRUE(engine::ui::Tap(s.world, "Canvas/JumpButton"));
    EXPECT_TRUE(player->isJumping);
    ASSERT_TRUE(engine::ui::Tap(s.world, "Canvas/RunButton"));
    EXPECT_TRUE(player->isRuning);
    ASSERT_TRUE(engine::ui::Tap(s.world, "Canvas/CrouchButton"));
    EXPECT_TRUE(player->isCrouch);

    std::vector<bool> fl;
    // Records the events in order, so a missing, doubled or swapped one shows up in the final
    // comparison with on, then off.
    auto sub1 = player->onFLToggle.Subscribe([&fl](bool on) { fl.push_back(on); });
    ASSERT_TRUE(engine::ui::Tap(s.world, "Canvas/FlashlightButton"));
    EXPECT_TRUE(player->FL->enabled());
    ASSERT_TRUE(engine::ui::Tap(s.world, "Canvas/FlashlightButton"));
    EXPECT_FALSE(player->FL->enabled());
    EXPECT_EQ(fl, (std::vector<bool>{true, false}));
}

TEST(PlayerSetup, ControlsFitPhoneAndDesktopScreensWithoutOverlapping) {
    // The order matters: the checks below go by index, taking the first three as the buttons kept
    // out of the joystick field and the first four as those kept off its ring.
    const char* controls[] = {"Canvas/JumpButton",       "Canvas/CrouchButton", "Canvas/RunButton",
                              "Canvas/FlashlightButton", "Canvas/HealthPanel",  "Canvas/Stamina"};
    for (engine::Vector2 screen :
         {engine::Vector2{2340, 1080}, engine::Vector2{1280, 720}, engine::Vector2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        // A new scene for each size, as the screen is set before the canvas and controls are made.
        SetupScene s(true, screen);
        std::vector<engine::UiRect> rects;
        for (const char* path : controls) {
            engine::GameObject* go = s.world.Find(path);
            ASSERT_NE(go, nullptr) << path;
            engine::UiRect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.xMin(), 0.0f) << path;
            EXPECT_GE(r.yMin(), 0.0f) << path;
            EXPECT_LE(r.xMax(), screen.x) << path;
            EXPECT_LE(r.yMax(), screen.y) << path;
            // The bound grows with the screen height: 54 pixels at 1080, 36 at 720 and 64 at 1280.
            EXPECT_GE(r.width, 0.05f * screen.y) << path;  // big enough for a thumb
            rects.push_back(r);
        }
        // Compares each pair once, 15 pairs for the six controls.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(rects[i].Intersect(rects[j]).empty()) << controls[i] << " / " << controls[j];

        // The joystick field on the left, the look area on the right, the buttons outside
        // the joystick field.
        engine::UiRect field =
            s.world.Find("Canvas/JoystickField")->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::UiRect lookArea =
            s.world.Find("Canvas/Camera Field")->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(field.xMin(), 0.0f);
        EXPECT_FLOAT_EQ(lookArea.xMax(), screen.x);
        EXPECT_TRUE(field.Intersect(lookArea).empty());
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(rects[i].Intersect(field).empty()) << controls[i];
        // The joystick's resting ring lies inside its field.
        engine::UiRect ring = s.world.Find("Canvas/JoystickField/Joystick")
                                  ->GetComponent<engine::RectTransform>()
                                  ->ScreenRect();
        EXPECT_GE(ring.xMin(), field.xMin());
        EXPECT_GE(ring.yMin(), field.yMin());
        EXPECT_LE(ring.xMax(), field.xMax());
        // The flashlight button joins in here: it is not held to the whole field, but it must not
        // cover the ring.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(rects[i].Intersect(ring).empty()) << controls[i];
    }
}

}  // namespace
}  // namespace player_test
