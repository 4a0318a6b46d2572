#pragma once
// Muffles the AudioSource on the same object (a voice behind a wall) while enabled. Played
// through the device's EFX low-pass; on a device without EFX the sound stays clear and the
// service says so once in the log. lowpassResonanceQ is kept for the game's settings only:
// the EFX low-pass has no resonance.
#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
public:
    NB_TYPENAME(AudioLowPassFilter)
    float cutoffFrequency = 5000.0f;  // Hz, 10..22000
    float lowpassResonanceQ = 1.0f;

    // The EFX high-frequency gain (at its 5 kHz reference) that gives about this cutoff.
    static float HighFrequencyGain(float cutoffHz);

    // The audio service counts the filters that are on, so sources skip the look-up when none is.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
