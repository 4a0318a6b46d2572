// Voice: Opus frames of a synthetic tone from one room member reach the others, decoded per
// sender, with lost frames concealed and late ones dropped.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/net/Voice.h"
#include "engine/net/voice/MicrophoneVoiceSource.h"
#include "engine/net/voice/VoicePlayback.h"
#include "tests/net/RoomTestServer.h"

using namespace engine;
using nbtest::PumpFor;
using nbtest::PumpUntil;
using nbtest::RoomTestClient;
using nbtest::RoomTestServer;

namespace {

// Root mean square of the samples, summed in double to keep precision over a whole frame. The span
// must not be empty, or the division gives NaN. A sine with a peak of 0.5 comes to about 0.35.
float Rms(std::span<const float> pcm) {
    double sum = 0;
    for (float s : pcm) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())));
}

}  // namespace

// One encoder and one decoder run through all 50 frames, one second of speech, because Opus
// carries state from frame to frame.
TEST(Voice, AToneSurvivesOpusAtTheVoiceRate) {
    SyntheticVoiceSource tone(440, 0.5f);
    VoiceEncoder encoder;
    VoiceDecoder decoder;
    ASSERT_TRUE(encoder.ok() && decoder.ok());
    std::array<float, kVoiceFrameSamples> in, out;
    std::size_t bytes = 0;
    float rms = 0;
    for (int i = 0; i < 50; ++i) {
        tone.NextFrame(in);
        std::vector<std::uint8_t> packet = encoder.Encode(in);
        ASSERT_FALSE(packet.empty());
        bytes += packet.size();
        ASSERT_TRUE(decoder.Decode(packet, out));
        // Overwritten on each pass, so the check below sees the last frame, after the codec has
        // settled. Loudness is compared instead of samples because Opus is lossy and delays the
        // signal.
        rms = Rms(out);
    }
    EXPECT_LE(bytes / 50, 80u) << "about 60 bytes a frame at 24 kbit/s";
    EXPECT_NEAR(rms, Rms(in), 0.15f) << "the tone comes through";
    EXPECT_TRUE(decoder.Decode({}, out)) << "a lost frame is concealed";
    // An empty packet means a loss and succeeds with made-up sound; bytes that are there but do
    // not decode must be reported as a failure.
    const std::uint8_t junk[] = {0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(decoder.Decode(junk, out));
}

TEST(Voice, FramesReachEveryOtherMemberWhileSending) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port()), c(server.port());
    std::vector<RoomTestClient*> all{&a, &b, &c};
    ASSERT_TRUE(PumpUntil(all, [&] { return a->IsConnected() && b->IsConnected() && c->IsConnected(); }));
    ASSERT_TRUE(a->CreateRoom("Map1_voice", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return a->InRoom(); }));
    for (RoomTestClient* x : {&b, &c}) ASSERT_TRUE((*x)->JoinRoom("Map1_voice", 1));
    // Also waits until the sender itself lists three users, so that nobody is still joining when
    // the first frame goes out.
    ASSERT_TRUE(PumpUntil(all, [&] { return b->InRoom() && c->InRoom() && a->users().size() == 3; }));

    VoiceChannel va(*a.client, a.world.log()), vb(*b.client, b.world.log()), vc(*c.client, c.world.log());
    SyntheticVoiceSource tone;
    va.SetSource(&tone);
    float loudest = 0;
    Connection sub = vb.onFrame.Subscribe(
        [&](const std::string&, std::span<const float> pcm) { loudest = std::max(loudest, Rms(pcm)); });

    // 0.2 s would be worth ten frames. None may go out now, and none may be saved up either: the
    // count of exactly 50 further down would then be exceeded.
    va.Update(0.2f);
    EXPECT_EQ(va.framesSent(), 0) << "the microphone button is off";
    va.SetSending(true);
    // Each update hands the channel one frame's worth of time, while only about 2 ms of real time
    // is pumped, so this second of speech is sent faster than it would be spoken.
    for (int i = 0; i < 50; ++i) {
        va.Update(0.02f);
        PumpFor(all, 0.002);
    }
    EXPECT_EQ(va.framesSent(), 50);
    // Voice rides the unreliable channel, which sheds frames when the machine is loaded (the
    // sanitizer build): keep talking at the voice rate until both have heard most of a second.
    auto heard = [&] {
        return vb.framesReceived(a->userName()) >= 45 && vc.framesReceived(a->userName()) >= 45;
    };
    PumpFor(all, 0.2);
    // The bound ends the wait after about 20 s of pumping if the frames never arrive; the
    // assertion below then fails.
    for (int i = 0; i < 1000 && !heard(); ++i) {
        va.Update(0.02f);
        PumpFor(all, 0.02);
    }
    ASSERT_TRUE(heard());
    EXPECT_EQ(va.framesReceived(a->userName()), 0) << "no echo of one's own voice";
    // The loudest frame is taken, since single frames may be quiet, such as the first ones out of
    // the decoder.
    EXPECT_GT(loudest, 0.1f);
}

