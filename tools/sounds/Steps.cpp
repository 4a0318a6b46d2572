// Footsteps. Each surface has its own recipe so that they read apart by ear and by
// spectrum: concrete = bright short clicks, grass = airy noisy swishes, wood = low
// hollow knocks, metal = ringing inharmonic clanks.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/sounds/Clips.h"

namespace sounds {

namespace {

using Kind = Biquad::Kind;

// A heel strike and a softer toe strike a little later.
struct Strike {
    // Seconds from the start of the clip.
    double at;
    float gain;
};

float Sine(double freq, double t) {
    return float(std::sin(kTwoPi * freq * t));
}

// Sum of decaying modes excited by a short click, with amplitudes that do not
// depend on how long each mode rings.
struct Mode {
    double freq, decay;
    float gain;
};

// Mixes the strikes into one click signal, then runs that same signal through a separate resonator
// for each mode and sums the results. The clicks draw from rng, so values the caller takes before
// this call shift them.
Buffer Modal(size_t n, const std::vector<Mode>& modes, const std::vector<Strike>& strikes, Rng& rng,
             double clickSeconds) {
    Buffer excitation(n, 0.f);
    // At least one sample, or a very short click would excite nothing.
    const size_t click = std::max<size_t>(1, Samples(clickSeconds));
    for (const Strike& s : strikes) {
        const size_t at = Samples(s.at);
        // The first sample gets the full gain and the rest are noise at up to half of it, fading
        // towards zero. A click that reaches past the end is cut.
        for (size_t i = 0; i < click && at + i < n; ++i)
            excitation[at + i] += s.gain * (i == 0 ? 1.f : 0.5f * rng.Signed()) * (1.f - float(i) / click);
    }
    Buffer out(n, 0.f);
    for (const Mode& m : modes) {
        Biquad r = Resonator(m.freq, m.decay);
        // Weights the mode by its ring time: for equal gain, a 0.30 s mode gets 3.75 times the
        // factor of a 0.08 s one. It belongs with Resonator, so change the two together.
        const float norm = m.gain * float(m.decay * kRate / 2.0);
        for (size_t i = 0; i < n; ++i) out[i] += norm * r.Process(excitation[i]);
    }
    return out;
}

Buffer Concrete(int n) {
    // The seed depends on n, so each variant differs yet comes out the same on every run.
    Rng rng(1000 + n);
    const double length = 0.15 + 0.03 * rng.Uniform();
    Buffer b(Samples(length));
    Biquad hp(Kind::HighPass, 1000, 0.7), peak(Kind::Peak, 2400 + 500 * rng.Uniform(), 1.2, 8);
    Biquad hpToe(Kind::HighPass, 1600, 0.7), grit(Kind::HighPass, 4000, 0.7);
    const double heelTau = 0.006 + 0.002 * rng.Uniform();
    const double toeAt = 0.045 + 0.03 * rng.Uniform();
    const double thumpFreq = 100 + 25 * rng.Uniform();
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        float v = peak.Process(hp.Process(rng.Signed())) * AttackDecay(t, 0.0006, heelTau);
        // Before the toe lands, t - toeAt is negative, so this counts on AttackDecay giving
        // silence there.
        v += 0.55f * hpToe.Process(rng.Signed()) * AttackDecay(t - toeAt, 0.0005, 0.005);
        // Each noise layer draws its own sample; adding or dropping an rng call changes everything
        // drawn after it.
        v += 0.10f * grit.Process(rng.Signed()) * ExpDecay(t, 0.03);
        v += 0.5f * Sine(thumpFreq, t) * ExpDecay(t, 0.014);
        b[i] = v;
    }
    return b;
}

Buffer Grass(int n) {
    Rng rng(2000 + n);
    const double length = 0.26 + 0.05 * rng.Uniform();
    Buffer b(Samples(length));
    Biquad band(Kind::BandPass, 5500 + 1500 * rng.Uniform(), 0.6), hp(Kind::HighPass, 3200, 0.7);
    const double toeAt = 0.07 + 0.03 * rng.Uniform();
    // Sparse crackles of blades bending, smeared to ~1.5 ms.
    const float crackleDecay = std::exp(-1.f / (0.0015f * kRate));
    float crackle = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        crackle *= crackleDecay;
        // A chance of 700 / kRate per sample means about 700 crackles a second, some 180 to 220 in
        // a clip. They pile up when close together, hence the cap of 1.2 below.
        if (rng.Uniform() < 700.f / kRate) crackle += rng.Range(0.4f, 1.f);
        const float env = AttackDecay(t, 0.02, 0.05) + 0.75f * AttackDecay(t - toeAt, 0.025, 0.06);
        const float noise = hp.Process(band.Process(rng.Signed()));
        b[i] = noise * env * (0.35f + std::min(1.2f, crackle));
    }
    return b;
}

