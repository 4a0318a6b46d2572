// The nextbots controller offline: spawning, pause, freeze, delete, playing as a nextbot.
#include "NextbotFixture.h"
#include "engine/ui/Image.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/Player.h"

namespace nbtest {
namespace {

using game::NBInGame;
using game::NextbotsController;
using game::NextbotsManager;

// An arena with a player at (10, 0, 10) and a controller whose nextbots are made from the choice
// list once frames run. Tests therefore fill that list, and change the template or the start
// options, before their first RunFrames.
class Controller : public NextbotArena {
protected:
    game::Player* player = nullptr;
    NextbotsController* controller = nullptr;

    void SetUp() override {
        NextbotArena::SetUp();
        Floor();
        engine::GameObject* p = world.CreateGameObject("Player");
        p->SetTag("Player");
        p->transform().SetPosition({10, 0, 10});
        player = p->AddComponent<game::Player>();
        player->healthBar.value = 100;
        engine::GameObject* icon = world.CreateGameObject("NB icon");
        player->NBIcon = icon->AddComponent<engine::RawImage>();

        // The manager sits on the controller's object, as in the map scenes.
        engine::GameObject* go = world.CreateGameObject("Nextbots controller");
        auto* content = go->AddComponent<NextbotsManager>();
        // The records are copied from the arena's own manager, so manager can be redirected to the
        // new component only after these lines. From then on a test that edits manager changes
        // what the controller uses.
        content->nextbotAttributes = manager->nextbotAttributes;
        content->nullNextbot = manager->nullNextbot;
        content->nextbotTiers = manager->nextbotTiers;
        manager = content;
        controller = go->AddComponent<NextbotsController>();
        controller->nextbotPrefab = game::MakeNextbotPrefab(world, content);
        engine::GameObject* points = world.CreateGameObject("Points", &go->transform());
        for (Vector3 s : {Vector3{-8, 0, -8}, Vector3{8, 0, -8}})
            world.CreateGameObject("P", &points->transform())->transform().SetPosition(s);
        controller->respawnPointsObject = &points->transform();
    }

    // Collects the references that still point at an object. Positions in the result match the
    // controller's own indexes only while no entry is empty, which the test of switching relies
    // on.
    std::vector<Nextbot*> Live() {
        std::vector<Nextbot*> out;
        for (auto& r : controller->nextbots)
            if (r) out.push_back(r.get());
        return out;
    }
};

TEST_F(Controller, SpawnsEachChoiceAsOftenAsChosenTargetingThePlayer) {
    // The list belongs to the World. {2, 3} asks for id 2 three times, so the nextbots come out as
    // 0, 2, 2, 2, in the order of the list.
    NextbotsManager::nbsInGame(world) = {NBInGame{0, 1}, NBInGame{2, 3}};
    world.RunFrames(2);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 4u);
    const int ids[] = {0, 2, 2, 2};
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(bots[i]->nextbotId, ids[i]);
        EXPECT_EQ(bots[i]->nextbotAttribute->name, i == 0 ? "Zero" : "Two");
        EXPECT_EQ(bots[i]->target.get(), &player->transform());
        EXPECT_EQ(bots[i]->transform().parent(), &controller->transform());
        EXPECT_FALSE(bots[i]->multiplayer());
        EXPECT_TRUE(bots[i]->isOwnerNextbot());
    }
    // They chase: after a second every one is nearer the player than its respawn point.
    world.RunSeconds(1.0f);
    // The respawn points lie about 25.5 and 18.1 units from the player, so a distance under 17
    // proves an approach from either one.
    for (Nextbot* nb : bots)
        EXPECT_LT(Vector3::Distance(nb->transform().position(), player->transform().position()), 17.0f);
}

TEST_F(Controller, EmptyChoiceMakesNothingAndHidesPlayAsNextbot) {
    engine::GameObject* button = world.CreateGameObject("Play as NB");
    controller->playAsNBButton = button;
    world.RunFrames(2);
    EXPECT_TRUE(controller->nextbots.empty());
    EXPECT_FALSE(button->activeSelf());
}

