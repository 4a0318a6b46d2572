/*
 * Reads a looping recording in fixed frames by following its write position around the ring. A
 * non-null clip marks recording as on: Start does nothing while it is set, Stop does nothing
 * without it, and NextFrame then needs the device to be recording as well.
 */
#include "engine/net/voice/MicrophoneVoiceSource.h"

namespace engine {

MicrophoneVoiceSource::MicrophoneVoiceSource(Microphone& microphone, std::string deviceName)
    : microphone(microphone), device(std::move(deviceName)) {}

MicrophoneVoiceSource::~MicrophoneVoiceSource() {
    Stop();
}

bool MicrophoneVoiceSource::Start() {
    if (clip) return true;
    clip = microphone.Start(device, true, 1, kVoiceSampleRate);
    readPosition = 0;
    return clip != nullptr;
}

void MicrophoneVoiceSource::Stop() {
    if (!clip) return;
    microphone.End(device);
    clip.reset();
}

bool MicrophoneVoiceSource::NextFrame(std::span<float, kVoiceFrameSamples> out) {
    if (!clip || !microphone.IsRecording(device)) return false;
    const int ring = clip->samples();
    const int written = microphone.GetPosition(device);
    // Adding the ring length handles a writer that has wrapped: in a ring of 48000, written 480
    // and read 47520 give 960, one full frame. Equal positions give 0, nothing new.
    int available = (written - readPosition + ring) % ring;
    if (available > ring / 2) {  // fallen behind: keep only the newest frame
        readPosition = (written - kVoiceFrameSamples + ring) % ring;
        available = kVoiceFrameSamples;
    }
    if (available < kVoiceFrameSamples) return false;
    clip->GetData(out.data(), kVoiceFrameSamples, readPosition);
    readPosition = (readPosition + kVoiceFrameSamples) % ring;
    return true;
}

}  // namespace engine
