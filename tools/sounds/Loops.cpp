// Nextbot sounds. Each loop is built periodic: events are added with wrap-around so
// their tails ring on into the loop's start, continuous tones have a whole number of
// cycles per loop, and filters run over the loop twice (ProcessPeriodic).
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/sounds/Clips.h"

namespace sounds {

namespace {

using Kind = Biquad::Kind;

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Frequency rounded so that it makes a whole number of cycles over `loopSeconds`.
double Locked(double freq, double loopSeconds) {
    // Counts the cycles in the loop, rounds them and turns the count back into Hz: 41.33 Hz over 6
    // s is 247.98 cycles, so 248 / 6 = 41.333 Hz. Anything under half a cycle per loop becomes 0.
    return std::round(freq * loopSeconds) / loopSeconds;
}

// Works from absolute time, so it joins at the loop point only if freq makes a whole number of
// cycles per loop; pass Locked values for tones that sound throughout.
float SineAt(double freq, double t) {
    return float(std::sin(kTwoPi * freq * t));
}

// 0: a nerdy chiptune: pulse-wave arpeggios over a triangle bass, 32 sixteenths.
Buffer Doodlewig() {
    const size_t step = 2756;  // ~0.125 s, whole samples so the grid repeats exactly
    Buffer b(step * 32, 0.f);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 3};  // 3 = root an octave up
    Rng rng(7000);
    for (int s = 0; s < 32; ++s) {
        const int* chord = chords[s / 8];
        const int idx = order[s % 8];
        const double freq = Midi(idx == 3 ? chord[0] + 12 : chord[idx]) * 2.0;
        Buffer note(step);
        Osc o;
        for (size_t i = 0; i < step; ++i) {
            const double t = TimeOf(i);
            // The trapezoid closes each note by the end of its step, so the pulse wave needs no
            // Locked pitch: no note sounds across the loop join.
            note[i] =
                o.Square(freq, 0.25) * AttackDecay(t, 0.002, 0.07) * Trapezoid(t, 0, 0.004, TimeOf(step));
        }
        AddWrapped(b, note, s * step, 0.35f);
        if (s % 4 == 2) {  // off-beat tick
            Buffer tick(Samples(0.03));
            Biquad hp(Kind::HighPass, 6000, 0.7);
            for (size_t i = 0; i < tick.size(); ++i)
                tick[i] = hp.Process(rng.Signed()) * ExpDecay(TimeOf(i), 0.008);
            AddWrapped(b, tick, s * step, 0.25f);
        }
        if (s % 4 == 0) {
            const double len = TimeOf(step * 3);
            Buffer bass(step * 3);
            Osc ob;
            for (size_t i = 0; i < bass.size(); ++i)
                bass[i] = ob.Triangle(Midi(chord[0] - 24)) * Trapezoid(TimeOf(i), 0.004, 0.05, len) *
                          ExpDecay(TimeOf(i), 0.3);
            AddWrapped(b, bass, s * step, 0.5f);
        }
    }
    return b;
}

// 1: a slow, sagging moan over a beating low drone and wind.
Buffer Mopeface() {
    const double loop = 5.0;
    Buffer b(Samples(loop), 0.f);
    Rng rng(7100);
    const double starts[] = {0.1, 2.6};
    for (int k = 0; k < 2; ++k) {
        const double length = 2.2;
        const double base = k == 0 ? 112 : 104;
        VoiceShape v;
        // Sags by 15% over the moan, 112 to about 95 Hz for the first, with a 1% vibrato 4.5 times
        // a second.
        v.pitch = [=](double t) {
            return base * (1.0 - 0.15 * t / length) * (1.0 + 0.01 * std::sin(kTwoPi * 4.5 * t));
        };
        v.vowel = [=](double t) { return Mix(kVowelO, kVowelU, float(t / length)); };
        v.amp = [=](double t) { return Trapezoid(t, 0.5, 0.9, length); };
        v.breath = 0.12f;
        AddWrapped(b, Voice(Samples(length), v, rng), Samples(starts[k]), 1.f);
    }
    Normalize(b, 0.6f);
    Buffer wind = WhiteNoise(b.size(), rng);
    Biquad lp(Kind::LowPass, 400, 0.7);
    // Raw noise can repeat as it is, but a filter's state at the end of the loop differs from its
    // state at the start, which would leave a step at the join.
    ProcessPeriodic(wind, [&](float x) { return lp.Process(x); });
    Normalize(wind, 0.12f);
    // 275 and 277 whole cycles in 5 s. The 0.4 Hz difference makes the drone swell twice per loop,
    // and both sines are back at their starting phase at the join.
    const double d1 = Locked(55.0, loop), d2 = Locked(55.4, loop);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        b[i] += wind[i] * (0.7f + 0.3f * SineAt(1.0 / loop, t)) + 0.12f * (SineAt(d1, t) + SineAt(d2, t));
    }
    return b;
}

