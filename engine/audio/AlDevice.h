#pragma once
// The OpenAL backend of the audio device: one device and its context, the EFX entry points and
// the loopback renderer. Kept out of the public headers so that game code never sees AL.
//
// Several Worlds may each own a device in one process; AL state is per context, so every
// entry point here makes its own context current first.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class AlDevice final : public AudioDevice, public std::enable_shared_from_this<AlDevice> {
public:
    // The system's default output device; nullptr (and `error` set) when none opens.
    static std::shared_ptr<AlDevice> OpenPlayback(std::string& error);
    // A device that mixes into memory on request (Render), stereo float at `frequency`.
    static std::shared_ptr<AlDevice> OpenLoopback(int frequency, std::string& error);
    ~AlDevice() override;
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    void MakeCurrent() const;
    int frequency() const { return mixFrequency; }

    bool isLoopback() const override { return loopback; }
    bool Render(float* out, int frames) const override;
    unsigned NewVoice() override;
    void DeleteVoice(unsigned voice) override;
    void ResetVoice(unsigned voice) override;
    std::shared_ptr<DeviceBuffer> MakeBuffer(const std::int16_t* samples, std::size_t count, int channels,
                                             int frequency) override;
    void SetBuffer(unsigned voice, const DeviceBuffer& buffer) override;
    void Play(unsigned voice) override;
    void Pause(unsigned voice) override;
    void Stop(unsigned voice) override;
    VoiceState State(unsigned voice) const override;
    float Offset(unsigned voice) const override;
    void SetOffset(unsigned voice, float seconds) override;
    void SetParams(unsigned voice, float gain, float pitch, const float position[3], bool looping) override;
    bool hasLowpass() const override { return efxFilter != 0; }
    void SetLowpass(unsigned voice, float gainHf) override;

private:
    AlDevice() = default;
    bool CreateContext(const int* attributes, std::string& error);
    void InitEfx();

    void* device = nullptr;   // ALCdevice*
    void* context = nullptr;  // ALCcontext*
    bool loopback = false;
    int mixFrequency = 0;
    unsigned efxFilter = 0;
    struct Entry;  // extension entry points, typed in the .cpp
    std::unique_ptr<Entry> entry;
};

}  // namespace engine::audio
