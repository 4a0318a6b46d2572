/*
 * Makes mono test tones and measures the level of recorded samples, either at one frequency or
 * overall. The detectors can read one channel of interleaved sound: the first index picks the
 * channel and the stride is the number of channels.
 */
#pragma once
// Signal helpers for the audio tests: tone makers and detectors.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline constexpr float kPi = 3.14159265358979f;

inline std::shared_ptr<engine::AudioClip> Sine(float hz, float seconds, int rate = 44100,
                                               float amplitude = 0.5f, const char* name = "sine") {
    // The length is cut down to whole samples: 0.5 s at 44100 gives 22050.
    const int n = static_cast<int>(seconds * static_cast<float>(rate));
    auto clip = engine::AudioClip::Create(name, n, 1, rate);
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] =
            amplitude * std::sin(2 * kPi * hz * static_cast<float>(i) / static_cast<float>(rate));
    clip->SetData(s.data(), n, 0);
    return clip;
}

// Power of one frequency in every `stride`-th sample starting at `first` (Goertzel).
inline double Goertzel(const std::vector<float>& x, double hz, double rate, int first = 0, int stride = 1) {
    // The rate is that of the picked samples, so for stereo with a stride of 2 it is the rate of
    // one channel.
    const double w = 2.0 * M_PI * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < x.size();
         i += static_cast<std::size_t>(stride), ++n) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // Dividing by the squared count makes the result independent of length: a steady sine of
    // amplitude 0.5 gives about 0.0625, a quarter of its square. No samples give 0.
    return n ? power / static_cast<double>(n * n) : 0.0;
}

// A sine of amplitude 0.5 gives about 0.354. The stride has to be at least 1, or the loop does not
// advance.
inline double Rms(const std::vector<float>& x, int first = 0, int stride = 1) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < x.size();
         i += static_cast<std::size_t>(stride), ++n)
        sum += static_cast<double>(x[i]) * x[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

}  // namespace audiotest
