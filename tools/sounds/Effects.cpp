// Player, pick-up and interface sounds, reached in game by their names.
#include <algorithm>
#include <cmath>

#include "tools/sounds/Clips.h"

namespace sounds {

namespace {

using Kind = Biquad::Kind;

// Decaying tone with a few harmonics: the basis of the chimes and jingles.
Buffer Tone(double freq, double length, double attack, double tau, const std::vector<float>& harmonics) {
    Buffer b(Samples(length));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        float v = 0;
        // Entry h of the list weights harmonic h + 1, so the first entry is the fundamental: {1,
        // 0.3, 0.1} at 500 Hz gives 500, 1000 and 1500 Hz.
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * float(std::sin(kTwoPi * freq * double(h + 1) * t));
        b[i] = v * AttackDecay(t, attack, tau);
    }
    // The envelope need not have died away when the buffer ends. Pickup cuts a tone after 0.08 s
    // with a decay constant of 0.2 s, so without this fade the cut would click.
    FadeEdges(b, 0.0, 0.01);
    return b;
}

// Low body hit: a sine whose pitch falls, plus low-passed noise.
Buffer Thud(double length, double fromHz, double toHz, double tau, double noiseTau, Rng& rng) {
    Buffer b(Samples(length));
    Biquad lp(Kind::LowPass, 500, 0.7);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch closes on toHz with a 50 ms time constant. For Land, 95 to 45 Hz, it is about
        // 63 Hz after 50 ms.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.05);
        // The phase is summed step by step because f changes with every sample; sin(kTwoPi * f *
        // t) would bend the pitch away from f.
        phase += kTwoPi * f / kRate;
        b[i] = float(std::sin(phase)) * AttackDecay(t, 0.002, tau) +
               0.6f * lp.Process(rng.Signed()) * AttackDecay(t, 0.001, noiseTau);
    }
    return b;
}

// Gives Voice a pitch glide, a vowel glide and a loudness curve as functions of time. It draws
// from the caller's rng, so noise made before the call changes the result.
Buffer Grunt(double length, double fromHz, double toHz, Vowel from, Vowel to, float rough, Rng& rng) {
    VoiceShape v;
    v.pitch = [=](double t) { return fromHz + (toHz - fromHz) * std::min(1.0, t / length); };
    v.vowel = [=](double t) { return Mix(from, to, float(std::min(1.0, t / length))); };
    v.amp = [=](double t) { return Trapezoid(t, 0.02, length * 0.6, length); };
    v.breath = 0.15f;
    v.rough = rough;
    return Voice(Samples(length), v, rng);
}

// Whoosh and grunt are normalized separately, to 0.6 and 0.5, which sets their balance.
// MakeEffects later scales the mix as a whole and leaves that balance alone.
Buffer Jump() {
    Rng rng(6001);
    Buffer b(Samples(0.4));
    Biquad band(Kind::BandPass, 300, 1.5);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // An exponential sweep, even to the ear: 300 Hz at the start, about 735 Hz at 0.15 s, 1800
        // Hz from 0.3 s on.
        band.Set(300 * std::pow(6.0, std::min(1.0, t / 0.3)), 1.5);  // rising whoosh
        b[i] = band.Process(rng.Signed()) * Trapezoid(t, 0.1, 0.25, 0.4);
    }
    Normalize(b, 0.6f);
    Buffer grunt = Grunt(0.13, 150, 175, kVowelU, kVowelA, 0.1f, rng);
    Normalize(grunt, 0.5f);
    AddAt(b, grunt, 0);
    return b;
}

Buffer Land() {
    Rng rng(6002);
    return Thud(0.28, 95, 45, 0.06, 0.03, rng);
}

