#pragma once
// Plays one room member's voice through an audio source (the avatar's voice source, with its
// low-pass filter and distance roll-off): decoded frames go into a one-second ring clip that
// the source loops over, written 60 ms ahead of where it plays so that uneven arrival does
// not break the sound. What has been played is silenced behind the play head, so a pause in
// the talk is quiet rather than the last second again; after half a second without frames
// the source stops, and the next frame starts it afresh.
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/net/Voice.h"

namespace engine {

class VoicePlayback {
public:
    explicit VoicePlayback(AudioSource& source);

    // One decoded frame of the member's voice.
    void Push(std::span<const float> frame);
    // Once a frame: silences what has been played and stops after a long pause.
    void Update(float seconds);

    bool playing() const { return started; }
    const std::shared_ptr<AudioClip>& ring() const { return clip; }

private:
    int PlayPosition() const;
    void Silence(int from, int to);

    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    bool started = false;
    int writePosition = 0;
    int silencedUpTo = 0;
    int buffered = 0;
    float quietFor = 0;
};

}  // namespace engine
