#pragma once
// A sound emitter on a GameObject: plays its clip (Play, with loop and a start time) and any
// number of overlapping one-shots (PlayOneShot), at its transform's position.
//
// Loudness is worked out by the audio service each frame, not by the sound device:
//   gain = volume × Lerp(1, rolloff(distance), spatialBlend)
// where rolloff is 1 up to minDistance and then falls as rolloffMode says: Logarithmic
// (minDistance / distance, held from maxDistance on), Linear (to 0 at maxDistance), or Custom
// (customRolloffCurve evaluated at distance / maxDistance). Linear and Custom are silent beyond
// maxDistance. A spatialBlend of 0 is 2D (panned by panStereo, no distance), 1 fully 3D.
//
// When more sources sound than the service has voices, the ones with the highest priority
// number (0 most important, 256 least) are muted; they keep their place in time.
// A disabled or inactive source is silent: OnDisable stops it; OnEnable plays it when
// playOnAwake is set.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;
namespace audio {
class DeviceBuffer;
}

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// One playing sound of a source: its main clip or a one-shot. Kept by the source, run by the
// audio service.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<audio::DeviceBuffer> buffer;  // device copy bound to deviceVoice
    unsigned deviceVoice = 0;  // the device voice; 0: clock-driven (silent, or out of device voices)
    std::uint64_t clipVersion = 0;
    bool monoCopy = false;  // plays the clip's mono down-mix (3D)
    double time = 0;        // seconds into the clip
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool playing = false;  // started and not yet finished or stopped
    bool paused = false;
    // Worked out each frame.
    bool priorityMuted = false;
    float gain = 0.0f;
    float pan = 0.0f;
    float lowpassCutoff = 0.0f;
    float devicePosition[3] = {0.0f, 0.0f, -1.0f};
};

class AudioSource : public Component {
public:
    NB_TYPENAME(AudioSource)
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;  // changing it stops the playing clip (one-shots go on)
    float volume = 1.0f;              // 0..1
    float pitch = 1.0f;               // speed factor, 0..3 (negative values play forward too)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
    float panStereo = 0.0f;     // -1 left .. 1 right, for the 2D part
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Gain over distance / maxDistance (0..1), for AudioRolloffMode::Custom.
    AnimationCurve customRolloffCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    int priority = 128;  // 0..256, lower is more important

    // Plays `clip` from the start (or from the time set while stopped); restarts when playing.
    void Play();
    // Plays `oneShotClip` once on top of whatever plays; volumeScale multiplies volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    // True while the clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    // Playback position of the clip, seconds. Set while stopped, it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* System();
    void Detach();

    AudioSystem* system = nullptr;
    bool detached = false;  // the service is gone: never look it up again
    AudioVoice main;
    std::vector<AudioVoice> oneShots;
    float pendingTime = 0.0f;
    std::uint64_t order = 0;  // registration order: ties in priority
};

}  // namespace engine
