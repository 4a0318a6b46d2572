/*
 * Feeds DecodeSound small WAV files built byte by byte in memory, so that each header field can be
 * chosen freely. One good file must decode to the expected shape. A table of bad or oversized ones
 * must each fail with an error text and no samples.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/SoundDecode.h"

using engine::DecodedSound;
using engine::SoundLimits;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV requires, whatever the byte order of the machine. Put(b,
// 0x1234, 2) appends 0x34 and then 0x12.
void Put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 16-bit PCM WAV with the given header fields and `frames` frames of a small ramp.
Bytes Wav(int channels, std::uint32_t rate, std::uint32_t frames) {
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels) * 2;
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes of the file: 36 more bytes of header, then the
    // samples.
    Put(b, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, static_cast<std::uint32_t>(channels), 2);
    Put(b, rate, 4);
    Put(b, rate * static_cast<std::uint32_t>(channels) * 2, 4);
    Put(b, static_cast<std::uint32_t>(channels) * 2, 2);
    Put(b, 16, 2);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    Put(b, data, 4);
    // Only the low 16 bits are written, so a long ramp wraps around.
    for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) Put(b, i * 64, 2);
    return b;
}

TEST(SoundDecode, DecodesAWavFromMemory) {
    DecodedSound s;
    std::string error;
    ASSERT_TRUE(engine::DecodeSound(Wav(2, 22050, 100), s, error)) << error;
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.sampleRate, 22050);
    EXPECT_EQ(s.samples.size(), 200u);
}

TEST(SoundDecode, RefusesWhatExceedsTheLimits) {
    SoundLimits shortClips;
    shortClips.maxSeconds = 0.001;
    SoundLimits fewSamples;
    // Counts single samples, not frames: 100 stereo frames are 200 samples and exceed 150.
    fewSamples.maxSamples = 150;
    SoundLimits tinyFile;
    tinyFile.maxFileBytes = 64;
    Bytes cut = Wav(1, 8000, 100);
    // The header takes 44 bytes, so the cut falls just before the size of the data chunk.
    cut.resize(40);
    struct Case {
        const char* name;
        Bytes bytes;
        SoundLimits limits;
        const char* errorPart;
    };
    const Case cases[] = {
        {"nine channels", Wav(9, 8000, 10), {}, "9 channels"},
        {"a rate over the cap", Wav(1, 384000, 10), {}, "sample rate of 384000"},
        {"longer than allowed", Wav(1, 8000, 100), shortClips, "too long"},
        {"more samples than allowed", Wav(2, 8000, 100), fewSamples, "too long"},
        {"file over the byte cap", Wav(1, 8000, 100), tinyFile, "larger than 64 bytes"},
        {"header cut short", cut, {}, ""},
        {"empty", {}, {}, "no data"},
        {"not a sound", Bytes(512, 0x5A), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedSound s;
        std::string error;
        EXPECT_FALSE(engine::DecodeSound(c.bytes, s, error, c.limits));
        EXPECT_TRUE(s.samples.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    DecodedSound s;
    std::string error;
    // This device never reaches an end, so it has to be turned away before anything tries to read
    // it whole.
    EXPECT_FALSE(engine::LoadSoundFile("/dev/zero", s, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
