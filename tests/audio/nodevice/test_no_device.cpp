// With no output driver at all the audio service falls back to running silent, says so in
// one Info line (nothing from the sound libraries on stderr), and keeps the clock-driven
// behaviour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class NoDriver : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1); }
};
[[maybe_unused]] auto* const kNoDriver = ::testing::AddGlobalTestEnvironment(new NoDriver);
}  // namespace

TEST(AudioWithoutDevice, FallsBackToSilentWithOneLogLine) {
    World world(nbtest::QuietOptions(false));
    ::testing::internal::CaptureStderr();
    auto& audio = world.Service<AudioSystem>();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the sound libraries wrote to stderr";
    EXPECT_EQ(audio.backend(), AudioBackend::Headless);
    ASSERT_EQ(world.log().History().size(), 1u);
    EXPECT_EQ(world.log().History()[0].rfind("Info: audio: no sound card, running silent", 0), 0u);

    auto* s = world.CreateGameObject("src")->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("c", 4410, 1, 44100);
    s->Play();
    world.RunFrames(3, 0.02f);
    EXPECT_NEAR(s->time(), 0.06f, 1e-4f);
    world.RunFrames(3, 0.02f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.log().History().size(), 1u);
}
