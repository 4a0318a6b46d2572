/*
 * Generates, filters, shapes and mixes mono samples at the fixed rate kRate. Oscillators and noise
 * supply raw samples, filters colour them, and envelopes give the gain for a time in seconds; the
 * buffer functions then place, level and trim the results. Oscillators, filters and generators
 * carry state from call to call, so samples must be produced in order and each independent sound
 * needs its own oscillator and filter. Voice combines these pieces into one sung or spoken tone.
 */
#include "tools/sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sounds {

// Rounds to the nearest sample, so 0.1 s gives 2205; negative times give 0 rather than a huge
// unsigned count.
size_t Samples(double seconds) {
    return size_t(std::max(0.0, seconds) * kRate + 0.5);
}

Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

uint64_t Rng::Next() {
    // splitmix64: tiny, well mixed, identical on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform() {
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return float(Next() >> 40) / float(1ull << 24);
}
float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Uniform();
}
int Rng::Int(int n) {
    // An n of zero or less returns 0 without advancing the generator.
    return n <= 0 ? 0 : int(Next() % uint64_t(n));
}

Biquad::Biquad(Kind kind, double freq, double q, double gainDb) : kind_(kind) {
    Set(freq, q, gainDb);
}

void Biquad::Set(double freq, double q, double gainDb) {
    // Keeps the frequency below half the sample rate, at most 10804.5 Hz, and q above zero, since
    // alpha divides by it.
    freq = std::clamp(freq, 10.0, 0.49 * kRate);
    q = std::max(q, 0.05);
    const double w0 = kTwoPi * freq / kRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Kind::Peak:
        default: {
            // Here a is the square root of the gain at the centre: 12 dB gives about 2, and the
            // ratio of the two alpha terms there makes about 4.
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a, b1 = -2 * c, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * c, a2 = 1 - alpha / a;
            break;
        }
    }
    // Dividing by a0 up front lets Process skip that term. The past samples are left alone, so a
    // sweep continues without a restart.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return float(y);
}

Biquad Resonator(double freq, double decaySeconds) {
    // A two-pole band-pass rings with bandwidth ~ 1 / (pi * tau).
    return Biquad(Biquad::Kind::BandPass, freq, kPi * freq * decaySeconds);
}

namespace {
// Correction that rounds off a jump within one sample step of the phase wrap. It runs from -1 to 0
// just after the wrap and from 0 to 1 just before it, so a saw passes through 0 there instead of
// leaping from 1 to -1.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}
}  // namespace

double Osc::Advance(double freq) {
    const double p = phase_;
    phase_ += freq / kRate;
    // Subtracting the floor keeps the phase within one cycle for negative frequencies too. The
    // caller gets the phase from before the step.
    phase_ -= std::floor(phase_);
    return p;
}

float Osc::Sine(double freq) {
    return float(std::sin(kTwoPi * Advance(freq)));
}

float Osc::Saw(double freq) {
    const double dt = std::min(0.5, std::abs(freq) / kRate);
    const double t = Advance(freq);
    return float(2.0 * t - 1.0 - PolyBlep(t, dt));
}

float Osc::Square(double freq, double duty) {
    const double dt = std::min(0.5, std::abs(freq) / kRate);
    const double t = Advance(freq);
    double v = t < duty ? 1.0 : -1.0;
    v += PolyBlep(t, dt);
    // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects a jump;
    // the minus sign is for the downward step.
    double t2 = t + 1.0 - duty;
    t2 -= std::floor(t2);
    v -= PolyBlep(t2, dt);
    return float(v);
}

float Osc::Triangle(double freq) {
    const double t = Advance(freq);
    return float(4.0 * std::abs(t - 0.5) - 1.0);
}

float ExpDecay(double t, double tau) {
    return t < 0 ? 0.f : float(std::exp(-t / tau));
}

float AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}

float Trapezoid(double t, double in, double out, double length) {
    if (t < 0 || t > length) return 0.f;
    double v = 1.0;
    if (in > 0 && t < in) v = t / in;
    // Taking the smaller ramp keeps the curve continuous when the fades overlap in a short sound.
    if (out > 0 && t > length - out) v = std::min(v, (length - t) / out);
    return float(v);
}

