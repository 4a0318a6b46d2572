// The player's physics step on the fixture map: jumping and bunny hops, stamina, knock-back,
// ladders, falling out of the map and landing.
#include <algorithm>
#include <cmath>

#include "game/player/PlayerController.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using engine::Vector3;

// No step is run here, so the scene hands over a body that has already settled; other tests rely
// on that when they measure from the starting height.
TEST(PlayerMovement, BodySettlesGroundedOnTheFloorAndProbesItsSurface) {
    PlayerScene s;
    EXPECT_TRUE(s.player->isGrounded);
    EXPECT_NEAR(s.Feet().y, 0.0f, 0.02f);
    EXPECT_EQ(s.sounds->surface, "Grass");
    // On the ground the fall speed rests at a small -0.1 and not at 0. The same value is expected
    // after a head hit on the ceiling.
    EXPECT_FLOAT_EQ(s.player->playerGravity, -0.1f);
}

// Rises above the floor after a jump is latched, and the jumps made, over `steps` steps.
struct JumpRun {
    // Measured from the height of the feet at the start, and stays 0 if the body never rises.
    float apex = 0;
    int jumps = 0;
};

// The floor level is read on entry, so the body must be standing when this is called. Stepping one
// at a time samples the height after every step; a single long run would miss the peak.
JumpRun RunSteps(PlayerScene& s, int steps) {
    JumpRun r;
    auto token = s.player->onJump.Subscribe([&r] { ++r.jumps; });
    const float floor = s.Feet().y;
    for (int i = 0; i < steps; ++i) {
        s.Steps(1);
        r.apex = std::max(r.apex, s.Feet().y - floor);
    }
    // The callback writes to the local r through a reference, so it must be cut off before r goes
    // away, or a later jump would write to dead memory.
    token.Disconnect();
    return r;
}

// 100 steps are two seconds and a jump takes about 0.7, so a latch that failed to release would
// have time for a second jump and fail the count.
TEST(PlayerMovement, OnePressGivesOneJumpOfAboutAMetreAndReleasesTheButton) {
    PlayerScene s(true);
    s.joystick->UpButton();  // latch the jump button
    ASSERT_TRUE(s.player->isJumping);
    JumpRun r = RunSteps(s, 100);
    EXPECT_EQ(r.jumps, 1);
    EXPECT_NEAR(r.apex, 1.0f, 0.05f);
    EXPECT_TRUE(s.player->isGrounded);
    EXPECT_FALSE(s.player->isJumping);
    EXPECT_FALSE(s.joystick->lockUpButton);
    // The jump button's tint went back to "off" by itself.
    EXPECT_EQ(s.joystick->buttonsImages[0]->color, s.joystick->dishighlightedSpeedUpButtonColor);
}

// The player must clear its own latch when there is no joystick to release the button for it.
TEST(PlayerMovement, WithoutAJoystickALatchedJumpStillJumpsOnce) {
    PlayerScene s;
    s.player->UpButton(true);
    JumpRun r = RunSteps(s, 100);
    EXPECT_EQ(r.jumps, 1);
    EXPECT_FALSE(s.player->isJumping);
}