// 2: rough growls with a fast flutter, over a rumble.
Buffer Grumbleweed() {
    const double loop = 4.0;
    Buffer b(Samples(loop), 0.f);
    Rng rng(7200);
    struct G {
        double at, length, pitch;
    };
    const G growls[] = {{0.0, 1.0, 85}, {1.3, 0.8, 95}, {2.4, 1.4, 78}};
    for (const G& g : growls) {
        VoiceShape v;
        // A hump rather than a glide: 85 Hz rises 12% to about 95 Hz in the middle of the growl
        // and comes back.
        v.pitch = [=](double t) { return g.pitch * (1.0 + 0.12 * std::sin(kPi * t / g.length)); };
        v.vowel = [=](double t) { return Mix(kVowelA, kVowelO, float(t / g.length)); };
        v.amp = [=](double t) {
            return Trapezoid(t, 0.08, 0.3, g.length) * float(0.6 + 0.4 * std::sin(kTwoPi * 28 * t));
        };
        v.breath = 0.25f;
        v.rough = 0.6f;
        Buffer voice = Voice(Samples(g.length), v, rng);
        SoftClip(voice, 3.f);
        AddWrapped(b, voice, Samples(g.at), 1.f);
    }
    // Growls and rumble are levelled apart before they are summed, so these two numbers set their
    // balance. The final gain comes from MakeNextbotLoops.
    Normalize(b, 0.7f);
    Buffer rumble = WhiteNoise(b.size(), rng);
    Biquad lp(Kind::LowPass, 120, 0.9);
    ProcessPeriodic(rumble, [&](float x) { return lp.Process(x); });
    Normalize(rumble, 0.25f);
    for (size_t i = 0; i < b.size(); ++i) b[i] += rumble[i];
    return b;
}

// 3: a cackle of falling "ha"s, a wheezing breath in, and a shorter, higher cackle.
Buffer Cacklejack() {
    const double loop = 3.5;
    Buffer b(Samples(loop), 0.f);
    Rng rng(7300);
    // One laugh syllable: 50 ms of breath noise, with the voice starting 30 ms in, so the two
    // overlap by 20 ms. It adds straight into b and draws from the shared rng, so the order of
    // calls affects the sound.
    auto ha = [&](double at, double pitch) {
        const double length = 0.14;
        Buffer h(Samples(0.05));
        Biquad band(Kind::BandPass, 1300, 1.0);
        for (size_t i = 0; i < h.size(); ++i)
            h[i] = band.Process(rng.Signed()) * Trapezoid(TimeOf(i), 0.005, 0.03, 0.05);
        AddWrapped(b, h, Samples(at), 0.5f);
        VoiceShape v;
        v.pitch = [=](double t) { return pitch * (1.0 - 0.2 * t / length); };
        v.vowel = [](double) { return kVowelA; };
        v.amp = [=](double t) { return Trapezoid(t, 0.01, 0.06, length); };
        v.breath = 0.2f;
        AddWrapped(b, Voice(Samples(length), v, rng), Samples(at + 0.03), 1.f);
    };
    // Every syllable is 5% lower than the last, from 340 Hz down to about 250 Hz for the seventh
    // at 1.19 s.
    for (int k = 0; k < 7; ++k) ha(0.05 + 0.19 * k, 340 * std::pow(0.95, k));
    Buffer wheeze(Samples(0.45));
    Biquad band(Kind::BandPass, 1500, 3);
    for (size_t i = 0; i < wheeze.size(); ++i) {
        const double t = TimeOf(i);
        band.Set(1500 + 1500 * t, 3);
        wheeze[i] = band.Process(rng.Signed()) * Trapezoid(t, 0.15, 0.1, 0.45);
    }
    AddWrapped(b, wheeze, Samples(1.5), 1.2f);
    for (int k = 0; k < 4; ++k) ha(2.2 + 0.17 * k, 420 * std::pow(0.93, k));
    return b;
}

// 4: a wailing two-tone siren with tremolo, and insect-like chittering on sixteenths.
Buffer Skitterjaw() {
    const double loop = 3.0;
    Buffer b(Samples(loop), 0.f);
    Rng rng(7400);
    // lfo makes four sweeps in 3 s, a whole number, which the join relies on. A changed loop
    // length needs a matching lfo.
    const double lfo = 1.0 / 0.75, centre = Locked(850, loop), depth = 350;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // Analytic phase of a sine-swept tone: whole cycles over the loop, so it joins.
        const double phase = centre * t + depth / (kTwoPi * lfo) * (1.0 - std::cos(kTwoPi * lfo * t));
        const float tone = std::tanh(2.5f * float(std::sin(kTwoPi * phase)));
        b[i] = 0.45f * tone * (0.75f + 0.25f * SineAt(12.0, t));
    }
    for (int s = 0; s < 16; ++s) {
        Buffer chit(Samples(0.03));
        Biquad band(Kind::BandPass, 3500 + 1500 * rng.Uniform(), 4);
        for (size_t i = 0; i < chit.size(); ++i)
            chit[i] = band.Process(rng.Signed()) * ExpDecay(TimeOf(i), 0.005);
        AddWrapped(b, chit, Samples(s * loop / 16), 1.2f * rng.Range(0.5f, 1.f));
    }
    return b;
}

