/*
 * Runs two sound components inside a test world: a click player whose PlayAudio leaves behind a
 * separate object that outlives scene loads, and a tone generator that builds its own clips and
 * hands one to an AudioSource. The click tests load a scene, play, and then count living objects
 * by name while simulated time passes. The tone tests check the pitch and waveform functions with
 * no world at all, then step frames to see when the generator rebuilds, swaps and starts its
 * clips. Each test builds its own world, so nothing has to be reset between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/world/AudioDontDestroyOnload.h"
#include "game/world/AudioGenerator.h"
#include "game/world/AudioObject.h"
#include "tests/support/TestWorld.h"

namespace {

using game::AudioDontDestroyOnload;
using game::AudioGenerator;

// The setup function captures the shared pointer by value, so the prefab keeps the clip alive for
// as long as it can still be instantiated.
engine::Prefab ClickPrefab(std::shared_ptr<engine::AudioClip> clip) {
    return engine::Prefab{"Click template", [clip](engine::GameObject& g) {
                              auto* s = g.AddComponent<engine::AudioSource>();
                              s->clip = clip;
                              // With automatic play off, a source found playing was started by
                              // PlayAudio.
                              s->playOnAwake = false;
                          }};
}

std::shared_ptr<engine::AudioClip> Silence(const std::string& name, float seconds) {
    // At 1000 samples per second one mono sample lasts a millisecond, so 0.3 s gives 300 samples
    // and 2.5 s gives 2500.
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000.0f), 1, 1000);
}

int CountNamed(engine::World& world, const std::string& name) {
    int n = 0;
    // The condition adds 0 or 1; objects that are listed but no longer alive do not count.
    for (engine::GameObject* g : world.AllGameObjects()) n += g->IsAlive() && g->name() == name;
    return n;
}

// Two scenes, "A" holding the click component, and "B" empty.
struct ClickWorld : nbtest::QuietWorld {
    std::shared_ptr<engine::AudioClip> clip;
    // Set when scene A is built and owned by the world. Loading scene B destroys the object, so
    // the pointer must not be used after that.
    AudioDontDestroyOnload* click = nullptr;

    // The scene callback captures this, so a ClickWorld has to stay where it was built. The clip
    // is initialised before the body runs, which lets the callback read it during the load.
    explicit ClickWorld(std::shared_ptr<engine::AudioClip> c) : clip(std::move(c)) {
        world.scenes().RegisterScene("A", [this](engine::World& w) {
            click = w.CreateGameObject("Click sound")->AddComponent<AudioDontDestroyOnload>();
            click->audioPrefab = ClickPrefab(clip);
        });
        world.scenes().RegisterScene("B", [](engine::World&) {});
        world.scenes().LoadScene("A");
        // Frames run before the constructor returns, so a test finds click set and instance()
        // pointing to it.
        world.RunFrames(2);
    }
};

TEST(AudioDontDestroyOnload, TheClickIsRemovedAfterItsClipButNoSoonerThanOneSecond) {
    struct Case {
        float clipSeconds;
        float removedAfter;
    };
    // The lifetime is the longer of the clip and one second: 0.3 s is raised to 1.0 s, while 2.5 s
    // stays as it is.
    for (const Case& c : {Case{0.3f, 1.0f}, Case{2.5f, 2.5f}}) {
        ClickWorld w(Silence("Tick", c.clipSeconds));
        ASSERT_EQ(AudioDontDestroyOnload::instance(), w.click);
        AudioDontDestroyOnload::instance()->PlayAudio();
        EXPECT_EQ(CountNamed(w.world, "Tick"), 1);  // named after its clip
        // The object is looked for 0.1 s before and 0.1 s after the expected moment, so 2.4 s and
        // 2.6 s for the longer clip. The margin absorbs the length of a frame.
        w.world.RunSeconds(c.removedAfter - 0.1f);
        EXPECT_EQ(CountNamed(w.world, "Tick"), 1) << c.clipSeconds;
        w.world.RunSeconds(0.2f);
        EXPECT_EQ(CountNamed(w.world, "Tick"), 0) << c.clipSeconds;
    }
}

TEST(AudioDontDestroyOnload, TheShippedClickSurvivesASceneLoad) {
    engine::Log log;
    auto clip = engine::AudioClip::LoadFile(std::string(NB_CONTENT_DIR) + "/sounds/ui/Click.ogg", log);
    ASSERT_NE(clip, nullptr);
    // The final wait relies on this: a clip under one second is removed at the one-second minimum.
    ASSERT_LT(clip->length(), 1.0f);
    ClickWorld w(clip);
    w.click->PlayAudio();
    w.click->PlayAudio();  // two quick clicks overlap
    auto* source = w.world.Find("Click")->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(CountNamed(w.world, "Click"), 2);
    w.world.scenes().LoadScene("B");
    w.world.RunFrames(5);
    EXPECT_EQ(w.world.scenes().activeScene().name(), "B");
    EXPECT_EQ(CountNamed(w.world, "Click sound"), 0);  // the scene's own object went
    EXPECT_EQ(CountNamed(w.world, "Click"), 2);
    // The five frames above already count towards the age of both copies, so one more second takes
    // them past their removal.
    w.world.RunSeconds(1.0f);
    EXPECT_EQ(CountNamed(w.world, "Click"), 0);
}

TEST(AudioGenerator, FrequencyFollowsTheLevel) {
    AudioGenerator g;
    for (auto [level, hz] : {std::pair{0.0f, 1000.0f}, {0.5f, 550.0f}, {1.0f, 100.0f}}) {
        g.level = level;
        EXPECT_FLOAT_EQ(g.Frequency(), hz) << level;
    }
}

TEST(AudioGenerator, Waveforms) {
    for (float f : {100.0f, 550.0f, 1000.0f}) {
        EXPECT_EQ(AudioGenerator::SquareSample(f, 0), -1.0f);
        EXPECT_EQ(AudioGenerator::SawtoothSample(f, 0), -1.0f);
        EXPECT_EQ(AudioGenerator::TriangleSample(f, 0), -1.0f);
    }
    // Half a period of 550 Hz at 44000 samples per second is 40 samples.
    EXPECT_EQ(AudioGenerator::SquareSample(550.0f, 40), -1.0f);
    // The square flips after sample 40, not on it. Sample 80 completes the period and is low
    // again, like sample 0.
    EXPECT_EQ(AudioGenerator::SquareSample(550.0f, 41), 1.0f);
    EXPECT_EQ(AudioGenerator::SquareSample(550.0f, 80), -1.0f);
    // The sawtooth climbs from -1 over the whole period and crosses zero halfway; the triangle
    // reaches its peak there, so its zero lies at a quarter, sample 20.
    EXPECT_FLOAT_EQ(AudioGenerator::SawtoothSample(550.0f, 40), 0.0f);
    EXPECT_FLOAT_EQ(AudioGenerator::TriangleSample(550.0f, 40), 1.0f);
    EXPECT_FLOAT_EQ(AudioGenerator::TriangleSample(550.0f, 20), 0.0f);
}

// Members are initialised in the order they are declared: MakeSource needs object, and the source
// is in place before the generator is added.
struct ToneWorld : nbtest::QuietWorld {
    engine::GameObject* object = world.CreateGameObject("Tone");
    engine::AudioSource* source = MakeSource();
    AudioGenerator* tone = object->AddComponent<AudioGenerator>();

    engine::AudioSource* MakeSource() {
        auto* s = object->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

TEST(AudioGenerator, BuildsThreeOneSecondClipsAndStartsInRectangleMode) {
    ToneWorld w;
    w.world.RunFrames(1);
    for (int mode = 0; mode < 3; ++mode) {
        auto clip = w.tone->Clip(mode);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "Test");
        EXPECT_EQ(clip->samples(), 44000);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44000);
        EXPECT_EQ(clip->data()[0], -1.0f);
    }
    // A flip between samples 40 and 41 fits 550 Hz, the pitch of level 0.5, although this test
    // sets no level.
    EXPECT_EQ(w.tone->Clip(0)->data()[40], -1.0f);
    EXPECT_EQ(w.tone->Clip(0)->data()[41], 1.0f);
    EXPECT_EQ(w.source->clip, w.tone->Clip(0));
    EXPECT_FALSE(w.source->isPlaying());  // no change yet, no playback
}

TEST(AudioGenerator, ASceneModeOtherThanRectangleStartsTheRectangleTone) {
    ToneWorld w;
    // Set before the first frame. The mode falls back to rectangle, but unlike an untouched
    // generator this one ends up playing.
    w.tone->soundMode = AudioGenerator::triangle;
    w.world.RunFrames(2);
    EXPECT_EQ(w.tone->soundMode, AudioGenerator::rectangle);
    EXPECT_EQ(w.source->clip, w.tone->Clip(0));
    EXPECT_TRUE(w.source->isPlaying());
}

TEST(AudioGenerator, ModeChangesSwitchTheClip) {
    ToneWorld w;
    w.world.RunFrames(1);
    // SetMode swaps the clip at once, with no frame in between; playback is checked only after the
    // next frame.
    w.tone->SetMode(2);
    EXPECT_EQ(w.source->clip, w.tone->Clip(2));
    w.world.RunFrames(1);
    EXPECT_TRUE(w.source->isPlaying());
    // A mode without a clip is stored as given, yet the source keeps its last clip and goes on
    // playing, also after a further frame.
    w.tone->SetMode(5);
    EXPECT_EQ(w.tone->soundMode, 5);
    EXPECT_EQ(w.source->clip, w.tone->Clip(2));
    w.world.RunFrames(1);
    EXPECT_EQ(w.source->clip, w.tone->Clip(2));
    EXPECT_TRUE(w.source->isPlaying());
}

TEST(AudioGenerator, ALevelChangeRebuildsAndReleasesTheOldClips) {
    ToneWorld w;
    w.world.RunFrames(1);
    // Weak pointers do not keep the clips alive, so they expire only once the generator and the
    // source have both let go.
    std::weak_ptr<engine::AudioClip> old[3] = {w.tone->Clip(0), w.tone->Clip(1), w.tone->Clip(2)};
    w.tone->level = 1.0f;  // 100 Hz: half a period is 220 samples
    w.world.RunFrames(1);
    for (auto& o : old) EXPECT_TRUE(o.expired());
    EXPECT_EQ(w.source->clip, w.tone->Clip(0));
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_EQ(w.tone->Clip(0)->data()[220], -1.0f);
    EXPECT_EQ(w.tone->Clip(0)->data()[221], 1.0f);
}

}  // namespace