Buffer Fall() {
    Rng rng(6003);
    Buffer b = Thud(0.7, 75, 30, 0.15, 0.08, rng);
    // Crunch of the body meeting the ground.
    Biquad band(Kind::BandPass, 1500, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // About 30% of the samples pass at full strength and the rest at a fifth, which makes the
        // noise grainy rather than a smooth hiss.
        b[i] += 0.35f * band.Process(rng.Signed() * (rng.Uniform() < 0.3f ? 1.f : 0.2f)) * ExpDecay(t, 0.05);
    }
    Normalize(b, 0.7f);
    Buffer oof = Grunt(0.25, 130, 95, kVowelO, kVowelU, 0.2f, rng);
    Normalize(oof, 0.45f);
    AddAt(b, oof, Samples(0.03));
    return b;
}

Buffer Hurt() {
    Rng rng(6004);
    Buffer voice = Grunt(0.36, 250, 165, kVowelA, kVowelE, 0.35f, rng);
    SoftClip(voice, 2.5f);
    // Clipping changes the peak, so the level is set after it; the buzz and thump mixed in below
    // are weighted against this 0.7.
    Normalize(voice, 0.7f);
    Buffer b(voice.size(), 0.f);
    Biquad lp(Kind::LowPass, 900, 0.9);
    Osc buzz;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        b[i] = voice[i] + 0.4f * lp.Process(buzz.Saw(110 - 30 * t)) * ExpDecay(t, 0.1) +
               0.6f * float(std::sin(kTwoPi * 80 * t)) * ExpDecay(t, 0.04);
    }
    return b;
}

Buffer Pickup() {
    Buffer b(Samples(0.45), 0.f);
    Buffer first = Tone(987.77, 0.08, 0.002, 0.2, {1.f, 0.3f, 0.1f});
    FadeEdges(first, 0.0, 0.01);
    AddAt(b, first, 0, 0.8f);
    AddAt(b, Tone(1318.51, 0.37, 0.002, 0.16, {1.f, 0.3f, 0.1f}), Samples(0.075));
    return b;
}

Buffer Key() {
    Rng rng(6005);
    Buffer b(Samples(0.65), 0.f);
    // Three small metal tinks of a key ring, then a two-note sparkle.
    const double at[] = {0.0, 0.06, 0.14};
    for (double a : at) {
        Buffer tink(Samples(0.2), 0.f);
        // Each tink gets its own pitch between 2100 and 2700 Hz. The partials at 1.58 and 2.47
        // times that pitch are not whole multiples, which is what makes it sound like metal.
        const double f = 2100 + 600 * rng.Uniform();
        for (size_t i = 0; i < tink.size(); ++i) {
            const double t = TimeOf(i);
            tink[i] = (float(std::sin(kTwoPi * f * t)) + 0.6f * float(std::sin(kTwoPi * f * 1.58 * t)) +
                       0.3f * float(std::sin(kTwoPi * f * 2.47 * t))) *
                      ExpDecay(t, 0.05);
        }
        AddAt(b, tink, Samples(a), 0.35f);
    }
    AddAt(b, Tone(1567.98, 0.2, 0.003, 0.12, {1.f, 0.2f}), Samples(0.2), 0.6f);
    AddAt(b, Tone(2093.0, 0.35, 0.003, 0.15, {1.f, 0.2f}), Samples(0.28), 0.6f);
    return b;
}

Buffer Medkit() {
    Rng rng(6006);
    Buffer b(Samples(0.8), 0.f);
    // Four notes 0.08 s apart; the last starts at 0.24 s and ends at 0.69 s, inside the 0.8 s
    // buffer. More or longer notes may need a longer buffer.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k)
        AddAt(b, Tone(notes[k], 0.45, 0.01, 0.22, {1.f, 0.25f, 0.1f}), Samples(0.08 * k), 0.5f);
    // A soft breath of air rising under the chord: the heal.
    Biquad band(Kind::BandPass, 400, 1.0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        band.Set(400 + 2000 * t, 1.0);
        b[i] += 0.25f * band.Process(rng.Signed()) * Trapezoid(t, 0.2, 0.4, 0.8);
    }
    return b;
}