// 5: glitchy ghost: ring-modulated bleeps on random notes, over a wavering whistle.
Buffer Flickerwisp() {
    const double loop = 2.4;
    // A whole number of samples, so the true loop is step * 16 and may differ slightly from 2.4 s.
    // The whistle below is therefore locked to TimeOf(b.size()), not to loop.
    const size_t step = Samples(loop / 16);
    Buffer b(step * 16, 0.f);
    Rng rng(7500);
    const int scale[] = {0, 1, 5, 6, 10, 12, 13};  // a crooked scale
    for (int s = 0; s < 16; ++s) {
        if (rng.Uniform() < 0.2f) continue;  // a gap now and then
        Buffer bleep(step);
        const bool glitch = rng.Uniform() < 0.25f;
        const double f = Midi(72 + scale[rng.Int(7)]);
        Osc carrier, mod;
        float held = 0;
        for (size_t i = 0; i < step; ++i) {
            const double t = TimeOf(i);
            // Multiplying two sines gives their difference and sum: for f = 523 Hz, about 264 and
            // 1311 Hz, neither a harmonic of it. The 0.3 keeps some of the plain carrier.
            float v = carrier.Sine(f) * (mod.Sine(f * 1.505) + 0.3f);
            if (glitch) {  // sample-and-hold crush
                if (i % 12 == 0) held = v + 0.5f * rng.Signed();
                v = held;
            }
            bleep[i] = v * Trapezoid(t, 0.004, 0.03, TimeOf(step));
        }
        AddWrapped(b, bleep, s * step, glitch ? 0.25f : 0.35f);
    }
    const double whistle = Locked(2200, TimeOf(b.size())), vib = Locked(5.0, TimeOf(b.size()));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // Same closed form as in Skitterjaw: 40 Hz either side of the whistle, and a whole number
        // of cycles at the join because whistle and vib are both locked.
        const double phase = whistle * t + 40.0 / (kTwoPi * vib) * (1.0 - std::cos(kTwoPi * vib * t));
        b[i] += 0.12f * float(std::sin(kTwoPi * phase)) * (0.6f + 0.4f * SineAt(vib * 2, t));
    }
    return b;
}

// 6: springy boings with a wobble, a thump at each bounce and a squeak in the air.
Buffer Bonkle() {
    const double loop = 3.0;
    Buffer b(Samples(loop), 0.f);
    for (int k = 0; k < 4; ++k) {
        const double length = 0.7;
        const double lo = k % 2 ? 160 : 140, hi = k % 2 ? 460 : 400;
        Buffer boing(Samples(length));
        double phase = 0;
        for (size_t i = 0; i < boing.size(); ++i) {
            const double t = TimeOf(i);
            // Springs from lo to hi with a 50 ms time constant: from 140 towards 400 Hz it is at
            // about 304 Hz after 50 ms, leaving out the wobble of up to 60 Hz that dies off on
            // top.
            const double f = lo + (hi - lo) * (1.0 - std::exp(-t / 0.05)) +
                             60.0 * std::sin(kTwoPi * 18 * t) * std::exp(-t / 0.2);
            // Counted in cycles, not radians, because the triangle below is built from the
            // fractional part p: it is 1 at p = 0 and -1 at p = 0.5.
            phase += f / kRate;
            const double p = phase - std::floor(phase);
            const float tone = float(std::sin(kTwoPi * p)) + 0.3f * float(4.0 * std::abs(p - 0.5) - 1.0);
            boing[i] = tone * AttackDecay(t, 0.003, 0.22) * Trapezoid(t, 0, 0.05, length) +
                       0.8f * SineAt(60, t) * ExpDecay(t, 0.03);
        }
        AddWrapped(b, boing, Samples(k * 0.75), 0.6f);
        Buffer squeak(Samples(0.08));
        Osc o;
        for (size_t i = 0; i < squeak.size(); ++i) {
            const double t = TimeOf(i);
            squeak[i] = o.Sine(1800 + 6000 * t) * Trapezoid(t, 0.01, 0.04, 0.08);
        }
        AddWrapped(b, squeak, Samples(k * 0.75 + 0.4), 0.2f);
    }
    return b;
}

