#pragma once
// The microphone as the voice's frame source: it records into a one-second ring at the voice
// rate and hands out every full 20 ms frame captured since the last one. When the reader falls
// far behind (a long stall) it skips to the newest frame rather than send stale sound.
//
// A library of its own beside the room package, so that the room server links no sound.
#include <memory>
#include <string>

#include "engine/audio/Microphone.h"
#include "engine/net/Voice.h"

namespace engine {

class MicrophoneVoiceSource final : public IVoiceFrameSource {
public:
    // An empty device name is the first microphone.
    explicit MicrophoneVoiceSource(Microphone& microphone, std::string deviceName = {});
    ~MicrophoneVoiceSource() override;
    MicrophoneVoiceSource(const MicrophoneVoiceSource&) = delete;
    MicrophoneVoiceSource& operator=(const MicrophoneVoiceSource&) = delete;

    // Starts recording; false when there is no microphone to record from.
    bool Start();
    void Stop();
    bool recording() const { return clip != nullptr; }

    bool NextFrame(std::span<float, kVoiceFrameSamples> out) override;

private:
    Microphone& microphone;
    std::string device;
    std::shared_ptr<AudioClip> clip;
    int readPosition = 0;
};

}  // namespace engine
