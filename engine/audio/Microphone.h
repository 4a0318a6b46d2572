#pragma once
// Microphone capture of a World: world.Service<Microphone>().
//
// Start records into a mono clip of lengthSec seconds that the recording fills as a ring
// (loop) or once; GetPosition is the frame the next sample goes to. Real capture goes through
// OpenAL's capture devices, read each frame. A headless World (or NB_HEADLESS_AUDIO=1) has no
// real devices: Start logs a warning and gives nullptr. Scripted devices stand in for a
// microphone in tests and headless runs: samples handed to Feed are "heard" at once.
// An empty device name means the first device.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"

namespace engine {

class World;

class Microphone {
public:
    explicit Microphone(World& world);
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    std::vector<std::string> devices() const;
    // nullptr (and a log line) when there is no such device, it cannot be opened, or the length
    // (1..3600 s) or frequency (8000..96000 Hz) is out of range.
    std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
    void End(const std::string& deviceName);
    bool IsRecording(const std::string& deviceName) const;
    // Frame of the recording clip the next sample goes to; 0 when not recording.
    int GetPosition(const std::string& deviceName) const;

    void AddScriptedDevice(std::string name);
    // Hands mono samples to a scripted device; ignored unless it is recording.
    void Feed(const std::string& deviceName, const float* samples, int count);

    // Reads what real devices captured (the World calls it each frame).
    void Poll();

private:
    struct Recording;
    std::string Resolve(const std::string& deviceName) const;
    void Write(Recording& r, const float* samples, int count);

    World& world;
    Connection lateFrameLink;
    bool realDevices = false;
    std::vector<std::string> scripted;
    std::map<std::string, std::unique_ptr<Recording>> recordings;
};

}  // namespace engine
