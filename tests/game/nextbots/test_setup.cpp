// Nextbot set-up: speeds, sound, name, hat, respawn points, Tarvok timing, sound toggling.
#include "NextbotFixture.h"
#include "game/nextbots/NextbotsController.h"

namespace nbtest {
namespace {

using game::DifficultyLevel;

// Adds nothing to the arena; it gives these tests their own suite name.
class NextbotSetUp : public NextbotArena {};

// The base speed is 14 * 1.5 = 21. It doubles to 42 only when the target is out of sight and at
// least 10 away, so 9.99 stays at 21 and a seen target at 20 does too. The critical multiplier
// applies on top, 21 * 1.1 = 23.1, and turning and acceleration scale by the same factors.
TEST_F(NextbotSetUp, SetSpeedFollowsTierDifficultyCriticalAndSight) {
    engine::GameObject* go = world.CreateGameObject("Agent holder");
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    auto* nb = go->AddComponent<Nextbot>();
    nb->nma = agent;
    nb->nextbotsManager = manager;
    nb->tierId = NextbotTier::Medium;
    nb->defaultSpeed = 14;
    nb->difficultyLevel = DifficultyLevel::Medium;  // multiplier 1.5

    struct Case {
        bool seen;
        float distance;
        float critical;
        float speed, angular, accel;
    } cases[] = {
        {true, 20.0f, 1.0f, 21, 2160, 48},      {false, 9.99f, 1.0f, 21, 2160, 48},
        {false, 10.0f, 1.0f, 42, 4320, 96},     {false, 20.0f, 1.0f, 42, 4320, 96},
        {true, 0.0f, 1.1f, 23.1f, 2376, 52.8f},
    };
    for (const Case& c : cases) {
        nb->isSeePlayer = c.seen;
        nb->targetDistance = c.distance;
        nb->criticalSpeedMultiplier = c.critical;
        // Called directly with no frame run, so the hand-set fields are the ones it reads.
        nb->SetSpeed();
        EXPECT_NEAR(agent->speed, c.speed, 1e-3) << c.distance << " seen " << c.seen;
        EXPECT_NEAR(agent->angularSpeed, c.angular, 1e-2) << c.distance;
        EXPECT_NEAR(agent->acceleration, c.accel, 1e-3) << c.distance;
    }
}

// Both passes expect random priorities and start times; only the loop flag depends on reloadSound.
TEST_F(NextbotSetUp, SoundLoopsUnlessReloadPriorityAndStartAreRandom) {
    for (bool reload : {false, true}) {
        auto a = Attr(reload ? "Reload" : "Looping");
        a->reloadSound = reload;
        a->audioClip = Clip(2.0f);
        a->audioVolume = 0.7f;
        a->audioRange = 44;
        // Replacing the list leaves one descriptor, so the 24 nextbots share its clip, volume and
        // range.
        manager->nextbotAttributes = {a};
        std::vector<Nextbot*> bots;
        for (int i = 0; i < 24; ++i) bots.push_back(MakeNextbot({0, 0, 0}));
        world.RunFrames(1);
        int minPriority = 999, maxPriority = -1;
        float minTime = 99, maxTime = -1;
        for (Nextbot* nb : bots) {
            engine::AudioSource* ad = nb->ad.get();
            EXPECT_EQ(ad->loop, !reload);
            EXPECT_EQ(ad->clip, a->audioClip);
            EXPECT_FLOAT_EQ(ad->volume, 0.7f);
            EXPECT_FLOAT_EQ(ad->maxDistance, 44);
            EXPECT_TRUE(ad->isPlaying());
            minPriority = std::min(minPriority, ad->priority);
            maxPriority = std::max(maxPriority, ad->priority);
            minTime = std::min(minTime, ad->time());
            maxTime = std::max(maxTime, ad->time());
        }
        EXPECT_GE(minPriority, 64);
        EXPECT_LE(maxPriority, 187);
        // With 24 draws from a range of 124 priorities, equal extremes would mean that the
        // priority is not random.
        EXPECT_LT(minPriority, maxPriority);
        EXPECT_GE(minTime, 0.0f);
        // The sources have already played for a frame when they are read, hence the small
        // allowance above the clip's 2 s.
        EXPECT_LE(maxTime, 2.0f + 0.05f);
        EXPECT_GT(maxTime - minTime, 0.2f);  // the starts are spread, not all at 0
        // The first pass's nextbots are removed before the second pass swaps the descriptor.
        for (Nextbot* nb : bots) world.DestroyImmediate(&nb->gameObject());
    }
}

TEST_F(NextbotSetUp, NoClipLeavesTheSourceSilent) {
    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);
    EXPECT_FALSE(nb->ad->clip);
    EXPECT_FALSE(nb->ad->isPlaying());
}

TEST_F(NextbotSetUp, NameHatAndTarvokTiming) {
    auto tarvok = Attr("Dread", NextbotTier::Tarvok);
    tarvok->moovingTime = 2;
    tarvok->stopingMoovingTime = 9;
    // The id is the position in the list, so the new entry follows the three that the arena
    // provides.
    manager->nextbotAttributes.push_back(tarvok);  // id 3
    world.RunFrames(61);                           // game time 1.22 s
    struct Case {
        int id;
        bool hatShown;
    } cases[] = {{0, false}, {1, true}, {3, true}};
    std::vector<std::pair<Nextbot*, engine::GameObject*>> made;
    for (const Case& c : cases) {
        Nextbot* nb = MakeNextbot({0, 0, 0}, c.id);
        engine::GameObject* hat = world.CreateGameObject("Hat", &nb->transform());
        // The hat is attached before the first frame, because that is when the nextbot decides
        // whether to show it.
        nb->nextbotHat = hat;
        made.emplace_back(nb, hat);
    }
    world.RunFrames(1);
    for (std::size_t i = 0; i < made.size(); ++i) {
        auto [nb, hat] = made[i];
        EXPECT_EQ(hat->activeSelf(), cases[i].hatShown) << cases[i].id;
        // The suffix is the game time to one decimal. The frame just run brings it to 1.24 s,
        // which still prints as 1.2.
        EXPECT_EQ(nb->gameObject().name(), nb->nextbotAttribute->name + "_1.2") << cases[i].id;
    }
    Nextbot* dread = made[2].first;
    // The descriptor's 9 and 2 become 3 and 0.4 on the nextbot, while the running phase counter
    // starts from the unreduced 2.
    EXPECT_FLOAT_EQ(dread->stopingMoovingTime, 3);
    EXPECT_FLOAT_EQ(dread->moovingTime, 0.4f);
    EXPECT_FLOAT_EQ(dread->_moovingTime, 2);  // the descriptor's first phase
}

TEST_F(NextbotSetUp, ReinitialisingRefillsRespawnPointsAndTeleportsToOne) {
    engine::GameObject* controllerGo = world.CreateGameObject("Nextbots controller");
    auto* controller = controllerGo->AddComponent<game::NextbotsController>();
    engine::GameObject* points = world.CreateGameObject("Points");
    const Vector3 spots[] = {{5, 0, 5}, {-5, 0, 5}, {5, 0, -5}};
    for (Vector3 s : spots) world.CreateGameObject("P", &points->transform())->transform().SetPosition(s);
    controller->respawnPointsObject = &points->transform();

    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);
    for (int round = 0; round < 3; ++round) {
        nb->InitNextbot();
        // The count stays at 3 over repeated calls, so the list is rebuilt and not appended to.
        EXPECT_EQ(nb->respawnPoints.size(), 3u);
        const Vector3 p = nb->transform().position();
        bool atOne = false;
        for (Vector3 s : spots) atOne = atOne || Vector3::Distance(s, p) < 1e-4f;
        EXPECT_TRUE(atOne) << p.x << " " << p.z;
    }

