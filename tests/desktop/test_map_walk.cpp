// On every shipped map, headless: the player walked by the on-screen joystick over two ground
// surfaces hears each surface's own footsteps, and walking into a ladder climbs it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "game/player/PlayerSounds.h"
#include "tests/desktop/DesktopGame.h"

namespace desktop_test {
namespace {

// Drives the player through real frames by pushing the on-screen joystick forward, then judges the
// outcome from the voices playing and the body's position. Each test builds its own headless game
// for the map named by the test parameter, finds a place to stand, teleports the body there, lets
// it settle and only then pushes the stick. The stick stays pushed across frames, so every push is
// matched by a release before the next teleport.
class OnEveryMap : public ::testing::TestWithParam<std::string> {};

// The footstep clips the body's step source starts while walking `frames` frames from
// `spot` with the joystick pushed forward.
std::set<std::string> WalkAndListen(DesktopGame& g, const Spot& spot, int frames) {
    // The small lift starts the body just above the floor, so it drops onto it instead of starting
    // inside it.
    g.player->Teleport(spot.feet + engine::Vector3{0, 0.05f, 0}, spot.yaw);
    g.world.RunFrames(15);  // settle: the drop and its landing sound
    auto* steps = g.player->GetComponent<engine::AudioSource>();
    std::set<std::string> heard;
    PushJoystickForward(g.world);
    for (int i = 0; i < frames; ++i) {
        g.world.RunFrames(1);
        // Voices are polled after each frame because a short clip may be gone by the end of the
        // walk. The set folds repeats together: it tells which clips played, not how often.
        for (const engine::AudioVoiceInfo& v : g.world.Service<engine::AudioSystem>().ActiveVoices())
            if (v.source == steps && v.clipName.find('_') != std::string::npos) heard.insert(v.clipName);
    }
    // Read before the release, while the stick still acts. It has to be an EXPECT: the function
    // returns a value, which ASSERT does not allow, and the release below must run anyway.
    EXPECT_NEAR(g.player->moveZ, 1.0f, 1e-3f) << "the joystick did not push the body forward";
    ReleaseJoystick(g.world);
    return heard;
}

std::string Join(const std::set<std::string>& s) {
    std::ostringstream o;
    for (const auto& x : s) o << x << " ";
    return o.str();
}

TEST_P(OnEveryMap, FootstepsFollowTheGroundSurface) {
    DesktopGame g(Headless(GetParam()));
    ASSERT_NE(g.player, nullptr) << g.Errors();
    auto grass = FindWalkway(g.world, "Grass");
    ASSERT_TRUE(grass) << "no open grass on " << GetParam();
    std::optional<Spot> hard;
    std::string hardTag;
    // The order is a preference: the first tag with a walkway wins. The assignment in the
    // condition leaves `hard` empty when all three miss, which the ASSERT below catches.
    for (const char* tag : {"Concrete", "Wood", "Metal"})
        if ((hard = FindWalkway(g.world, tag))) {
            hardTag = tag;
            break;
        }
    ASSERT_TRUE(hard) << "no open concrete, wood or metal floor on " << GetParam();

    struct Leg {
        const Spot& spot;
        std::string tag;
    };
    // Both legs share one game, so the second also shows the surface changing away from grass.
    for (const Leg& leg : {Leg{*grass, "Grass"}, Leg{*hard, hardTag}}) {
        SCOPED_TRACE(leg.tag + " on \"" + leg.spot.object + "\"");
        const engine::Vector3 start = leg.spot.feet;
        const std::set<std::string> heard = WalkAndListen(g, leg.spot, 45);
        EXPECT_EQ(g.player->playerSounds->surface, leg.tag);
        EXPECT_GT(engine::Vector3::Distance(g.player->transform().position(), start), 2.0f)
            << "the body did not walk";
        // Must stop the test: with an empty set the loop below would pass without checking
        // anything.
        ASSERT_FALSE(heard.empty()) << "no footstep while walking";
        // Searching backwards from position 0 can match only at the start: "Grass_1" gives 0,
        // while "Wood_1" gives npos on the grass leg.
        for (const std::string& clip : heard) EXPECT_EQ(clip.rfind(leg.tag + "_", 0), 0u) << Join(heard);
    }
}

TEST_P(OnEveryMap, WalkingIntoALadderClimbsIt) {
    DesktopGame g(Headless(GetParam()));
    ASSERT_NE(g.player, nullptr) << g.Errors();
    std::vector<engine::GameObject*> ladders = g.world.FindGameObjectsWithTag("Ladder");
    ASSERT_FALSE(ladders.empty()) << "no ladder on " << GetParam();
    // Counts the ladders really climbed. Those without standing room are skipped, so without the
    // final check a map where all are skipped would pass untested.
    int tried = 0;
    for (engine::GameObject* ladder : ladders) {
        auto foot = FindLadderFoot(g.world, *ladder);
        if (!foot) continue;
        ++tried;
        SCOPED_TRACE("ladder \"" + ladder->name() + "\"");
        g.player->Teleport(foot->feet + engine::Vector3{0, 0.05f, 0}, foot->yaw);
        g.world.RunFrames(10);
        const float startY = g.player->transform().position().y;
        PushJoystickForward(g.world);
        // Keeps the highest point, not the last one, since the body may come down again before the
        // 60 frames are over.
        float top = startY;
        for (int i = 0; i < 60; ++i) {
            g.world.RunFrames(1);
            top = std::max(top, g.player->transform().position().y);
        }
        const engine::Vector3 at = g.player->transform().position();
        // What the body's forward probe (from a radius above the feet, two radii long) sees at
        // the ladder, counting trigger volumes and not.
        const engine::Vector3 probe = at + engine::Vector3{0, g.player->playerRadius, 0};
        const float reach = 2.0f * g.player->playerRadius;
        // These two casts only feed the failure message; each hit is read only if its cast
        // returned true.
        engine::RaycastHit solid, any;
        const bool seesSolid = g.physics().Raycast(probe, g.player->transform().forward(), reach, solid);
        const bool seesAny = g.physics().Raycast(probe, g.player->transform().forward(), reach, any,
                                                 engine::Layers::DefaultRaycastLayers, true);
        ReleaseJoystick(g.world);
        EXPECT_GT(top - startY, 1.0f)
            << "stood at (" << foot->feet.x << ", " << foot->feet.y << ", " << foot->feet.z << ") facing yaw "
            << foot->yaw << ", ended at (" << at.x << ", " << at.y << ", " << at.z
            << "); the forward probe hits \"" << (seesSolid ? solid.tag() : "nothing")
            << "\" without triggers, \"" << (seesAny ? any.tag() : "nothing")
            << "\" with them (the ladder is "
            << (ladder->GetComponent<engine::Collider>()->isTrigger ? "" : "not ") << "a trigger)";
    }
    EXPECT_GT(tried, 0) << "no ladder on " << GetParam() << " has room to stand in front of it";
}

// The map name becomes the test's suffix, and gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(ShippedMaps, OnEveryMap, ::testing::Values("Yard", "Building", "Maze"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace desktop_test
