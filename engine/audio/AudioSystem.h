#pragma once
// The audio service of a World: world.Service<AudioSystem>().
//
// Backends:
//   Real      the default output device (OpenAL). When the World is headless, when
//             NB_HEADLESS_AUDIO=1 is set, or when no device opens, the service runs Headless
//             instead and says so in one log line; the game goes on silent.
//   Loopback  a real OpenAL mix rendered into memory by RenderLoopback (tests).
//   Headless  no device: sources are driven by the frame clock (unscaled time × pitch), so a
//             source still knows its clip, time and whether it plays; loops wrap, clips and
//             one-shots end on time.
// Audio runs in unscaled time, as sound does: a time scale of 0 does not pause it.
// Each frame (World::onLateFrame) the service reads the listener, works out every voice's
// gain and pan (see AudioSource.h), mutes voices beyond maxVoices by priority, and pushes it
// all to the device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class AudioListener;
namespace audio {
class AudioDevice;
}

enum class AudioBackend { Real, Loopback, Headless };
const char* AudioBackendName(AudioBackend backend);

// What one voice does this frame, for tests and the debug console.
struct AudioVoiceInfo {
    const AudioSource* source = nullptr;
    std::string clipName;
    bool oneShot = false;
    float time = 0.0f;
    float pitch = 1.0f;
    float gain = 0.0f;           // final gain, 0 when muted
    float pan = 0.0f;            // -1 left .. 1 right, as heard
    bool muted = false;          // by mute or by the voice limit
    bool priorityMuted = false;  // by the voice limit only
    bool paused = false;
    float lowpassCutoff = 0.0f;  // Hz; 0 when no low-pass applies
};

class AudioSystem {
public:
    static constexpr int kLoopbackFrequency = 44100;

    explicit AudioSystem(World& world);
    AudioSystem(World& world, AudioBackend wanted);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend backend() const { return active; }
    // Mixes `frames` stereo frames (left, right interleaved) of the current sound into
    // stereoOut at kLoopbackFrequency; false (and silence) unless the backend is Loopback.
    bool RenderLoopback(float* stereoOut, int frames);

    // Voices that may sound at once; the rest are muted by priority.
    int maxVoices = 32;
    // Scales every source (the game's master volume).
    float masterVolume = 1.0f;

    // Every playing or paused voice, as of the last update.
    std::vector<AudioVoiceInfo> ActiveVoices() const;
    // Runs one update of `deltaSeconds` (the World calls it each frame with the unscaled
    // frame time).
    void Update(float deltaSeconds);

    // Where sources are heard from this frame.
    Vector3 listenerPosition() const { return listenerPos; }
    Quaternion listenerRotation() const { return listenerRot; }

private:
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioLowPassFilter;

    void Init(AudioBackend wanted);
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void RegisterListener(AudioListener* listener);

    // Operations of AudioSource.
    void Start(AudioSource& source, AudioVoice& voice, std::shared_ptr<AudioClip> clip, double startTime);
    void StopVoice(AudioVoice& voice);
    void SetPaused(AudioVoice& voice, bool paused);
    void Seek(AudioVoice& voice, double seconds);
    double VoiceTime(const AudioVoice& voice) const;

    void ReadListener();
    // Advances or reads back the voice's clock; false once it has finished.
    bool Advance(AudioVoice& voice, bool looping, float pitch, float deltaSeconds);
    void Shape(const AudioSource& source, AudioVoice& voice);               // gain, pan, filter
    void Push(const AudioSource& source, AudioVoice& voice, bool looping);  // to the device
    void ApplyVoiceLimit();
    struct VoiceCandidate {
        AudioVoice* voice;
        int priority;
        std::uint64_t order;  // the source's registration order, unique
        std::size_t index;    // the voice within its source: 0 the main one, then one-shots
    };
    unsigned AcquireVoice();
    void ReleaseVoice(unsigned source);

    World& world;
    Connection lateFrameLink;
    AudioBackend active = AudioBackend::Headless;
    std::shared_ptr<audio::AudioDevice> device;  // the silent one when no sound plays
    std::vector<AudioSource*> sources;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<unsigned> freeVoices;
    std::vector<VoiceCandidate> audible;  // ApplyVoiceLimit's list, kept to spare an allocation
    std::uint64_t nextOrder = 1;
    Vector3 listenerPos{};
    Quaternion listenerRot{};
    bool efxMissingLogged = false;
    int filtersOn = 0;  // AudioLowPassFilters active and enabled anywhere in the World
};

}  // namespace engine
