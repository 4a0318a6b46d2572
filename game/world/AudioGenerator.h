#pragma once
// A tone generator: one-second clips of a square, a sawtooth and a triangle wave at a
// frequency set by `level` (frequencyMin at 0, frequencyMax at 1), played by the audio source
// on the same object in the chosen SoundMode. A change of level rebuilds the clips (the old
// ones are released); a change of level or mode restarts playback.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AudioGenerator : public engine::Component {
public:
    NB_TYPENAME(AudioGenerator)

    enum SoundMode { rectangle = 0, sawtooth = 1, triangle = 2 };
    static constexpr int sampleFreq = 44000;

    AudioGenerator();

    float level = 0.5f;  // 0..1
    float frequencyMin = 1000.0f;
    float frequencyMax = 100.0f;
    int soundMode = rectangle;  // an int so a binding may store any value

    // The frequency for the current level, Hz.
    float Frequency() const;
    // Sample i of each waveform at frequency f (the generator's own arithmetic).
    static float SquareSample(float f, int i);
    static float SawtoothSample(float f, int i);
    static float TriangleSample(float f, int i);

    void SetMode(int _mode);

    // The generated clip of a mode; nullptr for another value or before the start.
    std::shared_ptr<engine::AudioClip> Clip(int mode) const;

    void Start() override;
    void Update() override;

private:
    void GenerateAudioClip();

    engine::Ref<engine::AudioSource> ad;
    float lastLevel = 0.5f;
    int lastSoundMode = rectangle;
    std::shared_ptr<engine::AudioClip> rectangleClip, sawtoothClip, triangleClip;
    std::vector<float> rectangleSamples, sawtoothSamples, triangleClipSamples;
};

}  // namespace game
