/*
 * Connects listeners and low-pass filters to the audio service as they are enabled and disabled,
 * and turns a cutoff frequency into a filter gain. Enabled filters share one counter in the
 * service, filtersOn.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() {
    world().Service<AudioSystem>().RegisterListener(this);
}

void AudioLowPassFilter::OnEnable() {
    ++world().Service<AudioSystem>().filtersOn;
}

void AudioLowPassFilter::OnDisable() {
    // Goes through TryService, whose result may be null, and never takes the count below zero.
    if (AudioSystem* audio = world().TryService<AudioSystem>(); audio && audio->filtersOn > 0)
        --audio->filtersOn;
}

float AudioLowPassFilter::HighFrequencyGain(float cutoffHz) {
    // A first-order low-pass at cutoffHz passes this much of a 5 kHz tone.
    const float c = std::clamp(cutoffHz, 10.0f, 22000.0f);
    // Exactly 1 means no filter to SetLowpass; the formula would still give about 0.98 here. At
    // 5000 Hz it gives about 0.71.
    if (c >= 22000.0f) return 1.0f;
    const float ratio = 5000.0f / c;
    return 1.0f / std::sqrt(1.0f + ratio * ratio);
}

}  // namespace engine