void AddAt(Buffer& dst, const Buffer& src, size_t at, float gain) {
    for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += gain * src[i];
}

void AddWrapped(Buffer& dst, const Buffer& src, size_t at, float gain) {
    if (dst.empty()) return;
    // A source longer than the loop goes round it more than once and adds up. The check above
    // avoids a modulo by zero.
    for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += gain * src[i];
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent or empty buffer is left as it is, avoiding a division by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& v : b) v *= g;
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const size_t in = std::min(b.size(), Samples(inSeconds));
    const size_t out = std::min(b.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
    // Walks backward from the end, so the last sample becomes 0. A fade of zero length skips its
    // loop and never divides.
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / float(out);
}

void SoftClip(Buffer& b, float drive) {
    // Dividing by tanh(drive) keeps full scale at full scale, so drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& v : b) v = std::tanh(drive * v) / norm;
}

void ProcessPeriodic(Buffer& b, const std::function<float(float)>& process) {
    // The first pass only warms up the state and leaves the buffer alone; storing its output would
    // apply the process twice.
    for (float v : b) process(v);
    for (float& v : b) v = process(v);
}

Buffer WhiteNoise(size_t n, Rng& rng) {
    Buffer b(n);
    for (float& v : b) v = rng.Signed();
    return b;
}

// The extern declarations in the header make these constants visible to other sources; a plain
// namespace const would stay local.
const Vowel kVowelA{800, 1200, 2800};
const Vowel kVowelE{500, 1750, 2600};
const Vowel kVowelI{320, 2300, 3000};
const Vowel kVowelO{480, 820, 2600};
const Vowel kVowelU{340, 700, 2400};

Vowel Mix(const Vowel& a, const Vowel& b, float t) {
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

namespace {
// Rosenberg-style glottal flow over one period, phase in [0, 1).
double GlottalFlow(double p) {
    // Opens smoothly to 1 over 40% of the period, closes more sharply by 56% and then rests at 0,
    // so the wrap to the next period causes no jump.
    if (p < 0.4) return 0.5 * (1.0 - std::cos(kPi * p / 0.4));
    if (p < 0.56) return std::cos(kPi * (p - 0.4) / 0.32);
    return 0.0;
}
}  // namespace

Buffer Voice(size_t n, const VoiceShape& shape, Rng& rng) {
    Buffer out(n);
    Biquad f1(Biquad::Kind::BandPass, 500, 5), f2(Biquad::Kind::BandPass, 1500, 12),
        f3(Biquad::Kind::BandPass, 2500, 15);
    double phase = 0, lastFlow = 0;
    float periodGain = 1.f;
    for (size_t i = 0; i < n; ++i) {
        const double t = TimeOf(i);
        // Formants are refreshed every 32 samples, about 1.5 ms, to save recomputing coefficients.
        // Dividing by 90, 110 and 170 sets Q for those bandwidths in Hz whatever the vowel.
        if (i % 32 == 0) {
            const Vowel v = shape.vowel(t);
            f1.Set(v.f1, v.f1 / 90.0);
            f2.Set(v.f2, v.f2 / 110.0);
            f3.Set(v.f3, v.f3 / 170.0);
        }
        phase += shape.pitch(t) / kRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // A new loudness is drawn only as a period begins, so roughness varies from pulse to
            // pulse. The draw happens even when rough is 0, as does the breath draw below, so
            // changing either amount leaves the random sequence in step.
            periodGain = 1.f - shape.rough * rng.Uniform();
        }
        const double flow = GlottalFlow(phase);
        // The derivative of the flow is what excites the vocal tract.
        const float src = float(flow - lastFlow) * 8.f * periodGain + shape.breath * rng.Signed();
        lastFlow = flow;
        const float y = f1.Process(src) + 0.6f * f2.Process(src) + 0.3f * f3.Process(src);
        out[i] = y * shape.amp(t);
    }
    return out;
}

}  // namespace sounds
