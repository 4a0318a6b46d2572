/*
 * Fills three sample buffers from the current level, wraps them in clips and hands one to the
 * audio source. Start has to run first, since it finds the source and builds the clips; Update
 * then compares level and soundMode with the last values seen and does work only on a change.
 */
#include "game/world/AudioGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

// The buffers get their full size here, so GenerateAudioClip can write by index.
AudioGenerator::AudioGenerator()
    : rectangleSamples(sampleFreq, 0.0f),
      sawtoothSamples(sampleFreq, 0.0f),
      triangleClipSamples(sampleFreq, 0.0f) {}

float AudioGenerator::Frequency() const {
    // With the default limits the pitch falls as level rises: 0 gives 1000 Hz, 0.5 gives 550 Hz
    // and 1 gives 100 Hz.
    return frequencyMin + (frequencyMax - frequencyMin) * level;
}

float AudioGenerator::SquareSample(float f, int i) {
    float x = (f * static_cast<float>(i)) / static_cast<float>(sampleFreq);
    // Keeps the position within one cycle: at f = 550 and i = 100, x is 1.25 and becomes 0.25, so
    // the sample is -1.
    x = std::clamp(x - std::floor(x), 0.0f, 1.0f);
    return x > 0.5f ? 1.0f : -1.0f;
}

float AudioGenerator::SawtoothSample(float f, int i) {
    float x = (f * static_cast<float>(i)) / static_cast<float>(sampleFreq);
    x = std::clamp(x - std::floor(x), 0.0f, 1.0f);
    return 2.0f * x - 1.0f;
}

float AudioGenerator::TriangleSample(float f, int i) {
    const float y = (f * static_cast<float>(2 * i)) / static_cast<float>(sampleFreq);
    // y counts half cycles, so r runs from 0 to 2 over one cycle: r = 0 gives -1, 0.5 gives 0 and
    // 1 gives 1.
    const float r = std::clamp(y - 2.0f * std::floor(y / 2.0f), 0.0f, 2.0f);
    return 2.0f * (1.0f - std::fabs(r - 1.0f)) - 1.0f;
}

std::shared_ptr<engine::AudioClip> AudioGenerator::Clip(int mode) const {
    switch (mode) {
        case rectangle:
            return rectangleClip;
        case sawtooth:
            return sawtoothClip;
        case triangle:
            return triangleClip;
        default:
            return nullptr;
    }
}

void AudioGenerator::Start() {
    lastLevel = level;
    lastSoundMode = soundMode;
    ad = GetComponent<engine::AudioSource>();
    GenerateAudioClip();
    SetMode(rectangle);
}

void AudioGenerator::GenerateAudioClip() {
    const float f = Frequency();
    for (int i = 0; i < sampleFreq; ++i) {
        const auto k = static_cast<std::size_t>(i);
        rectangleSamples[k] = SquareSample(f, i);
        sawtoothSamples[k] = SawtoothSample(f, i);
        triangleClipSamples[k] = TriangleSample(f, i);
    }
    auto make = [](const std::vector<float>& samples) {
        auto clip = engine::AudioClip::Create("Test", sampleFreq, 1, sampleFreq);
        if (clip) clip->SetData(samples.data(), static_cast<int>(samples.size()), 0);
        return clip;
    };
    // Listed in SoundMode order, because the loop below uses the mode as the index.
    const std::shared_ptr<engine::AudioClip> old[] = {rectangleClip, sawtoothClip, triangleClip};
    rectangleClip = make(rectangleSamples);
    sawtoothClip = make(sawtoothSamples);
    triangleClip = make(triangleClipSamples);
    // A source still holding a replaced clip takes its rebuilt twin, so no old clip lingers.
    if (engine::AudioSource* source = ad.get())
        for (int m = rectangle; m <= triangle; ++m)
            if (source->clip && source->clip == old[m]) source->clip = Clip(m);
}

void AudioGenerator::SetMode(int _mode) {
    soundMode = _mode;
    engine::AudioSource* source = ad.get();
    if (!source) return;
    // A value outside SoundMode has no clip, so the source keeps the one it has.
    if (auto clip = Clip(_mode)) source->clip = std::move(clip);
}

void AudioGenerator::Update() {
    engine::AudioSource* source = ad.get();
    if (level != lastLevel) {
        lastLevel = level;
        GenerateAudioClip();
        SetMode(soundMode);
        if (source) source->Play();
    }
    if (soundMode != lastSoundMode) {
        lastSoundMode = soundMode;
        SetMode(soundMode);
        if (source) source->Play();
    }
}

}  // namespace game
