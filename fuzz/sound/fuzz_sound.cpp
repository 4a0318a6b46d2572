// The sound decoder on arbitrary bytes (WAV, Ogg Vorbis, MP3, FLAC): a damaged or oversized
// sound is refused before sample memory is taken; a decoded one keeps to the limits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/SoundDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SoundLimits limits;
    limits.maxSeconds = 30.0;  // small limits keep each run fast; the checks are the same
    limits.maxSamples = 4u << 20;
    engine::DecodedSound sound;
    std::string error;
    if (!engine::DecodeSound(std::span(data, size), sound, error, limits)) {
        if (error.empty() || !sound.samples.empty()) std::abort();
        return 0;
    }
    if (sound.channels <= 0 || sound.channels > limits.maxChannels || sound.sampleRate <= 0 ||
        sound.sampleRate > limits.maxSampleRate || sound.samples.empty() ||
        sound.samples.size() > limits.maxSamples || sound.samples.size() % sound.channels != 0)
        std::abort();
    return 0;
}
