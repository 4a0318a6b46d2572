// The noise the nextbots raise on the player goes to the scene's screen-noise overlay of the
// moment, however often that overlay is replaced.
#include <vector>

#include "game/common/IScreenNoise.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

class RecordingOverlay : public engine::Component, public game::IScreenNoise {
public:
    NB_TYPENAME(RecordingOverlay)
    void QueueNoise(float noise) override { queued.push_back(noise); }
    std::vector<float> queued;
};

RecordingOverlay* MakeOverlay(engine::World& world, const char* objectName) {
    return world.CreateGameObject(objectName)->AddComponent<RecordingOverlay>();
}

TEST(PlayerNoise, ReachesTheOverlayOfTheMomentAsItIsRegisteredDestroyedAndMadeAgain) {
    PlayerScene s;
    engine::World& world = s.world;
    RecordingOverlay* named = MakeOverlay(world, "Noise");  // found by its object's name
    s.player->AddNoise(0.1f);
    s.player->AddNoise(0.2f);
    RecordingOverlay* registered = MakeOverlay(world, "Other");
    world.SetSingleton<game::IScreenNoise>(registered);  // wins while it lives
    s.player->AddNoise(0.3f);
    world.Destroy(&registered->gameObject());
    s.player->AddNoise(0.4f);  // back to the one named "Noise"
    EXPECT_EQ(named->queued, (std::vector<float>{0.1f, 0.2f, 0.4f}));
    EXPECT_EQ(registered->queued, (std::vector<float>{0.3f}));

    world.Destroy(&named->gameObject());
    s.player->AddNoise(0.5f);  // no overlay: dropped
    s.Steps(1);
    RecordingOverlay* again = MakeOverlay(world, "Noise");
    s.player->AddNoise(0.6f);
    EXPECT_EQ(again->queued, (std::vector<float>{0.6f}));
}

}  // namespace
}  // namespace player_test