// Three controls are told apart: pause switches off sound and agent, freeze stops the chase step
// but leaves the agent running, and delete removes the objects.
TEST_F(Controller, PauseStandsFreezeStopsSteppingDeleteRemoves) {
    manager->nextbotAttributes[0]->audioClip = Clip(4.0f);
    NextbotsManager::nbsInGame(world) = {NBInGame{0, 2}};
    world.RunFrames(5);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 2u);

    controller->PauseAll();
    // Read after PauseAll and compared 20 frames later, so an agent that kept sliding would show.
    const Vector3 before = bots[0]->transform().position();
    world.RunFrames(20);
    for (Nextbot* nb : bots) {
        EXPECT_TRUE(nb->pause);
        EXPECT_FALSE(nb->ad->enabled());
        EXPECT_FALSE(nb->nma->enabled());
    }
    EXPECT_EQ(bots[0]->transform().position(), before);

    controller->UnpauseAll();
    // No frame runs between UnpauseAll and these checks, so the call itself has to bring sound and
    // agent back.
    for (Nextbot* nb : bots) {
        EXPECT_FALSE(nb->pause);
        EXPECT_TRUE(nb->ad->enabled());
        EXPECT_TRUE(nb->ad->isPlaying());
        EXPECT_TRUE(nb->nma->enabled());
    }
    world.RunFrames(10);
    EXPECT_GT(Vector3::Distance(bots[0]->transform().position(), before), 0.5f);

    // Frozen: the step stops (no new destination) but the agent stays on.
    controller->FreezeAll();
    // The player jumps 20 units along x. A destination still more than 5 units away after five
    // frames shows that the frozen nextbots did not pick up the new position.
    player->transform().SetPosition({-10, 0, 10});
    world.RunFrames(5);
    for (Nextbot* nb : bots) {
        EXPECT_TRUE(nb->freeze);
        EXPECT_TRUE(nb->nma->enabled());
        EXPECT_GT(Vector3::Distance(nb->nma->destination(), player->transform().position()), 5.0f);
    }
    bots[0]->Unfreeze();
    EXPECT_FALSE(bots[0]->freeze);

    controller->DeleteAll();
    // The list is empty at once, while the objects are looked for only after one more frame. The
    // pointers in bots must not be used from here on.
    EXPECT_TRUE(controller->nextbots.empty());
    world.RunFrames(1);
    EXPECT_EQ(world.FindObjectsOfType<Nextbot>().size(), 0u);
}

TEST_F(Controller, UnpauseLeavesASleepingNullNextbotAsleep) {
    manager->nullNextbot->audioClip = Clip(2.0f);
    NextbotsManager::nbsInGame(world) = {NBInGame{-1, 1}};
    world.RunFrames(3);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 1u);
    ASSERT_TRUE(bots[0]->isDreaming);
    controller->PauseAll();
    // Unpausing otherwise switches sound and agent on, so the sleeper has to be an exception, both
    // right after the call and in the frames that follow.
    controller->UnpauseAll();
    EXPECT_TRUE(bots[0]->isDreaming);
    EXPECT_FALSE(bots[0]->ad->enabled());
    EXPECT_FALSE(bots[0]->nma->enabled());
    world.RunFrames(5);
    EXPECT_TRUE(bots[0]->isDreaming);
    EXPECT_FALSE(bots[0]->ad->enabled());
}

TEST_F(Controller, DisableNBEditorFreezesTheStartingNextbots) {
    controller->disableNBEditor = true;
    NextbotsManager::nbsInGame(world) = {NBInGame{1, 2}};
    world.RunFrames(2);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 2u);
    for (Nextbot* nb : bots) EXPECT_TRUE(nb->freeze);
}

