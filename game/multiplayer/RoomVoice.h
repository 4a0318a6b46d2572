#pragma once
// The room's voice in a map scene. Frames another user sends play through that user's avatar
// voice source (muffled by its low-pass filter behind walls); this client sends while the
// local avatar's voice is switched on by the microphone button. The frames come from the
// microphone, or from a source the game sets (a synthetic tone when headless).
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/Voice.h"

namespace engine {
class AudioSource;
class MicrophoneVoiceSource;
class VoicePlayback;
}  // namespace engine

namespace game {

class RoomVoice : public engine::Component {
public:
    NB_TYPENAME(RoomVoice)

    RoomVoice();
    ~RoomVoice() override;

    // This World's room voice, or nullptr.
    static RoomVoice* instance(engine::World& world);

    // The frames this client sends; empty: the microphone, opened when talking starts.
    void SetSource(std::unique_ptr<engine::IVoiceFrameSource> frames);
    // nullptr until the room client is there.
    engine::VoiceChannel* channel() const { return voice.get(); }
    // Frames of `user`'s voice played here through its avatar.
    int framesPlayed(const std::string& user) const;

    void Update() override;

private:
    struct Speaker {
        engine::Ref<engine::AudioSource> source;
        std::unique_ptr<engine::VoicePlayback> playback;
        int frames = 0;
    };
    void Play(const std::string& user, std::span<const float> frame);
    bool WantsToSend();

    std::unique_ptr<engine::VoiceChannel> voice;
    std::unique_ptr<engine::IVoiceFrameSource> source;
    std::unique_ptr<engine::MicrophoneVoiceSource> microphone;
    bool microphoneFailed = false;
    std::map<std::string, Speaker> speakers;
    engine::Connection frames;
};

}  // namespace game