TEST(Voice, LostFramesAreConcealedAndLateOnesDropped) {
    RoomTestServer server;
    RoomTestClient a(server.port()), b(server.port());
    std::vector<RoomTestClient*> all{&a, &b};
    ASSERT_TRUE(PumpUntil(all, [&] { return a->IsConnected() && b->IsConnected(); }));
    ASSERT_TRUE(a->CreateRoom("Map1_gaps", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return a->InRoom(); }));
    ASSERT_TRUE(b->JoinRoom("Map1_gaps", 1));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->InRoom(); }));

    VoiceChannel vb(*b.client, b.world.log());
    int played = 0;
    Connection sub = vb.onFrame.Subscribe([&](const std::string&, std::span<const float>) { ++played; });
    SyntheticVoiceSource tone;
    VoiceEncoder encoder;
    std::array<float, kVoiceFrameSamples> pcm;
    // Frames go out through SendVoice directly, so that the test picks the sequence numbers. After
    // 65535 the 16-bit counter continues at 0, which must not look like a step back. The jump from
    // 0 to 3 leaves 1 and 2 missing, and both are concealed when 3 arrives. Frame 1 then comes too
    // late, as its place has already been played.
    for (std::uint16_t seq : {65534, 65535, 0, 3, 1}) {  // across the wrap, two lost, one late
        tone.NextFrame(pcm);
        a->SendVoice(seq, encoder.Encode(pcm));
        PumpFor(all, 0.02);
    }
    ASSERT_TRUE(PumpUntil(all, [&] { return vb.framesReceived(a->userName()) == 4; }));
    // The count reaches 4 before the late frame needs to have arrived. Pumping on gives it time to
    // show up and be counted wrongly.
    PumpFor(all, 0.05);
    EXPECT_EQ(vb.framesReceived(a->userName()), 4) << "the late frame 1 is dropped";
    EXPECT_EQ(played, 6) << "four frames and two concealed";
}

