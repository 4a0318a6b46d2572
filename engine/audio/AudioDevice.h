#pragma once
// The sound device behind the audio service, in the service's own terms: voices that play a
// buffer at a gain, pitch and position, and buffers holding a clip's 16-bit samples. Two
// backends: OpenAL (AlDevice: the default output, or a loopback mix into memory) and the
// silent one (SilentDevice: no voices, so every sound runs on the frame clock). Nothing here
// names the sound library, so the service and the clips build without it in sight.
//
// A voice is a number; 0 is "no voice". Every call on a voice the device did not give out,
// or on 0, does nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

// A device copy of a clip's samples; released with the last voice and clip that hold it.
class DeviceBuffer {
public:
    virtual ~DeviceBuffer() = default;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual bool isLoopback() const = 0;
    // Mixes `frames` stereo frames (interleaved left, right) into `out`; loopback only.
    virtual bool Render(float* out, int frames) const = 0;

    // A new voice set up for listener-relative use with the service's own attenuation; 0
    // when the device has no more (the sound then runs on the clock).
    virtual unsigned NewVoice() = 0;
    virtual void DeleteVoice(unsigned voice) = 0;
    // Stopped, with no buffer, not looping, at the start and unfiltered: ready for reuse.
    virtual void ResetVoice(unsigned voice) = 0;

    // Interleaved 16-bit samples of 1 or 2 channels; nullptr when the device refuses them.
    virtual std::shared_ptr<DeviceBuffer> MakeBuffer(const std::int16_t* samples, std::size_t count,
                                                     int channels, int frequency) = 0;
    virtual void SetBuffer(unsigned voice, const DeviceBuffer& buffer) = 0;

    virtual void Play(unsigned voice) = 0;
    virtual void Pause(unsigned voice) = 0;
    virtual void Stop(unsigned voice) = 0;
    virtual VoiceState State(unsigned voice) const = 0;
    virtual float Offset(unsigned voice) const = 0;  // seconds into the buffer
    virtual void SetOffset(unsigned voice, float seconds) = 0;
    // Gain (0 silent), pitch, position relative to the listener, looping.
    virtual void SetParams(unsigned voice, float gain, float pitch, const float position[3],
                           bool looping) = 0;

    // Low-pass filtering: false when the device has none.
    virtual bool hasLowpass() const = 0;
    // A gainHf of 1 or more removes any filter.
    virtual void SetLowpass(unsigned voice, float gainHf) = 0;
};

// The backend a program links: OpenAL (nb_audio, through nb_audio_openal) or none
// (nb_audio_silent, where both give nullptr). nullptr, with `error` set, when no device opens.
std::shared_ptr<AudioDevice> OpenPlaybackDevice(std::string& error);
// A device that mixes into memory on request (Render), stereo float at `frequency`.
std::shared_ptr<AudioDevice> OpenLoopbackDevice(int frequency, std::string& error);

// The silent backend: no voices and no buffers.
class SilentDevice final : public AudioDevice {
public:
    bool isLoopback() const override { return false; }
    bool Render(float*, int) const override { return false; }
    unsigned NewVoice() override { return 0; }
    void DeleteVoice(unsigned) override {}
    void ResetVoice(unsigned) override {}
    std::shared_ptr<DeviceBuffer> MakeBuffer(const std::int16_t*, std::size_t, int, int) override {
        return nullptr;
    }
    void SetBuffer(unsigned, const DeviceBuffer&) override {}
    void Play(unsigned) override {}
    void Pause(unsigned) override {}
    void Stop(unsigned) override {}
    VoiceState State(unsigned) const override { return VoiceState::Stopped; }
    float Offset(unsigned) const override { return 0.0f; }
    void SetOffset(unsigned, float) override {}
    void SetParams(unsigned, float, float, const float[3], bool) override {}
    bool hasLowpass() const override { return false; }
    void SetLowpass(unsigned, float) override {}
};

}  // namespace engine::audio