TEST_F(Controller, DisableNBEditorFreezesOnlyWhatTheStartMade) {
    // No template at the start: nothing is made, so nothing is left to freeze later.
    controller->disableNBEditor = true;
    // The template is set aside and emptied, so that the start makes nothing, and put back for the
    // LoadAll that follows.
    engine::Prefab prefab = controller->nextbotPrefab;
    controller->nextbotPrefab = {};
    NextbotsManager::nbsInGame(world) = {NBInGame{1, 2}};
    world.RunFrames(2);
    EXPECT_TRUE(controller->nextbots.empty());
    EXPECT_TRUE(LogHas("has no nextbot template"));
    controller->nextbotPrefab = prefab;
    controller->LoadAll();
    world.RunFrames(2);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 2u);
    for (Nextbot* nb : bots) EXPECT_FALSE(nb->freeze);
}

TEST_F(Controller, TakingControlAndSwitchingWraps) {
    manager->nextbotTiers[static_cast<int>(NextbotTier::Medium)].defaultSpeed = 18;
    NextbotsManager::nbsInGame(world) = {NBInGame{0, 1}, NBInGame{1, 1}, NBInGame{2, 1}};
    world.RunFrames(3);
    auto bots = Live();
    ASSERT_EQ(bots.size(), 3u);

    controller->SetControllingNextbot(0);
    // Checks both sides of the bond. The nextbot hangs at the player's local origin, hidden, with
    // no target and its agent off, so it goes where the player goes; the player takes its speed
    // multiplier and icon from the nextbot.
    auto controls = [&](std::size_t i) {
        Nextbot* nb = bots[i];
        EXPECT_EQ(player->controlableNextbot.get(), &nb->gameObject()) << i;
        EXPECT_EQ(nb->transform().parent(), &player->transform()) << i;
        EXPECT_EQ(nb->transform().localPosition(), Vector3::zero()) << i;
        EXPECT_TRUE(nb->isControlling()) << i;
        EXPECT_FALSE(nb->target) << i;
        EXPECT_FALSE(nb->meshRenderers[0]->gameObject().activeSelf()) << i;
        EXPECT_FALSE(nb->nma->enabled()) << i;
        EXPECT_FLOAT_EQ(player->defaultSpeedMultiplier, 1.0f);  // tier speed 18 / 18
        EXPECT_EQ(player->NBIcon->texture, nb->nextbotAttribute->texture) << i;
    };
    controls(0);
    world.RunFrames(2);
    EXPECT_EQ(bots[0]->transform().localPosition(), Vector3::zero());

    bots[0]->ToggleSound(false);  // the player switched its sound off
    // Starting from 0, four switches visit 1, 2, 0 and 1, which crosses the wrap from last to
    // first once. Each round also checks the nextbot just let go: it ends with no parent and does
    // not return under the controller it was spawned under.
    const std::size_t order[] = {1, 2, 0, 1};
    std::size_t previous = 0;
    for (std::size_t next : order) {
        controller->SwitchControllingNB();
        controls(next);
        Nextbot* released = bots[previous];
        EXPECT_EQ(released->transform().parent(), nullptr);
        EXPECT_FALSE(released->isControlling());
        EXPECT_TRUE(released->meshRenderers[0]->gameObject().activeSelf());
        EXPECT_TRUE(released->ad->enabled());  // its sound comes back for the room
        previous = next;
    }
    EXPECT_EQ(controller->controllingNBId, 1);
}

TEST_F(Controller, InstanceIsFoundByNameAndSetUpLogsAMissingIndex) {
    EXPECT_EQ(NextbotsController::instance(), controller);
    // No frame has run, so there are no nextbots yet and index 3 is out of range. The call logs
    // this and leaves the player without a nextbot.
    controller->SetControllingNextbot(3);
    EXPECT_TRUE(LogHas("SetControllingNextbot: no nextbot at index 3"));
    EXPECT_FALSE(player->controlableNextbot);
}

}  // namespace
}  // namespace nbtest