TEST(Voice, TheMicrophoneGivesEveryCapturedFrameOnce) {
    World world(nbtest::QuietOptions());
    Microphone& mic = world.Service<Microphone>();
    mic.AddScriptedDevice("test mic");
    MicrophoneVoiceSource source(mic, "test mic");
    ASSERT_TRUE(source.Start());
    std::array<float, kVoiceFrameSamples> frame;
    EXPECT_FALSE(source.NextFrame(frame)) << "nothing captured yet";

    // Two whole frames and a remainder of 100 samples. The repeating pattern gives neighbouring
    // samples different values, so a read that is off by one shows: heard[8] is 0.1, heard[7] is
    // 0.
    std::vector<float> heard(kVoiceFrameSamples * 2 + 100);
    for (std::size_t i = 0; i < heard.size(); ++i) heard[i] = static_cast<float>(i % 7) / 10;
    mic.Feed("test mic", heard.data(), static_cast<int>(heard.size()));
    ASSERT_TRUE(source.NextFrame(frame));
    EXPECT_FLOAT_EQ(frame[8], heard[8]);
    ASSERT_TRUE(source.NextFrame(frame));
    // The second frame begins exactly where the first one ended, with nothing skipped or repeated.
    EXPECT_FLOAT_EQ(frame[0], heard[kVoiceFrameSamples]);
    EXPECT_FALSE(source.NextFrame(frame)) << "100 samples are not a frame";

    // Far behind: only the newest frame goes out.
    std::vector<float> burst(kVoiceSampleRate * 3 / 4, 0.5f);
    // The burst is 0.75 s long, or 37.5 frames. Its last sample is marked, so finding 0.25 at the
    // end of the returned frame proves that it is the newest one. The next call finds nothing, so
    // the backlog was discarded and not queued.
    burst.back() = 0.25f;
    mic.Feed("test mic", burst.data(), static_cast<int>(burst.size()));
    ASSERT_TRUE(source.NextFrame(frame));
    EXPECT_FLOAT_EQ(frame[kVoiceFrameSamples - 1], 0.25f);
    EXPECT_FALSE(source.NextFrame(frame));

    source.Stop();
    EXPECT_FALSE(mic.IsRecording("test mic"));
}

TEST(Voice, PlaybackBuffersAheadSilencesWhatPlayedAndStopsWhenQuiet) {
    World world(nbtest::QuietOptions());
    WorldScope scope(world);
    auto* source = world.CreateGameObject("Voice")->AddComponent<AudioSource>();
    // Playback must be started by Push alone, or the check for the 60 ms of buffering would mean
    // nothing.
    source->playOnAwake = false;
    VoicePlayback playback(*source);
    std::vector<float> frame(kVoiceFrameSamples, 0.5f);

    playback.Push(frame);
    playback.Push(frame);
    EXPECT_FALSE(source->isPlaying()) << "60 ms are buffered first";
    playback.Push(frame);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, playback.ring());
    EXPECT_TRUE(source->loop);

    world.Frame(0.02f);
    playback.Update(0.02f);
    // What played is silent now; what waits still sounds.
    std::span<const float> ring = playback.ring()->data();
    int head = static_cast<int>(source->time() * kVoiceSampleRate);
    // Keeps the index head - 100 below from going negative.
    ASSERT_GT(head, 100);
    EXPECT_EQ(ring[static_cast<std::size_t>(head - 100)], 0.0f);
    // Ten samples before the end of the three pushed frames, which is about 40 ms ahead of the
    // play head.
    EXPECT_EQ(ring[static_cast<std::size_t>(3 * kVoiceFrameSamples - 10)], 0.5f);

    // A frame after a gap goes ahead of the play head, not behind it.
    for (int i = 0; i < 7; ++i) {
        world.Frame(0.02f);
        playback.Update(0.02f);
    }
    std::vector<float> late(kVoiceFrameSamples, 0.25f);
    playback.Push(late);
    head = static_cast<int>(source->time() * kVoiceSampleRate);
    // The late frame is placed three frames ahead of the play head, the same 60 ms lead as at the
    // start; this looks ten samples into it. Its value of 0.25 tells it from the older 0.5.
    EXPECT_EQ(ring[static_cast<std::size_t>(head + 3 * kVoiceFrameSamples + 10)], 0.25f);

    // 0.6 s in total. The late frame ends about 0.08 s in, which leaves 0.52 s of quiet, just over
    // the limit. The source loops, so it would not stop by itself.
    for (int i = 0; i < 30; ++i) {
        world.Frame(0.02f);
        playback.Update(0.02f);
    }
    EXPECT_FALSE(source->isPlaying()) << "stopped after half a second of quiet";
    EXPECT_FALSE(playback.playing());
}
