// A chasing nextbot is heard growing louder as it closes in: on the Yard, one fast nextbot
// runs from the farthest spawn point at a player standing still, and its looping voice, as
// the audio service works it out at the listener (the player's camera), gains as it nears.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/world/WorldSettingsManager.h"
#include "tests/e2e/GameFixture.h"

namespace {

struct Sample {
    float distance = 0.0f;
    float gain = 0.0f;
    bool voiced = false;
};

const engine::AudioVoiceInfo* VoiceOf(const std::vector<engine::AudioVoiceInfo>& voices,
                                      const engine::AudioSource* source) {
    for (const auto& v : voices)
        if (v.source == source && !v.oneShot) return &v;
    return nullptr;
}

// Pearson correlation of the two columns.
float Correlation(const std::vector<Sample>& s) {
    const float n = static_cast<float>(s.size());
    float md = 0, mg = 0;
    for (const auto& x : s) md += x.distance, mg += x.gain;
    md /= n;
    mg /= n;
    float sdg = 0, sdd = 0, sgg = 0;
    for (const auto& x : s) {
        sdg += (x.distance - md) * (x.gain - mg);
        sdd += (x.distance - md) * (x.distance - md);
        sgg += (x.gain - mg) * (x.gain - mg);
    }
    return (sdd > 0 && sgg > 0) ? sdg / std::sqrt(sdd * sgg) : 0.0f;
}

TEST(NextbotSound, GrowsLouderAsTheChaserClosesIn) {
    e2e::GameOptions o;
    o.scene = "Yard";
    o.nextbots = "4:1";  // one of the fast tier, so the approach fits a few seconds
    o.seed = 5;
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    engine::World& world = g.world;
    auto* settings = game::WorldSettingsManager::instance();
    ASSERT_NE(settings, nullptr);
    settings->SetPlayerGodMode(true);  // the catch is not what this looks at

    auto* controller = game::NextbotsController::instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->nextbots.size(), 1u);
    game::Nextbot* nb = controller->nextbots[0].get();
    ASSERT_NE(nb, nullptr);
    const engine::AudioSource* source = nb->ad.get();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);

    auto& audio = world.Service<engine::AudioSystem>();
    // From the nextbot spawn point farthest from the player, so the approach is long enough
    // to hear it grow.
    const engine::Vector3 at = g.player->transform().position();
    engine::Transform* start = nullptr;
    for (const auto& p : nb->respawnPoints)
        if (p && (!start || engine::Vector3::Distance(p->position(), at) >
                                engine::Vector3::Distance(start->position(), at)))
            start = p.get();
    ASSERT_NE(start, nullptr);
    nb->Teleport(start->position());
    std::vector<Sample> samples;
    // A sample every 0.25 s (12.5 frames: alternate 12 and 13) for at most 30 s of game time,
    // until the nextbot is at arm's length.
    for (int i = 0; i < 120; ++i) {
        world.RunFrames(i % 2 ? 13 : 12);
        Sample s;
        s.distance = engine::Vector3::Distance(nb->transform().position(), audio.listenerPosition());
        const std::vector<engine::AudioVoiceInfo> voices = audio.ActiveVoices();
        if (const auto* v = VoiceOf(voices, source)) {
            s.voiced = !v->muted && !v->paused;
            s.gain = v->gain;
        }
        samples.push_back(s);
        if (s.distance < 2.5f) break;
    }

    std::ostringstream trace;
    for (const auto& s : samples)
        trace << " " << s.distance << "m:" << s.gain << (s.voiced ? "" : "(silent)");
    SCOPED_TRACE("distance:gain" + trace.str());
    RecordProperty("distanceGain", trace.str());

    ASSERT_GE(samples.size(), 8u);
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_TRUE(samples[i].voiced) << "sample " << i;

    auto farthest = std::max_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        return a.distance < b.distance;
    });
    auto nearest = std::min_element(samples.begin(), samples.end(),
                                    [](const Sample& a, const Sample& b) { return a.distance < b.distance; });
    EXPECT_LT(nearest->distance, 4.0f) << "it never closed in";
    EXPECT_GT(farthest->distance, nearest->distance + 10.0f) << "it started too close to tell";
    EXPECT_GT(nearest->gain, 0.3f);
    EXPECT_GT(nearest->gain, farthest->gain + 0.2f);
    EXPECT_LT(Correlation(samples), -0.8f);
    // Nearer is never quieter: the gain follows the distance, whichever way the chase goes.
    for (const auto& a : samples)
        for (const auto& b : samples)
            if (a.distance < b.distance - 0.5f) {
                EXPECT_GE(a.gain, b.gain) << a.distance << " m against " << b.distance << " m";
            }
}

}  // namespace
