// The real OpenAL mix, rendered into memory through the loopback device; and the real backend
// on OpenAL's null driver. Nothing here needs a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/audio/AudioTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using audiotest::Goertzel;
using audiotest::Rms;

namespace {

// OpenAL reads its driver list once per process, before the first device opens.
class NullDriver : public ::testing::Environment {
public:
    // The last argument overwrites a value already in the environment, so a developer's own
    // setting cannot bring a real device into the tests.
    void SetUp() override { ::setenv("ALSOFT_DRIVERS", "null", 1); }
};
// The initializer registers the environment before main runs, early enough for its SetUp to come
// ahead of the first test. GoogleTest takes ownership of the object, so it must not be deleted
// here. The variable exists only for that side effect.
[[maybe_unused]] auto* const kNullDriver = ::testing::AddGlobalTestEnvironment(new NullDriver);

constexpr double kRate = AudioSystem::kLoopbackFrequency;

// Replaces the World's audio system with a loopback one and adds a listener at the origin. The raw
// pointer is only a view; the World owns the system. Sound time advances with the frames rendered,
// not with the frames the World runs, so tests call RunFrames to pass changes on and Render to let
// time go by.
class LoopbackAudio : public ::testing::Test {
protected:
    LoopbackAudio() : world(nbtest::QuietOptions()) {
        audio = &world.SetService(std::make_unique<AudioSystem>(world, AudioBackend::Loopback));
        GameObject* cam = world.CreateGameObject("Camera");
        cam->AddComponent<AudioListener>();
    }
    AudioSource* MakeSource(Vector3 at, std::shared_ptr<AudioClip> clip) {
        GameObject* go = world.CreateGameObject("src");
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    // `seconds` of mix, interleaved stereo; the first 20 ms (the device's fade-in) dropped.
    std::vector<float> Render(float seconds) {
        // The skipped frames are still rendered, so each call moves the device clock 20 ms further
        // than the seconds asked for.
        const int skip = static_cast<int>(0.02 * kRate);
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> all(2 * static_cast<std::size_t>(skip + frames));
        EXPECT_TRUE(audio->RenderLoopback(all.data(), skip + frames));
        // Each frame is two floats, one for each side, hence twice the skip.
        return {all.begin() + 2 * skip, all.end()};
    }
    // Left or right channel alone.
    static std::vector<float> Channel(const std::vector<float>& stereo, int c) {
        // Starts at the channel's own index and steps by two, as the samples alternate left and
        // right.
        std::vector<float> out;
        for (std::size_t i = static_cast<std::size_t>(c); i < stereo.size(); i += 2) out.push_back(stereo[i]);
        return out;
    }

    World world;
    AudioSystem* audio = nullptr;
    std::shared_ptr<AudioClip> a440 = audiotest::Sine(440, 1.0f, 44100);
};

}  // namespace

TEST_F(LoopbackAudio, PitchedSourceToTheRightSoundsHigherAndRight) {
    ASSERT_EQ(audio->backend(), AudioBackend::Loopback);
    auto* s = MakeSource({5, 0, 0}, a440);
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->pitch = 1.5f;
    s->loop = true;
    s->Play();
    auto mix = Render(0.25f);
    auto left = Channel(mix, 0), right = Channel(mix, 1);
    // Pitch 1.5 moves 440 Hz to 660 Hz, and next to nothing may remain at the old frequency.
    EXPECT_GT(Goertzel(right, 660, kRate), 100 * Goertzel(right, 440, kRate));
    EXPECT_GT(Rms(right), 0.1);
    EXPECT_GT(Rms(right), 3 * Rms(left));
    // The device's clock is what the source reports.
    world.RunFrames(1);
    // The 0.25 s asked for and the 0.02 s dropped make 0.27 s of device time, or 0.405 s of clip
    // at pitch 1.5.
    EXPECT_NEAR(s->time(), 1.5f * 0.27f, 0.03f);
}

TEST_F(LoopbackAudio, LinearSourceBeyondMaxDistanceIsSilent) {
    auto* s = MakeSource({0, 0, 60}, a440);
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->maxDistance = 50;
    s->loop = true;
    s->Play();
    world.RunFrames(1);
    EXPECT_LT(Rms(Render(0.2f)), 1e-4);
    EXPECT_TRUE(s->isPlaying());
    s->transform().SetPosition({0, 0, 25});  // walks into range
    // The new position reaches the mix on this frame; rendering first would still use the old
    // distance of 60 m.
    world.RunFrames(1);
    EXPECT_GT(Rms(Render(0.2f)), 0.05);
}

TEST_F(LoopbackAudio, OneShotsSoundTogetherWithTheClip) {
    auto* s = MakeSource({}, a440);
    s->Play();
    s->PlayOneShot(audiotest::Sine(1000, 0.5f));
    s->PlayOneShot(audiotest::Sine(1500, 0.5f));
    auto left = Channel(Render(0.2f), 0);
    const double tone = Goertzel(left, 440, kRate);
    EXPECT_GT(tone, 1e-3);
    EXPECT_GT(Goertzel(left, 1000, kRate), tone / 4);
    EXPECT_GT(Goertzel(left, 1500, kRate), tone / 4);
    // Nothing plays at 700 Hz, so this guards against a mix so noisy that every frequency would
    // pass the checks above.
    EXPECT_LT(Goertzel(left, 700, kRate), tone / 100);
}

TEST_F(LoopbackAudio, ClipsEndAndNewSamplesReachAPlayingClip) {
    auto* once = MakeSource({}, audiotest::Sine(440, 0.1f));
    once->Play();
    // Renders 0.17 s with the dropped part, past the end of the 0.1 s clip. The frame after it
    // lets the source notice.
    Render(0.15f);
    world.RunFrames(1);
    EXPECT_FALSE(once->isPlaying());

    auto tone = audiotest::Sine(440, 0.5f);
    auto* ring = MakeSource({}, tone);
    ring->loop = true;
    ring->Play();
    Render(0.1f);
    auto higher = audiotest::Sine(880, 0.5f);
    // The count is in floats, and samples() fits only because these tones have one channel. The
    // loop is already playing, so the new samples have to replace what the device was given at
    // Play().
    tone->SetData(higher->data().data(), higher->samples(), 0);
    world.RunFrames(1);
    auto left = Channel(Render(0.2f), 0);
    EXPECT_GT(Goertzel(left, 880, kRate), 100 * Goertzel(left, 440, kRate));
}

TEST_F(LoopbackAudio, LowPassFilterMuffles) {
    auto hiss = audiotest::Sine(9000, 1.0f);
    auto* s = MakeSource({}, hiss);
    s->loop = true;
    s->Play();
    // Measured before the filter exists, as the yardstick both for the muffled sound and for its
    // return to within a tenth.
    const double clear = Rms(Render(0.2f));
    auto* filter = s->gameObject().AddComponent<AudioLowPassFilter>();
    filter->cutoffFrequency = 400;
    world.RunFrames(1);
    const double muffled = Rms(Render(0.2f));
    EXPECT_GT(clear, 0.1);
    EXPECT_LT(muffled, clear / 4);
    filter->SetEnabled(false);
    world.RunFrames(1);
    EXPECT_NEAR(Rms(Render(0.2f)), clear, clear * 0.1);
}

TEST(RealAudioOnNullDriver, PlaysAndEndsInRealTime) {
    World world(nbtest::QuietOptions(false));
    auto& audio = world.Service<AudioSystem>();
    ASSERT_EQ(audio.backend(), AudioBackend::Real)
        << (world.log().History().empty() ? "" : world.log().History()[0]);
    auto* s = world.CreateGameObject("src")->AddComponent<AudioSource>();
    s->clip = audiotest::Sine(440, 0.05f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The null driver plays in wall-clock time, so the loop really sleeps. A hundred rounds of 10
    // ms allow at least a second for a 0.05 s clip, and the limit keeps a source that never ends
    // from hanging the test.
    for (int i = 0; i < 100 && s->isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.RunFrames(1, 0.01f);
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().History().empty());
}
