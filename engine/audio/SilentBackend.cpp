// The backend of a program built without sound: no device ever opens, so the audio service
// runs silent on the frame clock.
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

std::shared_ptr<AudioDevice> OpenPlaybackDevice(std::string& error) {
    error = "this program is built without sound";
    return nullptr;
}

std::shared_ptr<AudioDevice> OpenLoopbackDevice(int, std::string& error) {
    error = "this program is built without sound";
    return nullptr;
}

}  // namespace engine::audio
