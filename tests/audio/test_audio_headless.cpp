/*
 * Runs the audio components with the headless backend, where no sound is made and time moves only
 * as the World runs frames. Tests set up sources, start them, run a known number of frames and
 * then compare each source's clock and its entries in ActiveVoices() with values worked out by
 * hand. Changes to a clip, position, filter or voice limit are followed by at least one frame
 * before the voices are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/audio/AudioTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class HeadlessAudio : public ::testing::Test {
protected:
    HeadlessAudio() : world(nbtest::QuietOptions()) {}
    // Turning playOnAwake off leaves the start to the test's own Play() call, so the clock begins
    // at a known frame. Without a clip the source gets the one-second one.
    AudioSource* MakeSource(Vector3 at, std::shared_ptr<AudioClip> clip = nullptr, const char* name = "src") {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip ? clip : oneSecond;
        return s;
    }
    AudioSystem& audio() { return world.Service<AudioSystem>(); }
    // Keeps the order of ActiveVoices(). Tests count on that: when the source's own clip is
    // playing it is voice 0, with the one-shots after it.
    std::vector<AudioVoiceInfo> VoicesOf(const AudioSource* s) {
        std::vector<AudioVoiceInfo> out;
        for (auto& v : audio().ActiveVoices())
            if (v.source == s) out.push_back(v);
        return out;
    }

    World world;
    std::shared_ptr<AudioClip> oneSecond = AudioClip::Create("one", 44100, 1, 44100);
    std::shared_ptr<AudioClip> halfSecond = AudioClip::Create("half", 22050, 1, 44100);
};

}  // namespace

TEST_F(HeadlessAudio, HeadlessWorldRunsSilentWithOneLogLine) {
    EXPECT_EQ(audio().backend(), AudioBackend::Headless);
    int lines = 0;
    for (auto& l : world.log().History()) lines += l.find("audio:") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Filled with ones so that the zero below proves the buffer was cleared even though the call
    // reports failure. Two stereo frames make four floats, and out[3] is the last of them.
    float out[4] = {1, 1, 1, 1};
    EXPECT_FALSE(audio().RenderLoopback(out, 2));
    EXPECT_EQ(out[3], 0.0f);
}

TEST_F(HeadlessAudio, NoDeviceWantedFallsBackWhenForcedByEnvironment) {
    ::setenv("NB_HEADLESS_AUDIO", "1", 1);
    World other(nbtest::QuietOptions());
    // Real is asked for by name, yet the variable set above must win. It has to be set while the
    // AudioSystem is constructed and is taken away right after, so that later tests in this
    // process do not inherit it.
    auto& sys = other.SetService(std::make_unique<AudioSystem>(other, AudioBackend::Real));
    ::unsetenv("NB_HEADLESS_AUDIO");
    EXPECT_EQ(sys.backend(), AudioBackend::Headless);
    ASSERT_EQ(other.log().History().size(), 1u);
    EXPECT_NE(other.log().History()[0].find("running silent"), std::string::npos);
}

TEST_F(HeadlessAudio, TimeAdvancesWithPitchInUnscaledTime) {
    auto* s = MakeSource({});
    s->pitch = 1.5f;
    world.time().timeScale = 0.0f;  // sound does not follow the game's time scale
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    world.RunFrames(10, 0.02f);
    // Ten frames of 0.02 s at pitch 1.5 give 0.3 s of clip time, although timeScale is zero.
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
}

TEST_F(HeadlessAudio, LoopsWrapAndOneTimeClipsStopAtTheirEnd) {
    auto* looped = MakeSource({}, halfSecond, "looped");
    looped->loop = true;
    auto* once = MakeSource({}, halfSecond, "once");
    looped->Play();
    once->Play();
    world.RunFrames(30, 0.02f);  // 0.6 s
    EXPECT_TRUE(looped->isPlaying());
    // 0.6 s into a clip of 0.5 s is 0.1 s into the second round. The clip played once has ended
    // instead, reports time 0 and holds no voice.
    EXPECT_NEAR(looped->time(), 0.1f, 1e-4f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(VoicesOf(once).empty());

    // A start time drawn at the very end: a loop starts over, a one-time clip is over.
    looped->SetTime(halfSecond->length());
    looped->Play();
    once->SetTime(halfSecond->length());
    once->Play();
    world.RunFrames(1, 0.02f);
    // The loop went from 0.5 s back to 0 and then advanced by the one frame of 0.02 s.
    EXPECT_NEAR(looped->time(), 0.02f, 1e-4f);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(HeadlessAudio, TimeSetBeforePlayIsWherePlayStarts) {
    auto* s = MakeSource({});
    s->SetTime(0.75f);
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    s->Play();
    world.RunFrames(5, 0.02f);
    EXPECT_NEAR(s->time(), 0.85f, 1e-4f);
    s->SetTime(0.2f);  // seeking while playing
    EXPECT_NEAR(s->time(), 0.2f, 1e-6f);
    // 41 frames are 0.82 s, which takes the clock from 0.2 s to 1.02 s. With 40 frames it would
    // stop right on the end, where rounding could decide either way.
    world.RunFrames(41, 0.02f);  // runs out at 1 s
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(5.0f);  // beyond the clip: held at its length
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

TEST_F(HeadlessAudio, OneShotsOverlapTheClipAndEachOtherThenEnd) {
    auto* s = MakeSource({});
    s->loop = true;
    s->Play();
    s->PlayOneShot(halfSecond, 0.5f);
    world.RunFrames(10, 0.02f);
    // The second one-shot starts 0.2 s after the first. At 0.6 s the first, 0.5 s long, is over
    // while the second is 0.4 s in; at 0.8 s that one is over too and only the looping clip is
    // left.
    s->PlayOneShot(halfSecond);
    auto voices = VoicesOf(s);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_NEAR(voices[1].gain, 0.5f, 1e-6f);
    world.RunFrames(20, 0.02f);  // the first one-shot has ended, the second not yet
    EXPECT_EQ(VoicesOf(s).size(), 2u);
    world.RunFrames(10, 0.02f);
    EXPECT_EQ(VoicesOf(s).size(), 1u);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(nullptr);  // nothing to play
    EXPECT_EQ(VoicesOf(s).size(), 1u);
}

TEST_F(HeadlessAudio, PauseHoldsTimeAndStopResetsIt) {
    auto* s = MakeSource({});
    s->Play();
    s->PlayOneShot(halfSecond);
    world.RunFrames(5, 0.02f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // These 50 frames last a whole second, as long as the clip, so a clock that kept running under
    // Pause would have reached the end.
    world.RunFrames(50, 0.02f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    EXPECT_EQ(VoicesOf(s).size(), 2u);  // the paused one-shot is still there
    s->UnPause();
    world.RunFrames(5, 0.02f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    // Stop ends the one-shots along with the clip, unlike a change of clip, which leaves them
    // playing.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(VoicesOf(s).empty());
}

TEST_F(HeadlessAudio, DisablingSilencesAndPlayOnAwakeReplaysOnEnable) {
    auto* s = MakeSource({});
    // Set only now, after the component was added, so it matters first when SetEnabled(true) turns
    // the source back on.
    s->playOnAwake = true;
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source does not play
    EXPECT_FALSE(s->isPlaying());
    // The source plays again because of playOnAwake, not because the refused Play() above was
    // remembered.
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(HeadlessAudio, AnotherClipStopsThePlayingOne) {
    auto* s = MakeSource({});
    s->Play();
    s->PlayOneShot(halfSecond);
    // Assigning the field is all a caller does; the frame that follows drops the voice of the old
    // clip. The one-shot was started with a clip of its own and plays on.
    s->clip = halfSecond;
    world.RunFrames(1);
    auto voices = VoicesOf(s);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].oneShot);
    s->Play();
    EXPECT_EQ(VoicesOf(s).at(0).clipName, "half");
}

TEST_F(HeadlessAudio, GainAndPanFollowTheListener) {
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<AudioListener>();
    cam->transform().SetPosition({100, 0, 0});

    auto* linear = MakeSource({350, 0, 0}, nullptr, "linear");  // 250 m to the right
    linear->spatialBlend = 1;
    linear->rolloffMode = AudioRolloffMode::Linear;
    linear->volume = 0.8f;
    auto* far = MakeSource({100, 0, 700}, nullptr, "far");  // 700 m ahead, max 500
    far->spatialBlend = 1;
    far->rolloffMode = AudioRolloffMode::Linear;
    // Its spatialBlend stays at the default, so it counts as 2D: 1100 m from the listener it still
    // has full gain and sits in the centre.
    auto* flat = MakeSource({-1000, 0, 0}, nullptr, "flat");
    auto* muted = MakeSource({100, 0, 1}, nullptr, "muted");
    muted->mute = true;
    for (auto* s : {linear, far, flat, muted}) s->Play();
    world.RunFrames(1);

    // Linear roll-off falls from full gain at 1 m to nothing at 500 m. At 250 m that leaves 250 /
    // 499, and volume 0.8 brings it to about 0.401.
    EXPECT_NEAR(VoicesOf(linear)[0].gain, 0.8f * (500.0f - 250.0f) / 499.0f, 1e-4f);
    EXPECT_NEAR(VoicesOf(linear)[0].pan, 1.0f, 1e-4f);
    EXPECT_EQ(VoicesOf(far)[0].gain, 0.0f);
    EXPECT_TRUE(far->isPlaying());  // silent, yet playing on
    EXPECT_FLOAT_EQ(VoicesOf(flat)[0].gain, 1.0f);
    EXPECT_NEAR(VoicesOf(flat)[0].pan, 0.0f, 1e-5f);
    EXPECT_TRUE(VoicesOf(muted)[0].muted);
    EXPECT_EQ(VoicesOf(muted)[0].gain, 0.0f);

    // Turned around, the right becomes the left.
    cam->transform().SetEulerAngles({0, 180, 0});
    world.RunFrames(1);
    EXPECT_NEAR(VoicesOf(linear)[0].pan, -1.0f, 1e-4f);
    // Moving the source moves the sound.
    linear->transform().SetPosition({100, 0, 0.5f});
    world.RunFrames(1);
    // Half a metre is inside the minimum distance, so only the volume of 0.8 remains.
    EXPECT_NEAR(VoicesOf(linear)[0].gain, 0.8f, 1e-5f);
}

TEST_F(HeadlessAudio, CustomCurveShapesTheDistance) {
    auto* s = MakeSource({0, 0, 50});
    s->spatialBlend = 1;
    s->maxDistance = 100;
    s->rolloffMode = AudioRolloffMode::Custom;
    // The curve runs over distance divided by maxDistance: 50 / 100 reads the key at 0.5, which is
    // 0.2. This test makes no listener, and the expected gain measures the source from the origin.
    s->customRolloffCurve = AnimationCurve({{0, 1}, {0.5f, 0.2f}, {1, 0}});
    s->Play();
    world.RunFrames(1);
    EXPECT_NEAR(VoicesOf(s)[0].gain, 0.2f, 1e-4f);
}

TEST_F(HeadlessAudio, VoiceLimitMutesTheLeastImportant) {
    // A lower number is more important. With two voices to give, 10 and 100 sound and 200 is
    // silenced. The muted source has priority 0 and would take a voice from mid if it were
    // counted.
    audio().maxVoices = 2;
    auto* low = MakeSource({}, nullptr, "low");
    low->priority = 200;
    auto* top = MakeSource({}, nullptr, "top");
    top->priority = 10;
    auto* mid = MakeSource({}, nullptr, "mid");
    mid->priority = 100;
    auto* quiet = MakeSource({}, nullptr, "quiet");  // muted sources take no voice
    quiet->priority = 0;
    quiet->mute = true;
    for (auto* s : {low, top, mid, quiet}) s->Play();
    world.RunFrames(1);
    EXPECT_TRUE(VoicesOf(low)[0].priorityMuted);
    EXPECT_EQ(VoicesOf(low)[0].gain, 0.0f);
    EXPECT_FALSE(VoicesOf(top)[0].muted);
    EXPECT_FALSE(VoicesOf(mid)[0].muted);
    world.RunFrames(5, 0.02f);
    // The silenced voice keeps the same clock as one that sounds, so it comes back in the right
    // place once a voice is free.
    EXPECT_NEAR(low->time(), VoicesOf(top)[0].time, 1e-6f);  // muted, not stopped
    // Stopping one source frees its voice, and low gets it on the next frame.
    top->Stop();
    world.RunFrames(1);
    EXPECT_FALSE(VoicesOf(low)[0].muted);
}

TEST_F(HeadlessAudio, LowPassFilterOnTheSameObjectIsReported) {
    auto* s = MakeSource({});
    auto* f = s->gameObject().AddComponent<AudioLowPassFilter>();
    f->cutoffFrequency = 800;
    s->Play();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(VoicesOf(s)[0].lowpassCutoff, 800.0f);
    f->SetEnabled(false);
    world.RunFrames(1);
    // A cutoff of 0 stands for no filter at work.
    EXPECT_EQ(VoicesOf(s)[0].lowpassCutoff, 0.0f);
    EXPECT_LT(AudioLowPassFilter::HighFrequencyGain(500), 0.11f);
    EXPECT_EQ(AudioLowPassFilter::HighFrequencyGain(22000), 1.0f);
}

TEST_F(HeadlessAudio, LowPassFilterCountsOnlyWhileItsObjectIsActiveAndItLives) {
    auto* s = MakeSource({});
    auto* f = s->gameObject().AddComponent<AudioLowPassFilter>();
    f->cutoffFrequency = 800;
    s->Play();
    // A filter on an object of its own muffles nothing, but switching it off must not
    // make the one on the source's object count as off.
    GameObject* other = world.CreateGameObject("Other");
    // This object has a filter but no source. Both switching it off and destroying it must leave
    // the 800 Hz of the source's own filter in place.
    other->AddComponent<AudioLowPassFilter>();
    other->SetActive(false);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(VoicesOf(s)[0].lowpassCutoff, 800.0f);
    world.DestroyImmediate(other);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(VoicesOf(s)[0].lowpassCutoff, 800.0f);
    world.DestroyImmediate(f);
    world.RunFrames(1);
    EXPECT_EQ(VoicesOf(s)[0].lowpassCutoff, 0.0f);
    // A filter added after the first one was destroyed must be picked up again, so the source may
    // not hold on to what it found earlier.
    s->gameObject().AddComponent<AudioLowPassFilter>()->cutoffFrequency = 1200;
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(VoicesOf(s)[0].lowpassCutoff, 1200.0f);
}

TEST_F(HeadlessAudio, DestroyedSourcesLeaveNoVoicesBehind) {
    auto* s = MakeSource({});
    s->Play();
    s->PlayOneShot(halfSecond);
    // The object is destroyed, not the source component, so its clip and its one-shot must both go
    // with it.
    world.Destroy(&s->gameObject());
    world.RunFrames(2);
    EXPECT_TRUE(audio().ActiveVoices().empty());
    // Sources alive when the World ends go with it, in either order.
    MakeSource({})->Play();
}

// Four sources lie within 1 m and so tie at full gain for three voices. The tie goes to those made
// earlier, which silences loud4 although it is the nearest: gain counts here, not distance. The
// sources mid and far are quieter and lose although mid was made first.
TEST_F(HeadlessAudio, VoiceLimitAmongEqualPrioritiesKeepsTheLouderThenTheEarlier) {
    audio().maxVoices = 3;
    // In the order made; inside minDistance (1 m) every source is at full gain.
    struct Case {
        const char* name;
        float distance;
        bool sounds;
    };
    const Case cases[] = {{"mid", 3, false},     {"loud1", 0.5f, true}, {"far", 30, false},
                          {"loud2", 0.8f, true}, {"loud3", 0.2f, true}, {"loud4", 0.1f, false}};
    // Filled in the order of the cases, so that index i means the same source in both loops.
    std::vector<AudioSource*> made;
    for (const Case& c : cases) {
        AudioSource* s = MakeSource({0, 0, c.distance}, nullptr, c.name);
        s->spatialBlend = 1;
        s->Play();
        made.push_back(s);
    }
    world.RunFrames(1);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(VoicesOf(made[i])[0].priorityMuted, !cases[i].sounds) << cases[i].name;
}
