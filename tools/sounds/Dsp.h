// Small synthesis kit for the sound generator: deterministic noise, oscillators,
// filters, envelopes, a formant voice and buffer mixing. Everything is mono float.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sounds {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

size_t Samples(double seconds);
inline double TimeOf(size_t i) {
    return double(i) / kRate;
}

// Fixed-seed generator so every build writes the same files.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t Next();
    float Uniform();                  // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    float Signed() { return Range(-1.f, 1.f); }
    int Int(int n);  // [0, n)

private:
    uint64_t state_;
};

// RBJ biquad; coefficients can change while the state is kept (for sweeps).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad(Kind kind, double freq, double q, double gainDb = 0.0);
    void Set(double freq, double q, double gainDb = 0.0);
    float Process(float x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Band-pass whose Q is chosen so that its ringing decays by 1/e in `decaySeconds`.
Biquad Resonator(double freq, double decaySeconds);

// Oscillator with accumulated phase (frequency may change every sample).
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    float Sine(double freq);
    float Saw(double freq);                  // band-limited (polyBLEP)
    float Square(double freq, double duty);  // band-limited (polyBLEP)
    float Triangle(double freq);
    double Phase() const { return phase_; }

private:
    double Advance(double freq);
    double phase_;
};

// Envelopes, t in seconds.
float ExpDecay(double t, double tau);
float AttackDecay(double t, double attack, double tau);
// Linear fade in over `in`, hold, linear fade out over `out`, total `length`.
float Trapezoid(double t, double in, double out, double length);

// Buffer helpers.
void AddAt(Buffer& dst, const Buffer& src, size_t at, float gain = 1.f);
// Adds with wrap-around, so events near the end of a loop ring on into its start.
void AddWrapped(Buffer& dst, const Buffer& src, size_t at, float gain = 1.f);
void Normalize(Buffer& b, float peak);
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
void SoftClip(Buffer& b, float drive);
// Runs a stateful per-sample process over a periodic buffer twice and keeps the second
// pass, so filters settle into the loop and the result joins seamlessly.
void ProcessPeriodic(Buffer& b, const std::function<float(float)>& process);

Buffer WhiteNoise(size_t n, Rng& rng);

// Vowel formants (Hz) for the formant voice.
struct Vowel {
    float f1, f2, f3;
};
Vowel Mix(const Vowel& a, const Vowel& b, float t);
extern const Vowel kVowelA, kVowelE, kVowelI, kVowelO, kVowelU;

struct VoiceShape {
    std::function<double(double)> pitch;  // Hz at time t
    std::function<Vowel(double)> vowel;   // formants at time t
    std::function<float(double)> amp;     // amplitude at time t
    float breath = 0.05f;                 // noise mixed into the glottal source
    float rough = 0.f;                    // random amplitude jitter per period
};
// Glottal pulse train through three formant band-passes.
Buffer Voice(size_t n, const VoiceShape& shape, Rng& rng);

}  // namespace sounds
