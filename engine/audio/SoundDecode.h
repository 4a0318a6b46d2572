#pragma once
// Bounded sound decoding: WAV, Ogg Vorbis, MP3 and FLAC from memory through libsndfile. The
// header's length, channels and rate are checked before any sample memory is taken, and the
// decode stops at the same bound whatever the header claimed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct SoundLimits {
    double maxSeconds = 600.0;
    int maxChannels = 8;
    int maxSampleRate = 192000;
    std::size_t maxFileBytes = 128u << 20;
    // Decoded floats of all channels together (128 MB of samples).
    std::size_t maxSamples = 32u << 20;
};

struct DecodedSound {
    int channels = 0, sampleRate = 0;
    std::vector<float> samples;  // interleaved by channel
};

// False with `error` set when the bytes are not a sound, hold no samples or exceed `limits`;
// `out` is then empty.
bool DecodeSound(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error,
                 const SoundLimits& limits = {});
// Reads the file through ReadFileBounded (a regular file of at most limits.maxFileBytes).
bool LoadSoundFile(const std::string& path, DecodedSound& out, std::string& error,
                   const SoundLimits& limits = {});

}  // namespace engine