    // Without respawn points the nextbot keeps its place and says so.
    world.DestroyImmediate(points);
    // A place that matches none of the former spots, so a teleport to an old point would show.
    nb->transform().SetPosition({1, 0, 2});
    nb->InitNextbot();
    EXPECT_TRUE(nb->respawnPoints.empty());
    EXPECT_EQ(nb->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_TRUE(LogHas("has no respawn points"));
}

TEST_F(NextbotSetUp, SoundToggleOffAndOnResumesTheLoop) {
    auto a = Attr("Loud");
    a->audioClip = Clip(3.0f);
    manager->nextbotAttributes = {a};
    Nextbot* nb = MakeNextbot({0, 0, 0});
    world.RunFrames(1);
    // Halfway through the 3 s clip, far from both ends, so a restart at 0 cannot be mistaken for a
    // resume.
    nb->ad->SetTime(1.5f);
    nb->RemoteToggleSound();  // offline the broadcast runs here at once
    EXPECT_FALSE(nb->ad->enabled());
    EXPECT_FALSE(nb->ad->isPlaying());
    // The 0.2 s spent switched off is more than the 0.05 s tolerance below, so a position that
    // kept advancing would fail.
    world.RunFrames(10);
    nb->RemoteToggleSound();
    EXPECT_TRUE(nb->ad->enabled());
    EXPECT_TRUE(nb->ad->isPlaying());
    EXPECT_TRUE(nb->ad->loop);
    EXPECT_NEAR(nb->ad->time(), 1.5f, 0.05f);  // resumed, not restarted
}

TEST_F(NextbotSetUp, OwnerIgnoresItsOwnIdSync) {
    Nextbot* nb = MakeNextbot({0, 0, 0}, 1);
    world.RunFrames(1);
    // The id sync is meant for the other clients. The owner already holds the right id, so neither
    // its id nor its descriptor may change.
    nb->BroadcastNextbotId(2);  // offline this client is the owner
    EXPECT_EQ(nb->nextbotId, 1);
    EXPECT_EQ(nb->nextbotAttribute->name, "One");
}

}  // namespace
}  // namespace nbtest