Buffer Win() {
    struct Note {
        double at, freq, length;
    };
    // A short fanfare: pick-up, climb, held top note over a closing chord.
    const Note lead[] = {{0.00, 392.00, 0.12}, {0.12, 523.25, 0.12}, {0.24, 659.25, 0.12},
                         {0.36, 783.99, 0.24}, {0.60, 659.25, 0.12}, {0.72, 783.99, 0.12},
                         {0.84, 1046.50, 0.90}};
    const Note bass[] = {{0.0, 130.81, 0.36}, {0.36, 196.0, 0.48}, {0.84, 130.81, 0.9}};
    Buffer b(Samples(2.0), 0.f);
    for (const Note& n : lead) {
        Buffer v(Samples(n.length + 0.15));
        Osc o;
        Biquad lp(Kind::LowPass, 3500, 0.7);
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = TimeOf(i);
            // Only notes longer than 0.5 s get vibrato, here just the held top note: up to 0.6%,
            // about 6 Hz at 1046.5 Hz, eased in over 0.3 s.
            const double vib =
                n.length > 0.5 ? 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3) : 1.0;
            v[i] = lp.Process(o.Square(n.freq * vib, 0.5)) * Trapezoid(t, 0.005, 0.12, n.length + 0.15) *
                   (n.length > 0.5 ? ExpDecay(t, 0.8) : 1.f);
        }
        AddAt(b, v, Samples(n.at), 0.3f);
    }
    for (const Note& n : bass) {
        Buffer v(Samples(n.length + 0.1));
        Osc o;
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = o.Triangle(n.freq) * Trapezoid(TimeOf(i), 0.005, 0.1, n.length + 0.1);
        AddAt(b, v, Samples(n.at), 0.5f);
    }
    for (double f : {523.25, 659.25, 783.99})
        AddAt(b, Tone(f, 1.1, 0.02, 0.5, {1.f, 0.2f}), Samples(0.84), 0.2f);
    return b;
}

Buffer Click() {
    Rng rng(6007);
    Buffer b(Samples(0.06));
    Biquad band(Kind::BandPass, 2500, 4);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // Noise is fed in for three samples only, with the first pushed upwards by 1; the narrow
        // filter then rings on by itself and gives the click its pitch.
        const float impulse = i < 3 ? rng.Signed() + (i == 0 ? 1.f : 0.f) : 0.f;
        b[i] = 3.f * band.Process(impulse) + 0.3f * float(std::sin(kTwoPi * 1200 * t)) * ExpDecay(t, 0.008);
    }
    return b;
}

Buffer Respawn() {
    Rng rng(6008);
    Buffer b(Samples(1.1), 0.f);
    Osc a, c;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        const double f = 300 * std::pow(4.0, std::min(1.0, t / 0.9));
        // The second sine is 0.6% sharp, so the pair beats faster as the sweep climbs: 1.8 times a
        // second at 300 Hz, 7.2 at 1200 Hz.
        b[i] = 0.5f * (a.Sine(f) + c.Sine(f * 1.006)) * Trapezoid(t, 0.7, 0.35, 1.1);
    }
    // Sparkles rising with the sweep.
    for (int k = 0; k < 8; ++k) {
        const double at = 0.1 + 0.11 * k;
        AddAt(b, Tone(1200 + 250 * k + 100 * rng.Uniform(), 0.25, 0.002, 0.06, {1.f, 0.2f}), Samples(at),
              0.15f);
    }
    return b;
}

}  // namespace

// Each maker that needs noise seeds its own Rng, so editing one effect leaves the others
// unchanged.
std::vector<Clip> MakeEffects() {
    std::vector<Clip> clips = {
        {"player/Jump", Jump()}, {"player/Land", Land()},       {"player/Fall", Fall()},
        {"player/Hurt", Hurt()}, {"player/Respawn", Respawn()}, {"items/Pickup", Pickup()},
        {"items/Key", Key()},    {"items/Medkit", Medkit()},    {"items/Win", Win()},
        {"ui/Click", Click()},
    };
    for (Clip& c : clips) {
        Normalize(c.samples, 0.85f);
        // Only the end is faded, as a fade-in would blunt sharp attacks such as the click's.
        FadeEdges(c.samples, 0.0, 0.005);
    }
    return clips;
}

}  // namespace sounds