// 7: a huge dark drone with a slowly opening filter, a heartbeat and a far-off shriek.
Buffer Umbrosk() {
    const double loop = 6.0;
    Buffer b(Samples(loop), 0.f);
    Rng rng(7700);
    Osc s1, s2, s3;
    const double f1 = Locked(41.0, loop), f2 = Locked(41.33, loop), f3 = Locked(61.5, loop);
    for (size_t i = 0; i < b.size(); ++i) b[i] = s1.Saw(f1) + s2.Saw(f2) + 0.7f * s3.Saw(f3);
    Biquad lp(Kind::LowPass, 300, 2.0);
    size_t n = 0;
    ProcessPeriodic(b, [&](float x) {
        // The modulo puts the filter's second pass back at the same loop time as the first, so the
        // cutoff curve repeats with it.
        const double t = TimeOf(n++ % b.size());
        // Retuned only every 32nd sample. The cutoff goes from 220 Hz at the ends of the loop to
        // 600 Hz at 3 s, so the curve meets itself at the join.
        if (n % 32 == 0) lp.Set(220 + 380 * (0.5 - 0.5 * std::cos(kTwoPi * t / loop)), 2.0);
        return lp.Process(x);
    });
    Normalize(b, 0.5f);
    for (int k = 0; k < 6; ++k) {
        for (double at : {0.0, 0.22}) {
            Buffer beat(Samples(0.3));
            double phase = 0;
            for (size_t i = 0; i < beat.size(); ++i) {
                const double t = TimeOf(i);
                phase += (45 + 30 * std::exp(-t / 0.03)) / kRate;
                beat[i] = float(std::sin(kTwoPi * phase)) * AttackDecay(t, 0.003, 0.08);
            }
            AddWrapped(b, beat, Samples(k * 1.0 + at), at == 0.0 ? 0.6f : 0.4f);
        }
    }
    VoiceShape v;
    v.pitch = [](double t) { return 620 + 300 * t; };
    v.vowel = [](double t) { return Mix(kVowelE, kVowelI, float(t)); };
    v.amp = [](double t) { return Trapezoid(t, 0.2, 0.4, 0.9); };
    v.breath = 0.6f;
    Buffer shriek = Voice(Samples(0.9), v, rng);
    Normalize(shriek, 0.15f);
    AddWrapped(b, shriek, Samples(3.3), 1.f);
    return b;
}

// 8 (spare): a detuned music box playing a minor tune, tails ringing over the loop join.
Buffer Humdrum() {
    const double loop = 4.8;
    Buffer b(Samples(loop), 0.f);
    const int tune[16] = {69, 72, 76, 81, 79, 76, 72, 74, 76, 77, 76, 72, 71, 67, 69, 0};
    const float partial[4] = {1.f, 0.4f, 0.2f, 0.1f};
    const double ratio[4] = {1.0, 2.0, 3.01, 5.43};
    const double decay[4] = {0.9, 0.5, 0.3, 0.15};
    for (int s = 0; s < 16; ++s) {
        // 0 marks a rest, not a note.
        if (tune[s] == 0) continue;
        const double f = Midi(tune[s] + 12) * 0.985;  // a little flat: unsettling
        // Each bell rings for 2 s but notes come every 0.3 s. The last, at 4.2 s, runs to 6.2 s,
        // so AddWrapped carries 1.4 s of it into the start of the loop.
        Buffer bell(Samples(2.0));
        for (size_t i = 0; i < bell.size(); ++i) {
            const double t = TimeOf(i);
            float v = 0;
            for (int p = 0; p < 4; ++p)
                v += partial[p] * SineAt(f * ratio[p], t) * AttackDecay(t, 0.002, decay[p]);
            bell[i] = v;
        }
        AddWrapped(b, bell, Samples(s * 0.3), 0.25f);
    }
    const double pad = Locked(110.0, loop);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        b[i] += 0.08f * SineAt(pad, t) * (0.6f + 0.4f * SineAt(1.0 / loop, t));
    }
    return b;
}

}  // namespace

std::vector<Clip> MakeNextbotLoops() {
    std::vector<Clip> clips = {
        {"nextbots/0_Doodlewig", Doodlewig()},     {"nextbots/1_Mopeface", Mopeface()},
        {"nextbots/2_Grumbleweed", Grumbleweed()}, {"nextbots/3_Cacklejack", Cacklejack()},
        {"nextbots/4_Skitterjaw", Skitterjaw()},   {"nextbots/5_Flickerwisp", Flickerwisp()},
        {"nextbots/6_Bonkle", Bonkle()},           {"nextbots/7_Umbrosk", Umbrosk()},
        {"nextbots/8_Humdrum", Humdrum()},
    };
    // Level only, with no FadeEdges as the effects have: a faded edge would be heard as a dip on
    // every repeat.
    for (Clip& c : clips) Normalize(c.samples, 0.85f);
    return clips;
}

}  // namespace sounds
