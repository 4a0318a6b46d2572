/*
 * Checks the cycle from death to respawn as the player controller runs it. A death arrives either
 * through Die, which spends one frame until the physics step raises the event, or by calling
 * onDeath directly, which spends none; the frame counts below depend on which is used. The
 * controller then swaps the living view for the rag doll, counts down, shows the respawn screen
 * with an advert, and RespawnPlayer reverses all that. A frame is 0.02 s of game time, so waits
 * convert exactly into frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/player/DeathScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTester.h"
#include "game/frontend/AdInterstitialController.h"
#include "game/player/PlayerCamera.h"

namespace {

using death_test::DeathScene;
using engine::Vector3;

// The scene's interstitial advert controller (with no advertising service: nothing loads);
// what the player controller asks of it shows in the log.
struct AdProbe {
    // Held by reference, so a probe must not outlive its scene.
    engine::World& world;
    // Counts log lines and not occurrences, over the whole history, so results add up from the
    // start of the world.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : world.log().History()) n += line.find(text) != std::string::npos;
        return n;
    }
    int loads() const { return Count("InterstitialAd loading..."); }
    int shows() const { return Count("ShowAd "); }
};

// A scene built with its default arguments has already run its first frame, so an advert attached
// here misses the preload at start. A test of the preload has to build the scene unstarted.
AdProbe AttachAd(DeathScene& scene) {
    scene.controller->interstitialAdManager =
        scene.world.CreateGameObject("Ads")->AddComponent<game::AdInterstitialController>();
    return AdProbe{scene.world};
}

TEST(PlayerController, StartCollectsRespawnPointsAndPlacesThePlayerOnOne) {
    DeathScene scene;
    ASSERT_EQ(scene.controller->respawnPoints.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)  // in child order
        EXPECT_LT(Vector3::Distance(scene.controller->respawnPoints[i]->position(), death_test::Points()[i]),
                  1e-4f);
    // The body was created at (0, 10, 0), which is not a respawn point, so this shows that
    // starting moved it.
    EXPECT_TRUE(scene.AtRespawnPoint());
    EXPECT_NEAR(scene.player->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(game::PlayerController::instance(), scene.controller);
    EXPECT_FALSE(scene.RespawnScreen()->activeSelf());
    EXPECT_FALSE(scene.Doll()->activeSelf());
    EXPECT_EQ(scene.controller->timer.get(), scene.timer);
}

TEST(PlayerController, RandomRespawnPointsCoverEveryPoint) {
    DeathScene scene;
    int hits[2] = {0, 0};
    for (int i = 0; i < 200; ++i) {
        scene.controller->TeleportPlayerRandom();
        for (int p = 0; p < 2; ++p)
            if (Vector3::Distance(scene.player->transform().position(), death_test::Points()[p]) < 1e-4f)
                ++hits[p];
    }
    // The sum shows that each of the 200 teleports landed on one of the points.
    EXPECT_EQ(hits[0] + hits[1], 200);
    // An even pick gives about 100 hits per point with a standard deviation near 7, so a fair
    // choice practically never falls to 60.
    EXPECT_GT(hits[0], 60);
    EXPECT_GT(hits[1], 60);
    // No frame has run since the teleports, so the values they queued are still there to read.
    ASSERT_FALSE(scene.noise->noiseAlpha.empty());
    EXPECT_EQ(scene.noise->noiseAlpha.back(), 0.0f);  // the overlay is cleared
}

TEST(PlayerController, DeathIsHandledOnceEvenIfRaisedAgain) {
    DeathScene scene;
    scene.Die();
    EXPECT_TRUE(scene.controller->playerDeath);
    EXPECT_TRUE(scene.Doll()->activeSelf());          // death view on
    EXPECT_FALSE(scene.world.Find("JoystickField"));  // living view off
    EXPECT_FALSE(scene.timer->isWork);
    const float left = scene.controller->_respawnTime;
    // Die has already run one frame, so the countdown stands at 4.98.
    EXPECT_NEAR(left, 5.0f - 0.02f, 1e-4f);
    const Vector3 velocity = scene.controller->dollRig->velocity();

    scene.player->onDeath();  // raised again while dead
    scene.player->onDeath();
    EXPECT_EQ(scene.controller->_respawnTime, left);  // not restarted
    scene.world.RunFrames(1);
    // No second throw: only gravity changed the doll's velocity.
    const Vector3 after = scene.controller->dollRig->velocity();
    EXPECT_NEAR(after.x, velocity.x, 1e-4f);
    EXPECT_NEAR(after.z, velocity.z, 1e-4f);
    EXPECT_NEAR(after.y, velocity.y - 9.81f * 0.02f, 1e-3f);
}

TEST(PlayerController, RagDollStartsAtThePlayersPoseWithAForceInRange) {
    const float forces[] = {0.0f, 10.0f, 100.0f, 1000.0f};
    for (float force : forces) {
        DeathScene scene;
        scene.controller->explosionForce = force;
        const float mass = scene.controller->dollRig->mass;
        const float dt = scene.world.time().fixedDeltaTime;
        const float g = scene.world.Service<engine::PhysicsWorld>().gravity.y;
        for (int death = 0; death < 5; ++death) {
            // The deaths alternate between the points and turn by 37 degrees each time, so a pose
            // left over from the previous death would be noticed.
            scene.player->Teleport(death_test::Points()[death % 2], 37.0f * death);
            const Vector3 pose = scene.player->transform().position();
            scene.player->onDeath();
            EXPECT_LT(Vector3::Distance(scene.Doll()->transform().position(), pose), 1e-4f);
            // A quaternion and its negative describe the same rotation, so the sign of the dot
            // product is ignored.
            EXPECT_GT(std::fabs(engine::Quaternion::Dot(scene.Doll()->transform().rotation(),
                                                        scene.player->transform().rotation())),
                      0.9999f);
            scene.world.RunFrames(1);
            const Vector3 v = scene.controller->dollRig->velocity();
            const float most = force * dt / mass + 1e-4f;  // a force over one step, not an impulse
            EXPECT_LE(std::fabs(v.x), most) << force;
            EXPECT_LE(std::fabs(v.z), most) << force;
            // With one step of gravity taken out, the remaining vertical speed must lie between 0
            // and the limit: the throw may go sideways either way but never downwards.
            EXPECT_GE(v.y - g * dt, -1e-4f) << force;
            EXPECT_LE(v.y - g * dt, most) << force;
            if (force == 0.0f) {
                EXPECT_NEAR(std::fabs(v.x) + std::fabs(v.z), 0.0f, 1e-5f);
            }
            // Ends this death, since the controller ignores onDeath while it is still handling
            // one.
            scene.controller->RespawnPlayer();
        }
    }
}

TEST(PlayerController, DeathViewTakesThePlayersCullingMasksAndFlashlightState) {
    struct Case {
        const char* name;
        bool lightOn;
    } cases[] = {{"flashlight on", true}, {"flashlight off", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left unstarted, because the doll takes over the culling masks during the first frame and
        // the camera and flashlight must be wired up by then.
        DeathScene scene(true, 5.0f, false);
        engine::GameObject* field = scene.world.CreateGameObject("Camera Field");
        auto* look = field->AddComponent<game::PlayerCamera>();
        auto* view = scene.world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        // The camera and the flashlight get different masks, so mixing up the two would show.
        view->cullingMask = 0x15;
        look->playerCamera = view;
        // The flashlight sits in the living view, which the death hides before the doll's
        // light copies it.
        engine::GameObject* living = scene.world.Find("JoystickField");
        auto* flashlight =
            scene.world.CreateGameObject("FL", &living->transform())->AddComponent<engine::Light>();
        flashlight->cullingMask = 0x2a;
        flashlight->SetEnabled(c.lightOn);
        scene.controller->playerLight = flashlight;
        scene.world.RunFrames(1);
        EXPECT_EQ(scene.controller->dollCamera->cullingMask, 0x15);
        EXPECT_EQ(scene.controller->dollLight->cullingMask, 0x2a);

        scene.Die();
        EXPECT_FALSE(living->activeSelf());
        // Hiding a parent does not change a component's own enabled flag, so the doll's light can
        // still copy it after the living view has gone.
        EXPECT_EQ(scene.controller->dollLight->enabled(), c.lightOn);
        EXPECT_EQ(scene.controller->dollLight->gameObject().activeInHierarchy(), true);
    }
}

TEST(PlayerController, RespawnScreenAppearsWhenTheCountdownReachesFiveSeconds) {
    DeathScene scene;
    AdProbe ad = AttachAd(scene);
    scene.player->onDeath();  // between frames: every following frame counts in full
    scene.world.RunFrames(249);
    EXPECT_FALSE(scene.RespawnScreen()->activeSelf());
    EXPECT_EQ(ad.shows(), 0);
    scene.world.RunFrames(1);  // 250 frames of 0.02 s: 5 seconds
    EXPECT_TRUE(scene.RespawnScreen()->activeSelf());
    EXPECT_EQ(ad.shows(), 1);
    // The countdown is held at exactly 0 and does not run below it.
    EXPECT_EQ(scene.controller->_respawnTime, 0.0f);
    // Two more seconds on the open screen must not request a second advert.
    scene.world.RunFrames(100);
    EXPECT_EQ(ad.shows(), 1);
}

TEST(PlayerController, RespawnScreenShowsWithoutAnAdvert) {
    // No advert controller is attached, so the screen must not depend on one.
    DeathScene scene;
    scene.Die();
    scene.world.RunSeconds(5.0f);
    EXPECT_TRUE(scene.RespawnScreen()->activeSelf());
}

TEST(PlayerController, CountdownTextFollowsTheSecondsLeft) {
    EXPECT_EQ(game::RespawnCountdownText::Format(5.0f), "Respawn in 5");
    // Seconds are rounded up, so 5 stays on display until the time left drops to 4, and negative
    // times read as 0.
    EXPECT_EQ(game::RespawnCountdownText::Format(4.01f), "Respawn in 5");
    EXPECT_EQ(game::RespawnCountdownText::Format(0.0f), "Respawn in 0");
    EXPECT_EQ(game::RespawnCountdownText::Format(-1.0f), "Respawn in 0");
    DeathScene scene;
    scene.Die();
    scene.world.RunSeconds(1.5f);
    // One frame in Die and 1.5 s of waiting leave 5 - 0.02 - 1.5 = 3.48 s, which is shown as 4.
    EXPECT_EQ(engine::ui::GetText(scene.world, "Canvas/Respawn countdown").value_or(""), "Respawn in 4");
}

TEST(PlayerController, RespawnRevivesProtectedAtAPointAndRestartsTheTimer) {
    DeathScene scene;
    // Lets the timer reach 2.4 s first, so that its restart from 0 can be seen.
    scene.world.RunFrames(120);
    scene.Die();
    scene.world.RunSeconds(5.0f);
    ASSERT_TRUE(scene.RespawnScreen()->activeSelf());
    // Moves and turns the player away, so the position and heading checks cannot pass on leftover
    // values.
    scene.player->Teleport({0, 10, 0}, 90.0f);  // wherever the body lay

    // Goes through the button on the screen, which covers its wiring to RespawnPlayer as well.
    ASSERT_TRUE(engine::ui::Click(scene.world, "Respawn Canvas/Respawn"));
    EXPECT_FALSE(scene.controller->playerDeath);
    EXPECT_FALSE(scene.player->isDeath);
    EXPECT_EQ(scene.player->healthBar.value, 100);
    EXPECT_EQ(scene.player->hurtTime, 180);
    EXPECT_FALSE(scene.RespawnScreen()->activeSelf());
    EXPECT_FALSE(scene.Doll()->activeSelf());
    EXPECT_TRUE(scene.world.Find("JoystickField"));
    EXPECT_TRUE(scene.AtRespawnPoint());
    EXPECT_NEAR(scene.player->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(scene.timer->timeSec, 0);
    EXPECT_EQ(scene.timer->timeMilsec, 0.0f);
    EXPECT_TRUE(scene.timer->isWork);
    EXPECT_EQ(scene.noise->noiseAlpha.back(), 0.0f);

    // 180 physics steps without damage, then hurts land again.
    scene.world.RunFrames(1);
    EXPECT_EQ(engine::ui::GetText(scene.world, "Canvas/Timer").value_or(""), "00.02");
    // This makes 179 steps since the respawn. One step of protection is left, so the first hurt is
    // ignored; after the 180th the second takes health from 100 to 70.
    scene.world.RunFrames(178);
    scene.player->Hurt(30, 0);
    EXPECT_EQ(scene.player->healthBar.value, 100);
    scene.world.RunFrames(1);
    scene.player->Hurt(30, 0);
    EXPECT_EQ(scene.player->healthBar.value, 70);
}

TEST(PlayerController, RespawnWhileAliveDoesNothing) {
    DeathScene scene;
    scene.world.RunFrames(100);
    scene.player->Hurt(30, 0);
    scene.player->Teleport({1, 2, 3}, 45.0f);
    // No frame runs between this reading and the comparison, so any difference would come from
    // RespawnPlayer.
    const std::string shown = scene.timer->Format();
    scene.controller->RespawnPlayer();
    EXPECT_EQ(scene.player->healthBar.value, 70);
    // A respawn would have set 180 here, so 0 shows that a living player cannot gain protection
    // this way.
    EXPECT_EQ(scene.player->hurtTime, 0);
    EXPECT_LT(Vector3::Distance(scene.player->transform().position(), {1, 2, 3}), 1e-4f);
    EXPECT_EQ(scene.timer->Format(), shown);
    EXPECT_FALSE(scene.controller->playerDeath);
}

TEST(PlayerController, WithoutRespawnPointsThePlayerKeepsItsPlace) {
    DeathScene scene(false);
    EXPECT_TRUE(scene.world.log().Contains("no respawn points"));
    EXPECT_TRUE(scene.controller->respawnPoints.empty());
    EXPECT_LT(Vector3::Distance(scene.player->transform().position(), {0, 10, 0}), 1e-4f);
    scene.Die();
    scene.world.RunSeconds(5.0f);
    // A place other than the starting one, so the last check tells staying put from being sent
    // back to the start.
    scene.player->Teleport({2, 1, 2}, 0.0f);
    scene.controller->RespawnPlayer();
    EXPECT_FALSE(scene.player->isDeath);
    EXPECT_LT(Vector3::Distance(scene.player->transform().position(), {2, 1, 2}), 1e-4f);
    EXPECT_TRUE(
        scene.world.log().Contains("PlayerController: no respawn points, the player keeps its place"));
}

TEST(PlayerController, ARespawnTimeOfZeroOrLessShowsTheScreenAtOnce) {
    // NaN fails every ordered comparison, so it is listed to make sure that it ends the wait at
    // once and does not leave the countdown stuck.
    const float times[] = {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float time : times) {
        DeathScene scene(true, time);
        AdProbe ad = AttachAd(scene);
        // The screen has to open inside this call, as no frame runs before the check.
        scene.player->onDeath();
        EXPECT_TRUE(scene.RespawnScreen()->activeSelf()) << time;
        EXPECT_EQ(ad.shows(), 1) << time;
        scene.world.RunFrames(10);
        EXPECT_EQ(ad.shows(), 1) << time;
        scene.controller->RespawnPlayer();
        EXPECT_FALSE(scene.RespawnScreen()->activeSelf()) << time;
    }
}

TEST(PlayerController, AdvertIsPreloadedWhenTheMapStarts) {
    // Unstarted, so that the advert controller is already attached when the player controller
    // starts and asks for the load.
    DeathScene scene(true, 5.0f, false);
    AdProbe ad = AttachAd(scene);
    scene.world.RunFrames(10);
    EXPECT_EQ(ad.loads(), 1);
    EXPECT_EQ(ad.shows(), 0);
}

TEST(PlayerController, HandsTheNextbotSpeedsToAPlayerWithoutItsOwn) {
    struct Case {
        float playerDefault;
        float expectDefault, expectSpeed;
    };
    // A default multiplier of 0 means the player has none, so it takes both values, 0.8 and 1.2. A
    // player with its own default of 1 keeps both of its values, including the current speed.
    const Case cases[] = {{0.0f, 0.8f, 1.2f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        DeathScene scene;
        scene.player->defaultSpeedMultiplier = c.playerDefault;
        scene.player->speedMultiplier = 1.0f;
        scene.controller->defaultSpeed = 0.8f;
        scene.controller->speedMultiplier = 1.2f;
        // Called directly, so nothing else in a frame can alter the multipliers before they are
        // compared.
        scene.controller->Update();
        EXPECT_FLOAT_EQ(scene.player->defaultSpeedMultiplier, c.expectDefault);
        EXPECT_FLOAT_EQ(scene.player->speedMultiplier, c.expectSpeed);
    }
}

}  // namespace
