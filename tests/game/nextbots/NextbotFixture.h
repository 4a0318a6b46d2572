/*
 * Gives nextbot tests a world they can fill piece by piece. SetUp prepares only the log and the
 * content manager; floor, walls, target and nextbots are added by each test as needed. Nothing
 * here runs a frame, so a test can still change what it built before the components start. Effects
 * on the target are read back from its lists, and messages through the log helpers.
 */
#pragma once
// A small arena for the nextbot tests: a floor box with a baked nav mesh, optional walls, a
// target that records what nextbots do to it, a content manager with a tier table, and
// nextbots built in code.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Billboard.h"
#include "engine/render/Texture.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/player/IPlayer.h"
#include "tests/support/TestFloor.h"

namespace nbtest {

using engine::Vector3;
using game::Nextbot;
using game::NextbotAttribute;
using game::NextbotTier;

// Records every effect a nextbot has on it.
class RecordingTarget : public engine::Component, public game::IPlayer {
public:
    NB_TYPENAME(RecordingTarget)
    std::vector<Vector3> kicks;
    // Only the amount is kept; the second argument of Hurt is dropped.
    std::vector<int> hurts;
    std::vector<float> noises;
    std::vector<Vector3> shakes;
    // Tests set this to make the target report itself dead. Hurts don't change it, however many
    // are recorded.
    bool dead = false;

    void Kick(Vector3 force) override { kicks.push_back(force); }
    void Hurt(int hurt, int) override { hurts.push_back(hurt); }
    void AddNoise(float noise) override { noises.push_back(noise); }
    void Shake(Vector3 force) override { shakes.push_back(force); }
    bool IsDeath() override { return dead; }
    engine::GameObject* GO() override { return &gameObject(); }
};

inline std::shared_ptr<engine::Texture> Picture(int shade) {
    // The shade, from 0 to 255, becomes the red channel and also goes into the name, so a failed
    // comparison can tell which picture it met.
    auto t = engine::Texture::SolidColor(2, 2, engine::Color(shade / 255.0f, 0, 0, 1));
    t->name = "picture " + std::to_string(shade);
    return t;
}

inline std::shared_ptr<NextbotAttribute> Attr(const std::string& name,
                                              NextbotTier tier = NextbotTier::Medium) {
    auto a = std::make_shared<NextbotAttribute>();
    a->name = name;
    a->tier = tier;
    // The shade is the length of the name, so "One" and "Two" both get "picture 3", though as
    // separate textures. Tell such attributes apart by name or pointer and not by shade.
    a->texture = Picture(static_cast<int>(name.size()));
    return a;
}

class NextbotArena : public ::testing::Test {
protected:
    engine::World world;
    // It must come after world, which it refers to, and it keeps that world current for the whole
    // test.
    engine::WorldScope scope{world};
    game::NextbotsManager* manager = nullptr;

    void SetUp() override {
        world.log().SetEchoToStderr(false);
        engine::GameObject* content = world.CreateGameObject("Content");
        manager = content->AddComponent<game::NextbotsManager>();
        manager->nextbotTiers.assign(game::kNextbotTierCount, game::NextbotTierClass{});
        // One factor for each difficulty level, from 0 to 3, and the same in every tier, so a tier
        // alone doesn't change the speed.
        for (auto& t : manager->nextbotTiers) t.difficultyLevelSpeedMultiplier = {1.0f, 1.5f, 2.0f, 2.5f};
        // Each name matches its index in the list. The null nextbot is kept outside it, so it
        // can't be reached by index.
        manager->nextbotAttributes = {Attr("Zero"), Attr("One"), Attr("Two")};
        manager->nullNextbot = Attr("Null");
    }

    // A 40 x 40 floor whose top is at y = 0, with a nav mesh on it.
    engine::GameObject* Floor(bool bake = true) {
        engine::GameObject* floor = &nbtest::AddFloor(world, 40)->gameObject();
        if (bake) {
            // The baked box is 1 high and centred at y = -0.5, so its top lies at 0. Only this box
            // is baked: walls are colliders and leave no gap in the nav mesh.
            auto mesh = engine::MeshData::Box({40, 1, 40});
            std::vector<engine::NavBakeSource> sources{
                engine::NavBakeSource::FromMesh(*mesh, {0, -0.5f, 0}, engine::Quaternion::identity())};
            // EXPECT is used because ASSERT can't be used in a function that returns a value.
            EXPECT_TRUE(world.Service<engine::NavMesh>().Bake(sources, engine::NavBakeSettings{}));
        }
        return floor;
    }

    engine::GameObject* Wall(Vector3 center, Vector3 size) {
        engine::GameObject* wall = world.CreateGameObject("Wall");
        wall->transform().SetPosition(center);
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->size = size;
        // The size is changed after the collider was added, so the shape has to be rebuilt to
        // match it.
        box->Rebuild();
        return wall;
    }

    // A standing body tagged "Player" with its feet at `feet`.
    RecordingTarget* Target(Vector3 feet) {
        engine::GameObject* go = world.CreateGameObject("Target");
        go->SetTag("Player");
        go->transform().SetPosition(feet);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        // Half of the 1.8 height puts the bottom of the capsule at the object's own position, so
        // that position is where the feet are.
        capsule->center = {0, 0.9f, 0};
        capsule->Rebuild();
        return go->AddComponent<RecordingTarget>();
    }

    // A nextbot built like the game's template; without an agent it stands where it is put.
    Nextbot* MakeNextbot(Vector3 position, int id = 0, bool withAgent = false) {
        // The caller gets a nextbot with its id but no attribute set here. The manager comes from
        // SetUp, and the agent stays null unless one was asked for.
        engine::GameObject* go = world.CreateGameObject("Nextbot");
        go->SetLayer(engine::Layers::IgnoreRaycast);
        go->transform().SetPosition(position);
        engine::NavMeshAgent* agent = nullptr;
        if (withAgent) {
            agent = go->AddComponent<engine::NavMeshAgent>();
            agent->updateRotation = false;
            agent->autoBraking = false;
        }
        auto* sound = go->AddComponent<engine::AudioSource>();
        // Any sound a test hears must then come from the nextbot's own code and not from the
        // source starting by itself.
        sound->playOnAwake = false;
        engine::GameObject* picture = world.CreateGameObject("Picture", &go->transform());
        auto* billboard = picture->AddComponent<engine::Billboard>();
        auto* nb = go->AddComponent<Nextbot>();
        nb->nma = agent;
        nb->ad = sound;
        nb->meshRenderers.emplace_back(billboard);
        nb->nextbotsManager = manager;
        nb->nextbotId = id;
        return nb;
    }

    static std::shared_ptr<engine::AudioClip> Clip(float seconds = 1.0f) {
        // Mono at 8000 samples a second, so 0.5 seconds gives 4000 samples.
        return engine::AudioClip::Create("tone", static_cast<int>(8000 * seconds), 1, 8000);
    }

    bool LogHas(const std::string& text) { return world.log().Contains(text); }
    int CountLog(const std::string& prefix) {
        int n = 0;
        // rfind with position 0 matches only at the start of a line, so lines that merely contain
        // the text aren't counted. Each comparison adds 0 or 1.
        for (const auto& line : world.log().History()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace nbtest
