// The screen-noise overlay.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/nextbots/ScreenNoise.h"

namespace {

using game::ScreenNoise;

class Noise : public ::testing::Test {
protected:
    engine::World world;
    // Declared after the world, so it is destroyed before the world it refers to.
    engine::WorldScope scope{world};
    ScreenNoise* noise = nullptr;
    engine::RawImage* image = nullptr;

    void SetUp() override {
        world.log().SetEchoToStderr(false);
        engine::GameObject* go = world.CreateGameObject("Noise");
        image = go->AddComponent<engine::RawImage>();
        // The starting opacity of 0.5 matches no expected result in the alpha table, so an
        // untouched image cannot pass for an updated one.
        image->color = engine::Color(1, 1, 1, 0.5f);
        noise = go->AddComponent<ScreenNoise>();
        noise->image = image;
        for (int i = 0; i < 3; ++i)
            noise->gif.push_back(engine::Texture::SolidColor(2, 2, engine::Color(i / 3.0f, 0, 0)));
    }
};

// The strongest value is scaled by 0.3 and capped at 1: 0.7 gives 0.21, while 8 would give 2.4 and
// ends at 1. Negative values count as 0, and NaN is passed over whether it comes before or after a
// real number.
TEST_F(Noise, AlphaIsThreeTenthsOfTheStrongestValueFromZeroUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> queued;
        float alpha;
    } cases[] = {
        {{0.2f, 0.7f}, 0.21f}, {{0.0f}, 0.0f}, {{-0.4f}, 0.0f}, {{nan}, 0.0f}, {{nan, 0.5f}, 0.15f},
        {{0.5f, nan}, 0.15f},  {{1.0f}, 0.3f}, {{8.0f}, 1.0f},  {{inf}, 1.0f},
    };
    for (const Case& c : cases) {
        for (float v : c.queued) ScreenNoise::AddNoise(v);
        world.RunFrames(1);
        EXPECT_NEAR(image->color.a, c.alpha, 1e-6) << c.queued.size() << " values, first " << c.queued[0];
        // One step uses up the whole queue, so no value leaks into the next case.
        EXPECT_TRUE(noise->noiseAlpha.empty());
    }
}

TEST_F(Noise, NothingQueuedKeepsOpacityAndFrame) {
    world.RunFrames(1);  // starts; nothing queued
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(noise->gifIdx, 0);
    EXPECT_FALSE(image->texture);
}

TEST_F(Noise, FrameAdvancesOnStepsWithQueuedNoiseOnly) {
    // A step (1/50 s) is longer than a frame's hold (1/60 s): every step with noise advances.
    for (int i = 1; i <= 4; ++i) {
        // A value of 0 still counts as queued noise and moves the animation on.
        ScreenNoise::AddNoise(0.0f);
        world.RunFrames(1);
        EXPECT_EQ(noise->gifIdx, i % 3);
        EXPECT_EQ(image->texture, noise->gif[static_cast<std::size_t>(i % 3)]);
    }
    // The fourth step left the index at 4 % 3 = 1, and three steps without noise must not move it.
    world.RunFrames(3);
    EXPECT_EQ(noise->gifIdx, 1);
}

TEST_F(Noise, WithoutFramesOnlyTheOpacityFollows) {
    noise->gif.clear();
    ScreenNoise::AddNoise(1.0f);
    // The second frame finds an empty queue and must keep the opacity set by the first.
    world.RunFrames(2);
    EXPECT_NEAR(image->color.a, 0.3f, 1e-6);
    EXPECT_EQ(noise->gifIdx, 0);
}

TEST(NoiseAbsent, AddNoiseWithoutAnOverlayIsDropped) {
    engine::World world;
    engine::WorldScope scope(world);
    EXPECT_EQ(ScreenNoise::instance(), nullptr);
    ScreenNoise::AddNoise(0.5f);  // no crash, nothing kept
    world.RunFrames(1);
}

}  // namespace
