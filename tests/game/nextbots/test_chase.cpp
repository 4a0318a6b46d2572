// The chase step: hits, eye point, sight, noise, stop-and-go, sleep, frame animation.
#include "NextbotFixture.h"

namespace nbtest {
namespace {

// Common base for the chase tests. Time advances 0.02 s per step, 50 steps to the second, so a
// stop time of 1 s spans 50 steps; the step counts below follow from that. The target is a
// recorder: hurts, kicks, noises and shakes are appended to its lists, and the tests read those
// lists.
class Chase : public NextbotArena {
protected:
    // A nextbot at the origin chasing a recording target at `targetFeet`.
    std::pair<Nextbot*, RecordingTarget*> Pair(Vector3 targetFeet, int id = 0, bool agent = false) {
        RecordingTarget* t = Target(targetFeet);
        // The nextbot stands at the origin, so with x and y at 0 the z of the target's feet is
        // also the distance between them.
        Nextbot* nb = MakeNextbot({0, 0, 0}, id, agent);
        nb->SetTarget(&t->transform());
        return {nb, t};
    }
};

// Reach is strict: at a kill distance of 2, a target at 2.0 is not hit and one at 1.99 is. After
// the hit at step 1 the nextbot waits 1 s, so step 50 still shows one hit and by step 55 the
// second has landed.
TEST_F(Chase, HitsJustInsideKillDistanceOncePerStopTime) {
    Floor(false);
    // The upper end is exclusive, so {10, 11} can draw only 10 and the damage can be compared
    // exactly.
    manager->nextbotAttributes[0]->hurtRange = {10, 11};
    struct Case {
        float distance;
        std::size_t hits;
    } cases[] = {{2.0f, 0}, {1.99f, 1}};
    for (const Case& c : cases) {
        auto [nb, t] = Pair({0, 0, c.distance});
        nb->killDistance = 2.0f;
        nb->stopTime = 1.0f;
        world.RunFrames(1);
        EXPECT_EQ(t->kicks.size(), c.hits) << c.distance;
        ASSERT_EQ(t->hurts.size(), c.hits) << c.distance;
        if (c.hits) {
            EXPECT_TRUE(nb->isSeePlayer);
            EXPECT_EQ(t->hurts[0], 10);
            EXPECT_NEAR(t->kicks[0].z, 100.0f, 1e-3);  // along the facing, times kickForce
            EXPECT_NEAR(t->kicks[0].x, 0.0f, 1e-3);
            world.RunFrames(49);  // the pause after the hit
            EXPECT_EQ(t->hurts.size(), 1u);
            world.RunFrames(5);
            EXPECT_EQ(t->hurts.size(), 2u);
        }
        // Both objects go before the next case, or the old nextbot would go on chasing in the same
        // world from the same spot.
        world.DestroyImmediate(&nb->gameObject());
        world.DestroyImmediate(&t->gameObject());
    }
}

// Damage is random, so each range is sampled 200 times and only its bounds are checked. {30, 10}
// has to act as 10 to 29, and the empty range {7, 7} still has to yield 7.
TEST_F(Chase, DamageDrawsFromTheSortedRange) {
    Floor(false);
    struct Case {
        game::Vector2Int range;
        int lo, hi;  // [lo, hi)
    } cases[] = {{{10, 11}, 10, 11}, {{30, 10}, 10, 30}, {{7, 7}, 7, 8}, {{0, 60}, 0, 60}};
    for (const Case& c : cases) {
        manager->nextbotAttributes[0]->hurtRange = c.range;
        auto [nb, t] = Pair({0, 0, 1});
        nb->killDistance = 2;
        nb->stopTime = 0;  // a hit on every step
        world.RunFrames(200);
        ASSERT_EQ(t->hurts.size(), 200u);
        for (int h : t->hurts) {
            EXPECT_GE(h, c.lo);
            EXPECT_LT(h, c.hi);
        }
        world.DestroyImmediate(&nb->gameObject());
        world.DestroyImmediate(&t->gameObject());
    }
}

// The eye point keeps the nextbot's x and z and changes only y. With the nextbot at y 0, a player
// at 1.0 raises it by 1.0 and one at 3.0 by the cap of 1.7, while a player level with it or below
// raises it by nothing.
TEST(EyePoint, RaisedByTheHeightDifferenceUpTo1Point7) {
    struct Case {
        float playerY;
        float raise;
    } cases[] = {{1.0f, 1.0f}, {3.0f, 1.7f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {1.7f, 0.0f}, {1.69f, 1.69f}};
    for (const Case& c : cases) {
        const Vector3 eye = Nextbot::EyePoint({2, 0, 3}, {0, c.playerY, 0});
        EXPECT_FLOAT_EQ(eye.y, c.raise) << c.playerY;
        EXPECT_FLOAT_EQ(eye.x, 2);
        EXPECT_FLOAT_EQ(eye.z, 3);
    }
}

TEST_F(Chase, StepUsesTheRaisedEyePoint) {
    Floor(false);
    // The block is centred at y 0.5 and is 1 high, so its top is at y 1, where the target's feet
    // are. From an eye raised to y 1 the distance is exactly 5; from the nextbot's feet it would
    // be the root of 26, about 5.1, which the tolerance below rejects.
    Wall({0, 0.5f, 5}, {6, 1, 6});  // a block to stand the target on
    auto [nb, t] = Pair({0, 1, 5});
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(nb->nextbotCorePoint.y, 1.0f);
    EXPECT_NEAR(nb->targetDistance, 5.0f, 1e-4);
}

// A target at 12 behind a wall doubles the agent's speed, while the same wall with the target at
// 4, or an open view at 12, leaves it at the summary speed. The kill distance of 6 puts the rows
// at 4 in reach, so the missing hit there is due to the wall.
TEST_F(Chase, WallBlocksSightAndTheHitAndDoublesFarSpeed) {
    Floor(false);
    struct Case {
        float distance;
        bool wall;
        bool seen;
        float factor;
    } cases[] = {{4, false, true, 1}, {4, true, false, 1}, {12, true, false, 2}, {12, false, true, 1}};
    for (const Case& c : cases) {
        engine::GameObject* wall = c.wall ? Wall({0, 1, 2}, {6, 2, 0.4f}) : nullptr;
        auto [nb, t] = Pair({0, 0, c.distance});
        engine::GameObject* holder = &nb->gameObject();
        // The agent is added by hand and assigned to nma, which gives the chase step an agent to
        // write its speed to. While it is disabled the nextbot stays at the origin and the
        // distance of the row holds.
        auto* agent = holder->AddComponent<engine::NavMeshAgent>();
        agent->SetEnabled(false);  // read the speeds without moving
        nb->nma = agent;
        nb->killDistance = 6;
        world.RunFrames(1);
        EXPECT_EQ(nb->isSeePlayer, c.seen) << c.distance << " wall " << c.wall;
        EXPECT_EQ(t->hurts.size(), c.seen && c.distance < 6 ? 1u : 0u);
        EXPECT_NEAR(agent->speed, c.factor * nb->defaultSummarySpeed, 1e-4) << c.distance;
        world.DestroyImmediate(holder);
        world.DestroyImmediate(&t->gameObject());
        // A wall left standing would hide the target of the next row.
        if (wall) world.DestroyImmediate(wall);
    }
}

// What the nextbot saw at one distance must never decide a hit or the chase speed at another:
// the target walks from `from` to `to` while a wall between them appears or goes.
TEST_F(Chase, SightIsFreshWheneverAHitOrTheSpeedDependsOnIt) {
    Floor(false);
    struct Case {
        float from;
        bool wallBefore;
        float to;
        bool wallAfter;
        std::size_t hits;
        float factor;
    } cases[] = {
        {11, false, 5, true, 0, 1},    // seen far, then close behind a wall: no hit, plain speed
        {5, true, 1.5f, false, 1, 1},  // hidden close, then in reach in the open: a hit
        {5, false, 1.5f, true, 0, 1},  // in the open close, then in reach behind a wall: none
        {5, false, 11, true, 0, 2},    // in the open close, then far behind a wall: twice the speed
        {11, true, 11, false, 0, 1},   // hidden far, the wall goes: plain speed at once
        {30, true, 11, false, 0, 1},   // hidden very far (rarely looked at), then near enough to look
    };
    for (const Case& c : cases) {
        auto [nb, t] = Pair({0, 0, c.from});
        engine::GameObject* holder = &nb->gameObject();
        auto* agent = holder->AddComponent<engine::NavMeshAgent>();
        agent->SetEnabled(false);  // read the speeds without moving
        nb->nma = agent;
        // With a reach of 2, only the rows that end at 1.5 can produce a hit.
        nb->killDistance = 2;
        nb->stopTime = 10;
        // The wall covers z 0.7 to 0.9, which is in front of every target position in the table,
        // the nearest being 1.5.
        engine::GameObject* wall = c.wallBefore ? Wall({0, 1, 0.8f}, {6, 2, 0.2f}) : nullptr;
        // Three steps let the nextbot form its view of the first situation. Wall and target then
        // change between steps, and the single step that follows must already act on the new
        // situation; running more steps there would let a stale view go unnoticed.
        world.RunFrames(3);
        if (wall) world.DestroyImmediate(wall);
        wall = c.wallAfter ? Wall({0, 1, 0.8f}, {6, 2, 0.2f}) : nullptr;
        t->transform().SetPosition({0, 0, c.to});
        world.RunFrames(1);
        EXPECT_EQ(t->hurts.size(), c.hits) << c.from << " to " << c.to;
        EXPECT_NEAR(agent->speed, c.factor * nb->defaultSummarySpeed, 1e-4) << c.from << " to " << c.to;
        world.DestroyImmediate(holder);
        world.DestroyImmediate(&t->gameObject());
        if (wall) world.DestroyImmediate(wall);
    }
}

// Sight has to be looked at again once the pause is over. The hit comes at step 1 and the pause
// lasts 25 steps; the wall goes up after step 11 and the run ends at step 51, well after a second
// hit would have landed.
TEST_F(Chase, AWallThatAppearsDuringThePauseAfterAHitStopsTheNextHit) {
    Floor(false);
    auto [nb, t] = Pair({0, 0, 1.5f});
    nb->killDistance = 2;
    nb->stopTime = 0.5f;
    world.RunFrames(1);
    ASSERT_EQ(t->hurts.size(), 1u);
    world.RunFrames(10);
    Wall({0, 1, 0.8f}, {6, 2, 0.2f});
    world.RunFrames(40);
    EXPECT_EQ(t->hurts.size(), 1u);
    EXPECT_FALSE(nb->isSeePlayer);
}

// Noise is 1 - distance / 20, held at 0 from below: 5 gives 0.75 and 10 gives 0.5. At 20 and
// beyond the call is still made, with 0, so the target does not keep an older, louder value.
TEST_F(Chase, NoiseFallsWithDistanceAndTheNullNextbotMakesNone) {
    Floor(false);
    struct Case {
        int id;
        float distance;
        float noise;  // < 0: no call at all
    } cases[] = {{0, 10, 0.5f}, {0, 5, 0.75f}, {0, 20, 0.0f}, {0, 25, 0.0f}, {-1, 5, -1}};
    for (const Case& c : cases) {
        auto [nb, t] = Pair({0, 0, c.distance}, c.id);
        world.RunFrames(1);
        // The first step has already put the null nextbot to sleep, so its timer can be cleared
        // now. If it slept on, an empty noise list would prove only that a sleeper is silent.
        nb->dreamTime = 0;  // the null nextbot wakes at once here
        world.RunFrames(2);
        if (c.noise < 0) {
            EXPECT_TRUE(t->noises.empty());
        } else {
            ASSERT_FALSE(t->noises.empty()) << c.distance;
            EXPECT_NEAR(t->noises.back(), c.noise, 1e-5) << c.distance;
        }
        world.DestroyImmediate(&nb->gameObject());
        world.DestroyImmediate(&t->gameObject());
    }
}

// At distance 5 the old target has last been given 0.75. SetTarget itself has to send the 0, since
// no step runs between the change and the check.
TEST_F(Chase, NewTargetClearsTheOldTargetsNoise) {
    Floor(false);
    auto [nb, t] = Pair({0, 0, 5});
    world.RunFrames(1);
    RecordingTarget* other = Target({3, 0, 0});
    nb->SetTarget(&other->transform());
    EXPECT_EQ(t->noises.back(), 0.0f);
}

// Stop-and-go: moving phases, standing phases (speed 0) and one shake per stop.
class Rhythm : public Chase {
protected:
    struct Trace {
        std::vector<int> stops, starts;  // step indices
        std::size_t shakes = 0;
    };
    // Makes the given attribute the only built-in record, so that id 0 resolves to it, and reads
    // the phases from changes in the agent's speed. The pair is not destroyed, so a second Run in
    // one test leaves the first pair in the world; shakes are counted on the new target's own
    // recorder and do not mix.
    Trace Run(std::shared_ptr<NextbotAttribute> a, int steps) {
        a->shake = true;
        a->shakeAnimationCurve = engine::AnimationCurve({{0, 1}, {50, 0}});
        manager->nextbotAttributes = {a};
        auto [nb, t] = Pair({0, 0, 5});
        auto* agent = nb->gameObject().AddComponent<engine::NavMeshAgent>();
        agent->SetEnabled(false);
        nb->nma = agent;
        Trace trace;
        // The first phase is taken to be a moving one, so a nextbot that stood from the start
        // would record a stop at step 1.
        bool moving = true;
        for (int i = 1; i <= steps; ++i) {
            world.RunFrames(1);
            const bool now = agent->speed > 0;
            if (moving && !now) trace.stops.push_back(i);
            if (!moving && now) trace.starts.push_back(i);
            moving = now;
        }
        trace.shakes = t->shakes.size();
        return trace;
    }
};

// The run is 550 steps long. Stops fall near steps 100, 270 and 440 and starts near 250 and 420,
// which gives the three stops and two starts asserted. The record's moving time sets only the
// first phase. Each bound allows one step for rounding.
TEST_F(Rhythm, TarvokMovesItsFirstPhaseThenStandsThreeAndMovesPointFour) {
    Floor(false);
    auto a = Attr("Dread", NextbotTier::Tarvok);
    a->moovingTime = 2;
    const Trace t = Run(a, 2 * 100 + 2 * 150 + 2 * 20 + 10);
    ASSERT_GE(t.stops.size(), 3u);
    ASSERT_GE(t.starts.size(), 2u);
    EXPECT_NEAR(t.stops[0], 100, 1);                // 2 s moving
    EXPECT_NEAR(t.starts[0] - t.stops[0], 150, 1);  // 3 s standing
    EXPECT_NEAR(t.stops[1] - t.starts[0], 20, 1);   // 0.4 s moving
    EXPECT_NEAR(t.starts[1] - t.stops[1], 150, 1);
    EXPECT_EQ(t.shakes, t.stops.size());  // one shake at each stop
}

TEST_F(Rhythm, JumpingStopsAndGoesOnlyWithAStandingTime) {
    Floor(false);
    auto a = Attr("Hop", NextbotTier::Jumping);
    a->moovingTime = 0.5f;
    a->stopingMoovingTime = 0.75f;
    // 0.5 s is 25 steps and 0.75 s is 37.5, which takes 38 whole steps, so the second stop comes
    // near step 88 of 93.
    const Trace t = Run(a, 25 + 38 + 25 + 5);
    ASSERT_GE(t.stops.size(), 2u);
    ASSERT_GE(t.starts.size(), 1u);
    EXPECT_NEAR(t.stops[0], 25, 1);
    EXPECT_NEAR(t.starts[0] - t.stops[0], 38, 1);
    EXPECT_EQ(t.shakes, t.stops.size());

    // With no standing time set the speed stays above 0, so there is no stop to tie a shake to.
    auto steady = Attr("Steady", NextbotTier::Jumping);
    steady->moovingTime = 0.5f;
    const Trace s = Run(steady, 60);
    EXPECT_TRUE(s.stops.empty());
    EXPECT_EQ(s.shakes, 60u);  // the others shake on every step
}

// Sleep covers the whole object: picture, hat, sound and agent go off together, and waking
// restores all but the hat. The nextbot gets a working agent here because the end of the test
// checks real movement.
TEST_F(Chase, NullNextbotSleepsNinetySecondsHiddenSilentAndStill) {
    Floor();
    auto a = manager->nullNextbot;
    a->audioClip = Clip(2.0f);
    RecordingTarget* t = Target({8, 0, 8});
    Nextbot* nb = MakeNextbot({0, 0, 0}, -1, true);
    engine::GameObject* hat = world.CreateGameObject("Hat", &nb->transform());
    nb->nextbotHat = hat;
    nb->SetTarget(&t->transform());
    engine::GameObject* picture = &nb->meshRenderers[0]->gameObject();

    world.RunFrames(1);
    EXPECT_TRUE(nb->isDreaming);
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(hat->activeSelf());
    EXPECT_FALSE(nb->ad->enabled());
    EXPECT_FALSE(nb->nma->enabled());
    // One step plus 89.9 s makes 89.92 s, just short of 90, and the further 0.2 s goes past it, so
    // the two checks pin the moment of waking closely.
    world.RunSeconds(89.9f);
    EXPECT_TRUE(nb->isDreaming);
    EXPECT_EQ(nb->transform().position().z, 0.0f);
    world.RunSeconds(0.2f);
    EXPECT_FALSE(nb->isDreaming);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(hat->activeSelf());  // the hat stays hidden
    EXPECT_TRUE(nb->ad->enabled());
    EXPECT_TRUE(nb->ad->isPlaying());
    EXPECT_TRUE(nb->nma->enabled());
    world.RunSeconds(0.5f);
    EXPECT_GT(nb->transform().position().z, 0.5f);  // chasing
    EXPECT_TRUE(t->noises.empty());
}

// ---- Frame animation ----

std::vector<int> Shown(game::GifAnimator animator, int frames, bool pingPong, int steps,
                       std::vector<int>* wraps) {
    std::vector<int> shown;
    for (int i = 0; i < steps; ++i) {
        // A negative shownFrame means the step kept the current picture, so the result lists only
        // the frames put up. The animator is passed by value, so each call starts from the state
        // its caller gave and leaves that one unchanged.
        auto r = animator.Step(frames, pingPong);
        if (r.shownFrame >= 0) shown.push_back(r.shownFrame);
        if (wraps && r.wrapped) wraps->push_back(r.shownFrame);
    }
    return shown;
}

// At the default hold two steps make a frame, as 1/60 - 2/60 = -1/60, so 16 steps give the eight
// frames of each row. Ping-pong turns round without showing an end twice, and a single frame just
// repeats.
TEST(GifAnimator, FrameOrderForWrapAndPingPong) {
    struct Case {
        int frames;
        bool pingPong;
        std::vector<int> expected;
    } cases[] = {
        {4, false, {0, 1, 2, 3, 0, 1, 2, 3}}, {3, true, {0, 1, 2, 1, 0, 1, 2, 1}},
        {2, true, {0, 1, 0, 1, 0, 1, 0, 1}},  {1, true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, false, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> wraps;
        // Default hold: a frame every two steps.
        EXPECT_EQ(Shown(game::GifAnimator{}, c.frames, c.pingPong, 16, &wraps), c.expected)
            << c.frames << (c.pingPong ? " ping-pong" : " wrap");
        // The wrap is reported together with the last frame, 3, not with the 0 that follows it.
        // The sound restart in the next test falls on the same frame.
        if (!c.pingPong && c.frames == 4) {
            EXPECT_EQ(wraps, (std::vector<int>{3, 3}));
        }
        if (c.pingPong) {
            EXPECT_TRUE(wraps.empty());
        }
    }
    // A hold of 0.05 s: each frame for the smallest k with 0.05 - k/60 <= -1/60, k = 4.
    std::vector<int> slow = Shown(game::GifAnimator{0.05f}, 4, false, 12, nullptr);
    EXPECT_EQ(slow, (std::vector<int>{0, 1, 2}));
}

TEST_F(Chase, WrapAnimationShowsFramesInTurnAndRestartsTheSound) {
    Floor(false);
    auto a = Attr("Blink");
    for (int i = 0; i < 4; ++i) a->gif.push_back(Picture(10 + i));
    a->reloadSound = true;
    a->audioClip = Clip(3.0f);
    manager->nextbotAttributes = {a};
    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);  // set up; frame 0 shows at once
    EXPECT_EQ(nb->meshRenderers[0]->texture(), a->gif[0]);
    // The animation restarts the clip when reloadSound is set, so the source must not loop by
    // itself.
    EXPECT_FALSE(nb->ad->loop);
    std::vector<std::shared_ptr<engine::Texture>> seen{nb->meshRenderers[0]->texture()};
    // Six steps at two per frame cover frames 1 to 3; the two steps after the loop bring frame 0
    // back.
    for (int step = 0; step < 6; ++step) {
        // The playback position is pushed to 2 s before each step, so a time under 0.1 s
        // afterwards can only come from a restart.
        nb->ad->SetTime(2.0f);
        world.RunFrames(1);
        if (nb->meshRenderers[0]->texture() != seen.back()) {
            seen.push_back(nb->meshRenderers[0]->texture());
            const bool restarted = nb->ad->time() < 0.1f;
            EXPECT_EQ(restarted, seen.back() == a->gif[3]) << "frame " << seen.size() - 1;
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::shared_ptr<engine::Texture>>{a->gif[0], a->gif[1], a->gif[2], a->gif[3]}));
    world.RunFrames(2);
    EXPECT_EQ(nb->meshRenderers[0]->texture(), a->gif[0]);
}

// ---- Controlled nextbot ----

TEST(VictimScan, UsesTheChosenVictimsDistanceNotTheLastAvatars) {
    struct Case {
        std::vector<Vector3> avatars;
        std::vector<int> victims;
        float distance;
    } cases[] = {
        {{{0, 0, 1}, {0, 0, 5}}, {0}, 1.0f},
        {{{0, 0, 5}, {0, 0, 1.5f}}, {1}, 1.5f},
        {{{0, 0, 1.5f}, {0, 0, 0.5f}, {0, 0, 9}}, {0, 1}, 0.5f},
        {{{0, 1, 1}, {0, 0, 8}}, {0}, 1.0f},  // raised eye point
        {{{0, 0, 3}, {0, 0, 4}}, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // The kill distance is 2. Victims at 1.5 and 0.5 with a bystander at 9 give 0.5, not 9. In
        // the raised row an eye lifted to y 1 is 1.0 from the avatar, where from the feet it would
        // be about 1.41. Without a victim the distance is not compared.
        const auto scan = Nextbot::ScanVictims({0, 0, 0}, c.avatars, 2.0f);
        EXPECT_EQ(scan.victims, c.victims);
        if (!c.victims.empty()) {
            EXPECT_NEAR(scan.distance, c.distance, 1e-5);
        }
    }
}

}  // namespace
}  // namespace nbtest
