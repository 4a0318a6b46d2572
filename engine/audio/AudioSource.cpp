/*
 * Turns play, pause, stop and seek calls on a source into calls on the audio service, which runs
 * the voices the source owns. The source registers itself on its first play and unregisters in
 * Detach, after which it stays silent for good.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

AudioSource::~AudioSource() {
    Detach();
}

// Looks the service up once and caches it. After Detach it returns null, so Play and PlayOneShot
// do nothing.
AudioSystem* AudioSource::System() {
    if (!system && !detached) {
        system = &world().Service<AudioSystem>();
        system->Register(this);
    }
    return system;
}

void AudioSource::Detach() {
    if (system) system->Unregister(this);
    system = nullptr;
    detached = true;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* s = System();
    if (!s) return;
    s->Start(*this, main, clip, pendingTime);
    // The start time serves one Play only; a call that returns early above keeps it for the next.
    pendingTime = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !isActiveAndEnabled()) return;
    AudioSystem* s = System();
    if (!s) return;
    // Growing the vector can move the other one-shots, so references to its elements must not be
    // kept across this call.
    AudioVoice& v = oneShots.emplace_back();
    v.oneShot = true;
    v.volumeScale = volumeScale;
    s->Start(*this, v, std::move(oneShotClip), 0.0);
}

void AudioSource::Pause() {
    // Uses the cached pointer, so a source that has never played is not registered just to be
    // paused.
    if (!system) return;
    system->SetPaused(main, true);
    for (auto& v : oneShots) system->SetPaused(v, true);
}

void AudioSource::UnPause() {
    if (!system) return;
    system->SetPaused(main, false);
    for (auto& v : oneShots) system->SetPaused(v, false);
}

void AudioSource::Stop() {
    pendingTime = 0.0f;
    if (!system) return;
    system->StopVoice(main);
    for (auto& v : oneShots) system->StopVoice(v);
    // Cleared only after StopVoice has seen each voice, because the device voice numbers are
    // stored in these elements.
    oneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (main.playing && !main.paused) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [](const AudioVoice& v) { return v.playing && !v.paused; });
}

float AudioSource::time() const {
    // A paused clip still counts as playing here, so its position comes from the service.
    if (main.playing && system) return static_cast<float>(system->VoiceTime(main));
    return pendingTime;
}

void AudioSource::SetTime(float seconds) {
    float t = std::max(seconds, 0.0f);
    if (main.playing && system) {
        system->Seek(main, t);
        return;
    }
    // For a 3 s clip, 5 is stored as 3. Without a clip the value is kept as given.
    if (clip) t = std::min(t, clip->length());
    pendingTime = t;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Detach();
}

}  // namespace engine
