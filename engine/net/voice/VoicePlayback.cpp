/*
 * Push writes frames into the ring and starts the source once enough are waiting; Update clears
 * what has been played and stops the source after a long quiet. Both work in sample positions that
 * wrap at the ring's end, and a stop resets them so that the next Push begins buffering again.
 */
#include "engine/net/voice/VoicePlayback.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kLead = 3 * kVoiceFrameSamples;  // 60 ms
constexpr float kStopAfter = 0.5f;

}  // namespace

VoicePlayback::VoicePlayback(AudioSource& s) : source(&s) {
    clip = AudioClip::Create("Voice", kVoiceSampleRate, 1, kVoiceSampleRate);
}

int VoicePlayback::PlayPosition() const {
    AudioSource* s = source.get();
    if (!s || !clip) return 0;
    auto p = static_cast<int>(std::lround(static_cast<double>(s->time()) * kVoiceSampleRate));
    // Rounding at the very end of the clip can give the ring length itself, which wraps to 0.
    return ((p % clip->samples()) + clip->samples()) % clip->samples();
}

void VoicePlayback::Silence(int from, int to) {
    const int ring = clip->samples();
    // From 47000 to 500 in a ring of 48000 is 1500 samples; equal positions mean nothing to clear,
    // not a whole lap.
    int count = ((to - from) % ring + ring) % ring;
    if (count == 0) return;
    std::vector<float> zeros(static_cast<std::size_t>(count), 0.0f);
    clip->SetData(zeros.data(), count, from);
}

void VoicePlayback::Push(std::span<const float> frame) {
    AudioSource* s = source.get();
    if (!s || !clip || frame.size() != static_cast<std::size_t>(kVoiceFrameSamples)) return;
    quietFor = 0;
    const int ring = clip->samples();
    if (started) {
        // Arrivals slower than playback leave the writer behind the play head: catch up.
        int ahead = ((writePosition - PlayPosition()) % ring + ring) % ring;
        // Being behind shows up as a very large lead: 100 samples late reads as 47900 ahead.
        // Anything over half the ring is therefore taken as late.
        if (ahead > ring / 2) writePosition = (PlayPosition() + kLead) % ring;
    }
    clip->SetData(frame.data(), kVoiceFrameSamples, writePosition);
    writePosition = (writePosition + kVoiceFrameSamples) % ring;
    if (started) return;
    buffered += kVoiceFrameSamples;
    // Playback starts with the third frame, when 2880 samples are waiting.
    if (buffered < kLead) return;
    s->clip = clip;
    s->loop = true;
    s->SetTime(0);
    s->Play();
    started = true;
    silencedUpTo = 0;
}

void VoicePlayback::Update(float seconds) {
    AudioSource* s = source.get();
    if (!s || !clip || !started) return;
    int played = PlayPosition();
    Silence(silencedUpTo, played);
    silencedUpTo = played;
    quietFor += seconds;
    if (quietFor < kStopAfter) return;
    s->Stop();
    // The whole ring is cleared because writing restarts at 0, and old sound further on would
    // otherwise be heard again.
    std::vector<float> zeros(static_cast<std::size_t>(clip->samples()), 0.0f);
    clip->SetData(zeros.data(), clip->samples(), 0);
    started = false;
    buffered = 0;
    writePosition = 0;
}

}  // namespace engine
