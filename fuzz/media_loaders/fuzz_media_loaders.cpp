// Feeds arbitrary bytes to the loaders of custom nextbot media, as a player's device files
// reach them: the bounded picture decoder (all frames and the first only), the GIF frame
// counter, the bounded sound decoder, and what the loader does with a decoded result (scale
// the picture to a texture side, make the texture and the clip). Nothing may crash, and a
// decode that succeeds must hold what it says it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDecode.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "game/custom/DeviceMedia.h"

namespace {

// Small bounds keep one input cheap; the checks are the same at any size.
engine::PictureLimits FuzzPictureLimits() {
    engine::PictureLimits l;
    l.maxWidth = l.maxHeight = 1024;
    l.maxFrames = 16;
    l.maxDecodedBytes = 16u << 20;
    return l;
}

engine::SoundLimits FuzzSoundLimits() {
    engine::SoundLimits l;
    l.maxSeconds = 5.0;
    l.maxSamples = 1u << 20;
    return l;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void Picture(std::span<const std::uint8_t> bytes, bool firstOnly) {
    engine::DecodedPicture p;
    std::string error;
    if (!engine::DecodePicture(bytes, p, error, FuzzPictureLimits(), firstOnly)) {
        Check(!error.empty() && p.frames.empty());
        return;
    }
    Check(p.width > 0 && p.height > 0 && !p.frames.empty());
    if (firstOnly) Check(p.frames.size() == 1);
    for (const auto& f : p.frames) Check(f.size() == static_cast<std::size_t>(p.width) * p.height * 4);
    int w = p.width, h = p.height;
    game::FitPictureSide(w, h, p.frames.front(), 64);
    Check(w <= 64 && h <= 64 && w > 0 && h > 0);
    Check(engine::Texture::FromPixels(w, h, std::move(p.frames.front())) != nullptr);
}

void Sound(std::span<const std::uint8_t> bytes) {
    engine::DecodedSound s;
    std::string error;
    if (!engine::DecodeSound(bytes, s, error, FuzzSoundLimits())) {
        Check(!error.empty() && s.samples.empty());
        return;
    }
    Check(s.channels > 0 && s.sampleRate > 0 && !s.samples.empty());
    const int frames = static_cast<int>(s.samples.size() / static_cast<std::size_t>(s.channels));
    auto clip = engine::AudioClip::Create("fuzz", frames, s.channels, s.sampleRate);
    if (clip) Check(clip->SetData(s.samples.data(), frames * s.channels, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Picture(bytes, true);
    Picture(bytes, false);
    (void)engine::CountGifFrames(bytes);
    Sound(bytes);
    return 0;
}