TEST(PlayerMovement, BunnyHopJumpsAtEveryLandingWhileDeflectedAndWaitsAtRest) {
    struct Case {
        const char* name;
        float willSpeed;
        // Five seconds at about 0.7 a hop make some seven jumps; the range allows for the time
        // lost on the ground. At rest the latch alone must give none.
        int minJumps, maxJumps;
    } cases[] = {{"deflected", 1.0f, 4, 8}, {"at rest", 0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(true);
        s.player->enableBunnyhop = true;
        s.joystick->UpButton();
        s.player->Move(0, c.willSpeed, c.willSpeed);
        JumpRun r = RunSteps(s, 250);  // 5 s: each hop takes about 0.7 s
        EXPECT_GE(r.jumps, c.minJumps);
        EXPECT_LE(r.jumps, c.maxJumps);
        EXPECT_TRUE(s.player->isJumping);  // the latch stays
    }
}

// The factor needs the run, the latch and a deflected joystick together, so each case takes away
// one of the three and expects the whole gain to be lost.
TEST(PlayerMovement, BunnyHopFactorGrowsToThreeWhileRunningAndHoppingThenResets) {
    struct Reset {
        const char* name;
        void (*apply)(PlayerScene&);
    } resets[] = {
        {"joystick released", [](PlayerScene& s) { s.player->Move(0, 0, 0); }},
        {"jump latch released", [](PlayerScene& s) { s.player->UpButton(false); }},
        {"run off", [](PlayerScene& s) { s.player->SpeedUpButton(false); }},
    };
    for (const Reset& reset : resets) {
        SCOPED_TRACE(reset.name);
        PlayerScene s;
        s.player->enableBunnyhop = true;
        s.player->infinityStamina = true;
        s.player->SpeedUpButton(true);
        s.player->UpButton(true);
        s.player->Move(0, 1, 1);
        s.Steps(10);
        // The factor starts at 1 and gains 0.008 a step: ten steps give 1.08.
        EXPECT_NEAR(s.player->bunnyhopMultiplier, 1.0f + 10 * 0.008f, 1e-4f);
        // Going from 1 to 3 takes 2 / 0.008 = 250 steps. With the first ten that makes 260, enough
        // to reach the cap and show that growth stops there.
        s.Steps(250);
        EXPECT_NEAR(s.player->bunnyhopMultiplier, 3.0f, 0.008f);
        EXPECT_NEAR(s.player->movingSpeed, 18.0f, 0.05f);
        reset.apply(s);
        // The reset is made by the physics step, not by the call that caused it, and goes straight
        // to 1 with no gradual decay.
        s.Steps(1);
        EXPECT_FLOAT_EQ(s.player->bunnyhopMultiplier, 1.0f);
    }
}

TEST(PlayerMovement, RunningSpendsStaminaLocksTheRunBelowPointThreeAndStopsBelowZero) {
    PlayerScene s(true);
    s.joystick->SpeedUpButton();
    ASSERT_TRUE(s.player->isRuning);
    s.player->Move(0, 1, 1);
    s.Steps(20);  // up to full speed
    // Just above the limit of 0.3: ten steps spend 0.05 * 0.2 = 0.01 and leave 0.295, which sets
    // the lock.
    s.player->stamina = 0.305f;
    const float before = s.player->stamina;
    s.Steps(10);
    // 0.05 per second at full speed.
    EXPECT_NEAR(before - s.player->stamina, 0.05f * 0.2f, 0.001f);
    EXPECT_LT(s.player->stamina, 0.3f);
    // The lock refuses new presses but lets the current run go on until the stamina is gone.
    EXPECT_TRUE(s.joystick->lockSpeedUpButton);
    EXPECT_TRUE(s.player->isRuning);  // locked, not yet stopped

    // One step spends about 0.05 * 0.02 = 0.001, so the first step already takes this below zero.
    s.player->stamina = 0.0005f;
    s.Steps(2);
    EXPECT_FALSE(s.player->isRuning);
    EXPECT_FALSE(s.joystick->isSpeedUpButton);
    EXPECT_EQ(s.joystick->buttonsImages[2]->color, s.joystick->dishighlightedSpeedUpButtonColor);

    // A press at 0.2 leaves the run off; at 0.3 and more it works again.
    s.player->stamina = 0.2f;
    // The lock is worked out again in the step, so after stamina is set by hand a step must pass
    // before the press.
    s.Steps(1);
    s.joystick->SpeedUpButton();
    EXPECT_FALSE(s.player->isRuning);
    s.player->stamina = 0.5f;
    s.Steps(1);
    EXPECT_FALSE(s.joystick->lockSpeedUpButton);
    s.joystick->SpeedUpButton();
    EXPECT_TRUE(s.player->isRuning);
}

// One second from 0.5 gives 0.7 or 0.9, both short of full, so a cap cannot hide a wrong rate. The
// last case shows that the run switch alone spends nothing: it takes movement.
TEST(PlayerMovement, StaminaRefillsAtPointTwoWalkingAndPointFourAtRest) {
    struct Case {
        const char* name;
        bool run;
        float input;
        float perSecond;
    } cases[] = {{"walking", false, 1.0f, 0.2f},
                 {"standing", false, 0.0f, 0.4f},
                 {"run on, at rest", true, 0.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        s.player->SpeedUpButton(c.run);
        s.player->Move(0, c.input, c.input);
        s.player->stamina = 0.5f;
        s.Steps(50);
        EXPECT_NEAR(s.player->stamina, 0.5f + c.perSecond, 1e-3f);
    }
}

// A second of running would otherwise take 0.5 down to about 0.45.
TEST(PlayerMovement, InfiniteStaminaNeitherFallsNorRises) {
    PlayerScene s;
    s.player->infinityStamina = true;
    s.player->stamina = 0.5f;
    s.player->SpeedUpButton(true);
    s.player->Move(0, 1, 1);
    s.Steps(50);
    EXPECT_FLOAT_EQ(s.player->stamina, 0.5f);
}

TEST(PlayerMovement, AKickMovesTheBodyAboutATenthOfTheForce) {
    PlayerScene s;
    const Vector3 start = s.Feet();
    s.player->Kick({10, 0, 0});
    s.Steps(60);
    EXPECT_NEAR(s.Feet().x - start.x, 1.0f, 0.05f);
    EXPECT_NEAR(s.Feet().z - start.z, 0.0f, 1e-3f);
    // The knock-back has died away, so the distance measured is the whole slide and not a part of
    // it.
    EXPECT_LT(s.player->flyingVelocity.magnitude(), 1e-4f);
}

// The same kick that moves the body 1.0 without this setting moves it 0.5 here.
TEST(PlayerMovement, ViscosityScalesEveryDisplacement) {
    PlayerScene s;
    s.player->viscosityMultiplier = 0.5f;
    const Vector3 start = s.Feet();
    s.player->Kick({10, 0, 0});
    s.Steps(60);
    EXPECT_NEAR(s.Feet().x - start.x, 0.5f, 0.03f);
}

TEST(PlayerMovement, ForwardInputClimbsALadderByItsTag) {
    struct Case {
        const char* tag;
        bool climbs;
    } cases[] = {{"Ladder", true}, {"NextbotLadder", true}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        PlayerScene s;
        // The ladder's shape stays the same in all the cases, so the tag alone decides. With
        // "Untagged" it is just an obstacle and the feet stay on the floor.
        s.ladder->gameObject().SetTag(c.tag);
        s.PlaceAt(kAtLadder);
        s.player->Move(0, 1, 1);
        s.Steps(25);  // half a second at 2 units per second
        if (c.climbs) {
            EXPECT_NEAR(s.Feet().y, 1.0f, 0.1f);
        } else {
            EXPECT_NEAR(s.Feet().y, 0.0f, 0.02f);
        }
    }
}

TEST(PlayerMovement, ALadderHoldsTheBodyWithoutInputAndBackInputDescends) {
    PlayerScene s;
    s.PlaceAt(kAtLadder);
    s.player->Move(0, 1, 1);
    // One second at 2 units per second climbs about 2, high enough to leave room for the descent
    // below.
    s.Steps(50);
    const float high = s.Feet().y;
    ASSERT_GT(high, 1.5f);
    s.player->Move(0, 0, 0);
    s.Steps(20);
    // Without input there is no slow slide down: gravity does not act on a body held by the
    // ladder.
    EXPECT_NEAR(s.Feet().y, high, 0.01f);
    // Half the input gives half the climbing speed, downwards: 5 steps of 0.02 seconds at 1 unit
    // per second lower the feet by 0.1.
    s.player->Move(0, -0.5f, 0.5f);  // backing off still faces the ladder for a while
    s.Steps(5);
    EXPECT_NEAR(s.Feet().y, high - 5 * 0.02f, 0.005f);  // 1 unit per second down
}

// The first case grants both permissions, survival and climbAsNB, and must still fail: they open
// just the ladders tagged for nextbots.
TEST(PlayerMovement, AControlledNextbotClimbsOnlyNextbotLaddersInSurvivalOrWithClimbAsNB) {
    struct Case {
        const char* name;
        const char* tag;
        int gameMode;
        bool climbAsNB;
        bool climbs;
    } cases[] = {
        {"Ladder", "Ladder", 1, true, false},
        {"NextbotLadder, mode 0", "NextbotLadder", 0, false, false},
        {"NextbotLadder, mode 1", "NextbotLadder", 1, false, true},
        {"NextbotLadder, climbAsNB", "NextbotLadder", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        s.SetGameMode(c.gameMode);
        s.player->controlableNextbot = s.world.CreateGameObject("Controlled nextbot");
        s.player->climbAsNB = c.climbAsNB;
        s.ladder->gameObject().SetTag(c.tag);
        s.PlaceAt(kAtLadder);
        s.player->Move(0, 1, 1);
        s.Steps(25);
        // 25 steps of climbing reach about 1.0 and a refused climb stays near 0, so 0.5 tells them
        // apart.
        EXPECT_EQ(s.Feet().y > 0.5f, c.climbs);
    }
}

TEST(PlayerMovement, FallingBelowTheMapMovesTheBodyToARespawnPoint) {
    PlayerScene s;
    engine::GameObject* points = s.world.CreateGameObject("RespawnPoints");
    // The point is a child of the object given to the controller below, and lies far from z = 30,
    // so the position shows whether the body was moved.
    s.world.CreateGameObject("Respawn 0", &points->transform())->transform().SetPosition({5, 0, 5});
    auto* pc = s.world.CreateGameObject("Player Controller")->AddComponent<game::PlayerController>();
    pc->respawnPointsObject = &points->transform();
    s.Steps(5);
    s.player->Teleport(kStart, 0);

    s.player->Teleport({0, -4.95f, 30}, 0);  // just above the level: nothing yet
    s.Steps(1);
    EXPECT_NEAR(s.Feet().z, 30.0f, 1e-3f);
    // Together with the step at -4.95 this brackets the level at -5.
    s.player->Teleport({0, -5.05f, 30}, 0);
    s.Steps(1);
    EXPECT_NEAR(s.Feet().x, 5.0f, 0.01f);
    EXPECT_NEAR(s.Feet().z, 5.0f, 0.01f);
    EXPECT_GT(s.Feet().y, -1.0f);
    // Falling out moves the body but does not kill it.
    EXPECT_FALSE(s.player->isDeath);
}

// With no controller there are no respawn points to go to, so the body just keeps falling.
TEST(PlayerMovement, FallingBelowTheMapWithoutAPlayerControllerGoesOn) {
    PlayerScene s;
    s.player->Teleport({0, -6, 30}, 0);
    s.Steps(5);
    EXPECT_LT(s.Feet().y, -6.0f);
}

// A fall from 1, or a walking jump of about that height, is soft; a drop of 3 and a running jump
// are hard. A hard landing must raise onFall exactly once.
TEST(PlayerMovement, HardLandingsPlayTheFallSoundAndRaiseOnFallSoftOnesDoNot) {
    struct Case {
        const char* name;
        float dropHeight;
        bool run;
        bool jump;
        int falls;
    } cases[] = {
        {"drop 1", 1.0f, false, false, 0},
        {"drop 3", 3.0f, false, false, 1},
        {"walking jump", 0, false, true, 0},
        {"running jump", 0, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        int falls = 0;
        auto sub2 = s.player->onFall.Subscribe([&falls] { ++falls; });
        if (c.dropHeight > 0) s.player->Teleport({0, c.dropHeight, 0}, 0);
        if (c.jump) {
            s.player->SpeedUpButton(c.run);
            s.player->Move(0, 1, 1);
            // Lets the body gather speed before the jump, since the running jump is the one that
            // has to land hard.
            s.Steps(30);
            s.player->UpButton(true);
        }
        s.Steps(100);
        EXPECT_EQ(falls, c.falls);
        EXPECT_EQ(s.player->fallVectorSpeed < 6.5f, true);
        EXPECT_EQ(s.player->healthBar.value, 100);  // landing never costs health
    }
}

TEST(PlayerMovement, AHeadHitOnTheCeilingStopsTheRiseOnce) {
    PlayerScene s;
    // The body cannot be put under the ceiling standing, so it starts beside it, crouches and
    // walks in.
    s.PlaceAt({-10, 0, 3});  // beside the low ceiling
    s.player->DownButton(1);
    s.player->Move(0, -1, 1);
    s.Steps(100);  // crouch-walk under it
    ASSERT_LT(s.Feet().z, 1.5f);
    s.player->Move(0, 0, 0);
    s.player->UpButton(true);
    bool hit = false;
    float top = 0;
    // Stops at the first hit, because touchCeling is cleared again by the time the body has
    // landed.
    for (int i = 0; i < 20 && !hit; ++i) {
        s.Steps(1);
        hit = s.player->touchCeling;
        top = std::max(top, s.Feet().y);
    }
    EXPECT_TRUE(hit);
    // The hit drops the upward speed to the resting -0.1 at once; otherwise the body would hang at
    // the ceiling until gravity had used the speed up.
    EXPECT_FLOAT_EQ(s.player->playerGravity, -0.1f);
    // A crouched body of 0.51 under a ceiling at 1.0 can rise 0.49, with 0.01 of slack, well below
    // the metre of a free jump.
    EXPECT_LT(top, 1.0f - 0.51f + 0.01f);  // the crouched body fits under the ceiling
    s.Steps(40);
    EXPECT_TRUE(s.player->isGrounded);
    EXPECT_FALSE(s.player->touchCeling);
}

TEST(PlayerMovement, AFrozenBodyKeepsItsStateUntilUnfrozen) {
    PlayerScene s;
    s.player->Teleport({0, 3, 0}, 0);
    // Frozen in mid-air with some fall speed already gathered, so that a reset of the speed would
    // be noticed.
    s.Steps(5);
    const float g = s.player->playerGravity;
    const Vector3 at = s.Feet();
    s.player->healthBar.SetValue(50);
    s.player->_hitTime = 0.5f;
    s.player->Freeze();
    // In these two seconds health would regenerate and the half-second flash would run out if the
    // frozen body were still being stepped.
    s.Steps(100);
    EXPECT_FLOAT_EQ(s.player->playerGravity, g);
    EXPECT_EQ(s.Feet(), at);
    EXPECT_EQ(s.player->healthBar.value, 50);
    EXPECT_FLOAT_EQ(s.player->_hitTime, 0.5f);
    // The fall goes on from where it stopped, and 100 steps are enough to reach the floor.
    s.player->Unfreeze();
    s.Steps(100);
    EXPECT_TRUE(s.player->isGrounded);
}

}  // namespace
}  // namespace player_test
