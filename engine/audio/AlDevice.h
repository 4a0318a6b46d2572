#pragma once
// The OpenAL side of the audio service: one device and its context, the EFX entry points and
// the loopback renderer. Kept out of the public headers so that game code never sees AL.
//
// Several Worlds may each own a device in one process; AL state is per context, so every
// entry point here makes its own context current first.
#include <memory>
#include <string>

namespace engine::audio {

class AlDevice {
public:
    // The system's default output device; nullptr (and `error` set) when none opens.
    static std::shared_ptr<AlDevice> OpenPlayback(std::string& error);
    // A device that mixes into memory on request (RenderLoopback), stereo float at `frequency`.
    static std::shared_ptr<AlDevice> OpenLoopback(int frequency, std::string& error);
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    void MakeCurrent() const;
    bool isLoopback() const { return loopback; }
    int frequency() const { return mixFrequency; }
    // Mixes `frames` stereo frames (interleaved left, right) into `out`; loopback only.
    bool Render(float* out, int frames) const;

    // A new AL source set up for listener-relative use with our own attenuation; 0 when the
    // device has no more.
    unsigned NewSource() const;
    void DeleteSource(unsigned source) const;

    // EFX low-pass: false when the device has no EFX.
    bool hasEfx() const { return efxFilter != 0; }
    // Sets the shared low-pass filter to these gains and attaches it to `source`; a gainHf of 1
    // or more detaches any filter.
    void SetDirectLowpass(unsigned source, float gainHf) const;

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

// An AL buffer owned by a clip (and held by the voices playing it); deleted with its device's
// context current, or forgotten when the device is gone already.
struct AlBuffer {
    std::weak_ptr<AlDevice> device;
    unsigned id = 0;
    AlBuffer() = default;
    AlBuffer(const AlBuffer&) = delete;
    AlBuffer& operator=(const AlBuffer&) = delete;
    ~AlBuffer();
};

}  // namespace engine::audio
