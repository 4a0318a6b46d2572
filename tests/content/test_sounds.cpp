// The shipped sounds load, have sane lengths, are audible, the four ground surfaces
// sound clearly apart, and the nextbot loops join without a click.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

namespace {

// samples holds one channel only, so its size is the number of frames and the length in seconds is
// right for stereo files too.
struct Sound {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
    // 11025 samples at a rate of 22050 give 0.5 seconds; a Sound that was never loaded has rate 0
    // and gives 0.
    double Seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

const std::string kSounds = std::string(NB_CONTENT_DIR) + "/sounds/";

// Decodes the whole file but keeps only its first channel. Returns false, with out unchanged, when
// the file cannot be opened.
bool Load(const std::string& relative, Sound& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open((kSounds + relative).c_str(), SFM_READ, &info);
    if (!f) return false;
    // Frames arrive interleaved, so the buffer needs room for every channel.
    std::vector<float> all(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.samples.resize(size_t(got));
    // Takes the first value of each frame: in a stereo file, sample 3 comes from position 6.
    for (sf_count_t i = 0; i < got; ++i) out.samples[size_t(i)] = all[size_t(i) * size_t(info.channels)];
    return true;
}

// Root mean square, a measure of loudness: a full-scale sine gives about 0.707, silence and an
// empty vector give 0.
double Rms(const std::vector<float>& x) {
    double s = 0;
    for (float v : x) s += double(v) * v;
    return x.empty() ? 0 : std::sqrt(s / double(x.size()));
}

// In-place radix-2 transform without scaling. The size must be a power of two; SpectralCentroid
// passes 512.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting from the top bit down. For n = 8,
    // index 1 trades places with 4 and 3 with 6. The i < j test swaps each pair once; a second
    // swap would undo it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of len / 2 into transforms of len until one covers the whole
    // input.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                // Both inputs are copied first because the next line overwrites their slots.
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Energy-weighted spectral centroid (Hz) over Hann-windowed frames of 512 samples.
double SpectralCentroid(const Sound& s) {
    const size_t frame = 512;
    std::vector<float> x = s.samples;
    // A sound shorter than one frame is padded with silence; otherwise the loop would not run and
    // the result would be 0.
    x.resize(std::max(x.size(), frame), 0.f);
    double weighted = 0, total = 0;
    // Frames overlap by half and must fit whole. With 1000 samples they start at 0 and 256, and
    // the samples from 768 on are not analysed.
    for (size_t start = 0; start + frame <= x.size(); start += frame / 2) {
        std::vector<std::complex<double>> a(frame);
        for (size_t i = 0; i < frame; ++i)
            a[i] = x[start + i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(frame - 1)));
        Fft(a);
        // Bin 0 is the constant offset, not a tone, and the upper half mirrors the lower for real
        // input. Bin k stands for k * rate / 512, so at 22050 Hz bin 10 is about 431 Hz.
        for (size_t k = 1; k < frame / 2; ++k) {
            const double power = std::norm(a[k]);
            weighted += power * double(k) * s.rate / double(frame);
            total += power;
        }
    }
    // Pure silence has no power to divide by and gives 0.
    return total > 0 ? weighted / total : 0;
}

const char* kSurfaces[] = {"Concrete", "Grass", "Wood", "Metal"};

TEST(ContentSounds, StepSetsLoadWithSaneLengthsAndAreAudible) {
    std::vector<std::string> names(std::begin(kSurfaces), std::end(kSurfaces));
    // "Default" must load and be audible like the rest, but it is not in kSurfaces, so the tests
    // that compare surfaces leave it out.
    names.push_back("Default");
    for (const std::string& surface : names) {
        for (int n = 0; n < 4; ++n) {
            const std::string file = "steps/" + surface + "_" + std::to_string(n) + ".ogg";
            SCOPED_TRACE(file);
            Sound s;
            ASSERT_TRUE(Load(file, s));
            EXPECT_EQ(s.channels, 1);
            EXPECT_TRUE(s.rate == 22050 || s.rate == 44100);
            EXPECT_GE(s.Seconds(), 0.05);
            EXPECT_LE(s.Seconds(), 1.5);
            // 0.02 is about 34 dB below full scale.
            EXPECT_GT(Rms(s.samples), 0.02);
        }
    }
}

TEST(ContentSounds, VariationsOfOneSurfaceAreNotCopies) {
    for (const char* surface : kSurfaces) {
        Sound a, b;
        ASSERT_TRUE(Load(std::string("steps/") + surface + "_0.ogg", a));
        ASSERT_TRUE(Load(std::string("steps/") + surface + "_1.ogg", b));
        // Lengths may differ, so only the part both variations share is compared.
        const size_t n = std::min(a.samples.size(), b.samples.size());
        double diff = 0;
        for (size_t i = 0; i < n; ++i) diff += std::abs(a.samples[i] - b.samples[i]);
        EXPECT_GT(diff / double(n), 0.005) << surface;
    }
}

TEST(ContentSounds, SurfacesDifferClearlyInSpectralCentroid) {
    std::map<std::string, double> centroid;
    for (const char* surface : kSurfaces) {
        double sum = 0;
        for (int n = 0; n < 4; ++n) {
            Sound s;
            ASSERT_TRUE(Load(std::string("steps/") + surface + "_" + std::to_string(n) + ".ogg", s));
            // The four variations are averaged, so one unusual step does not decide for its
            // surface.
            sum += SpectralCentroid(s);
        }
        centroid[surface] = sum / 4;
        // Stores the value in the test report, where it can be read even when the test passes.
        RecordProperty(std::string("centroid_") + surface, std::to_string(int(centroid[surface])));
    }
    for (const auto& [a, ca] : centroid) {
        for (const auto& [b, cb] : centroid) {
            // The names are unique, so this skips a surface paired with itself and the second
            // order of each pair; four surfaces leave six pairs.
            if (a >= b) continue;
            // The ratio does not depend on the order: 1000 Hz against 1250 Hz is too close at
            // 1.25, 1000 Hz against 1400 Hz passes.
            EXPECT_GT(std::max(ca, cb) / std::min(ca, cb), 1.3)
                << a << " " << ca << " Hz vs " << b << " " << cb << " Hz";
        }
    }
}

TEST(ContentSounds, NamedSoundsLoadAndAreAudible) {
    const char* files[] = {"player/Jump",  "player/Land", "player/Fall",  "player/Hurt", "player/Respawn",
                           "items/Pickup", "items/Key",   "items/Medkit", "items/Win",   "ui/Click"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        Sound s;
        ASSERT_TRUE(Load(std::string(name) + ".ogg", s));
        EXPECT_EQ(s.channels, 1);
        EXPECT_GE(s.Seconds(), 0.03);
        EXPECT_LE(s.Seconds(), 3.0);
        EXPECT_GT(Rms(s.samples), 0.02);
    }
}

TEST(ContentSounds, NextbotLoopsAreDistinctSeamlessAndOfLoopLength) {
    const char* loops[] = {"0_Doodlewig",   "1_Mopeface", "2_Grumbleweed", "3_Cacklejack", "4_Skitterjaw",
                           "5_Flickerwisp", "6_Bonkle",   "7_Umbrosk",     "8_Humdrum"};
    std::vector<double> centroids;
    for (const char* name : loops) {
        SCOPED_TRACE(name);
        Sound s;
        ASSERT_TRUE(Load(std::string("nextbots/") + name + ".ogg", s));
        EXPECT_GE(s.Seconds(), 2.0);
        EXPECT_LE(s.Seconds(), 6.0);
        EXPECT_GT(Rms(s.samples), 0.03);
        // Played in a loop, the step from the last sample to the first must be no larger
        // than the steps between neighbouring samples around the join: no click.
        const size_t n = s.samples.size();
        // Becomes the largest step among the first 129 and the last 129 samples.
        double local = 0;
        for (size_t i = 1; i <= 128; ++i) {
            local = std::max(local, double(std::abs(s.samples[i] - s.samples[i - 1])));
            local = std::max(local, double(std::abs(s.samples[n - i] - s.samples[n - i - 1])));
        }
        // With a local step of 0.05 the join may step by 0.0601. The small constant leaves room
        // when both ends are silent and local is 0.
        EXPECT_LE(std::abs(s.samples[0] - s.samples[n - 1]), 1.2 * local + 1e-4);
        centroids.push_back(SpectralCentroid(s));
    }
    // Centroids were added in the order of loops, so one index serves both arrays. Nine loops give
    // 36 pairs, and each must lie more than 1 Hz apart.
    for (size_t i = 0; i < centroids.size(); ++i)
        for (size_t j = i + 1; j < centroids.size(); ++j)
            EXPECT_GT(std::abs(centroids[i] - centroids[j]), 1.0) << loops[i] << " vs " << loops[j];
}

}  // namespace