Buffer Wood(int n) {
    Rng rng(3000 + n);
    const double length = 0.22 + 0.03 * rng.Uniform();
    const size_t size = Samples(length);
    const double base = 165 + 35 * rng.Uniform();
    const double toeAt = 0.05 + 0.025 * rng.Uniform();
    Buffer b = Modal(size,
                     {{base, 0.055, 1.f},
                      {base * 2.31, 0.035, 0.55f},
                      {base * 3.93, 0.02, 0.3f},
                      {base * 5.4, 0.012, 0.15f}},
                     {{0.0, 1.f}, {toeAt, 0.45f}}, rng, 0.0015);
    Biquad lp(Kind::LowPass, 3000, 0.7);
    for (size_t i = 0; i < size; ++i) {
        const double t = TimeOf(i);
        // The thump is added before the low-pass, so the whole knock is dulled together.
        b[i] = lp.Process(b[i] + 0.25f * Sine(85, t) * ExpDecay(t, 0.012));
    }
    return b;
}

Buffer Metal(int n) {
    Rng rng(4000 + n);
    const double length = 0.5 + 0.1 * rng.Uniform();
    const size_t size = Samples(length);
    const double base = 640 + 140 * rng.Uniform();
    const double toeAt = 0.05 + 0.02 * rng.Uniform();
    // The twin modes lie 1.3% apart, so they beat about 8 times a second at 640 Hz and 10 at 780
    // Hz.
    Buffer b = Modal(size,
                     {{base, 0.30, 1.f},
                      {base * 1.013, 0.28, 0.6f},  // near twin: the beating shimmer of a plate
                      {base * 2.76, 0.22, 0.8f},
                      {base * 5.40, 0.14, 0.55f},
                      {base * 8.93, 0.08, 0.35f}},
                     {{0.0, 1.f}, {toeAt, 0.6f}}, rng, 0.001);
    for (size_t i = 0; i < size; ++i) {
        const double t = TimeOf(i);
        b[i] += 0.25f * Sine(95, t) * ExpDecay(t, 0.02);
    }
    return b;
}

// One filtered noise, shaped by two overlapping envelopes, serves both heel and toe, so they share
// the same colour, unlike in Concrete.
Buffer Default(int n) {
    Rng rng(5000 + n);
    const double length = 0.17 + 0.03 * rng.Uniform();
    Buffer b(Samples(length));
    Biquad band(Kind::BandPass, 900 + 200 * rng.Uniform(), 0.9);
    const double toeAt = 0.05 + 0.025 * rng.Uniform();
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        const float env = AttackDecay(t, 0.001, 0.02) + 0.5f * AttackDecay(t - toeAt, 0.001, 0.015);
        b[i] = band.Process(rng.Signed()) * env + 0.4f * Sine(95, t) * ExpDecay(t, 0.018);
    }
    return b;
}

}  // namespace

std::vector<Clip> MakeSteps() {
    struct Surface {
        const char* name;
        Buffer (*make)(int);
    };
    const Surface surfaces[] = {
        {"Concrete", Concrete}, {"Grass", Grass}, {"Wood", Wood}, {"Metal", Metal}, {"Default", Default}};
    std::vector<Clip> clips;
    for (const Surface& s : surfaces) {
        // Four variants of each surface, named such as steps/Concrete_0 to steps/Concrete_3; the
        // number is also what seeds the maker.
        for (int n = 0; n < 4; ++n) {
            Buffer b = s.make(n);
            Normalize(b, 0.8f);
            // The sound may not have died out where the buffer ends, above all for ringing metal,
            // so the last 10 ms are faded.
            FadeEdges(b, 0.0, 0.01);
            clips.push_back({std::string("steps/") + s.name + "_" + std::to_string(n), std::move(b)});
        }
    }
    return clips;
}

}  // namespace sounds
