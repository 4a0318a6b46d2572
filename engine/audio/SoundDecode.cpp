/*
 * Turns an encoded sound into interleaved float samples. LoadSoundFile reads a file into memory
 * and passes the bytes to DecodeSound, which wraps them in a MemoryReader and lets libsndfile pull
 * from it through the Mem callbacks. The callbacks share the reader's position, so one reader
 * serves one decode. Limits are tested on the raw size, then on the header, then on the running
 * frame count. Failed calls leave the output empty and a message in `error`.
 */
#include "engine/audio/SoundDecode.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

// libsndfile reads memory through these callbacks.
struct MemoryReader {
    // A view, not a copy: the caller's bytes must stay alive until the decode ends.
    std::span<const std::uint8_t> bytes;
    // Stays in 0..size: MemSeek clamps it and MemRead moves it by no more than what remains.
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes.size());
}
// Any whence other than SEEK_CUR and SEEK_END counts from the start. With 100 bytes and pos 40,
// SEEK_CUR by 1000 is first cut to 100, then 140 is cut to 100, so the seek lands at the end
// instead of failing.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    const sf_count_t base = whence == SEEK_CUR ? m->pos : (whence == SEEK_END ? size : 0);
    // Offsets from a damaged header can be anything: clamp before adding.
    const sf_count_t clamped = std::clamp<sf_count_t>(offset, -size, size);
    m->pos = std::clamp<sf_count_t>(base + clamped, 0, size);
    return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    // A short count marks the end: with 100 bytes and pos 90, a request for 4096 gives 10, and the
    // next one 0. A negative count reads nothing.
    const sf_count_t n = std::clamp<sf_count_t>(size - m->pos, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}
// Files are opened with SFM_READ only; this fills the write slot of the callback table.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryReader*>(user)->pos;
}

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

bool DecodeSound(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error,
                 const SoundLimits& limits) {
    out = {};
    error.clear();
    if (bytes.empty()) {
        error = "no data";
        return false;
    }
    if (bytes.size() > limits.maxFileBytes) {
        error = "larger than " + std::to_string(limits.maxFileBytes) + " bytes";
        return false;
    }
    // Declared before `file` so that it is destroyed after it: libsndfile holds a pointer to the
    // reader until sf_close.
    MemoryReader reader{bytes};
    // The order is that of SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    // Must be zeroed, as libsndfile expects a format of 0 when opening for reading.
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &reader));
    if (!file) {
        // No handle exists after a failed open; a null one asks for the error of that last open.
        error = sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.channels > limits.maxChannels) {
        error =
            std::to_string(info.channels) + " channels (at most " + std::to_string(limits.maxChannels) + ")";
        return false;
    }
    if (info.samplerate <= 0 || info.samplerate > limits.maxSampleRate) {
        error = "a sample rate of " + std::to_string(info.samplerate) + " Hz (at most " +
                std::to_string(limits.maxSampleRate) + ")";
        return false;
    }
    // The frame count in a header may lie, or be unknown for streams: the decode below reads
    // until the end and stops at the same bound. A header that already claims too much is
    // refused here.
    const double maxFramesBySeconds = std::floor(limits.maxSeconds * info.samplerate);
    // The stricter bound wins. With the default limits at 48000 Hz, 600 s is 28800000 frames;
    // stereo may hold only 33554432 / 2 = 16777216, so samples decide, while for mono the seconds
    // do. The channel check above keeps the divisor from being zero.
    const double maxFrames = std::min(
        maxFramesBySeconds, static_cast<double>(limits.maxSamples / static_cast<std::size_t>(info.channels)));
    if (info.frames > 0 && static_cast<double>(info.frames) > maxFrames) {
        error = "too long (" + std::to_string(info.frames) + " frames at " + std::to_string(info.samplerate) +
                " Hz; at most " + std::to_string(limits.maxSeconds) + " s)";
        return false;
    }
    const auto limitFrames = static_cast<sf_count_t>(maxFrames);
    constexpr sf_count_t kChunk = 4096;
    // sf_readf_float counts frames, not floats, so the buffer needs room for kChunk frames of
    // every channel.
    std::vector<float> chunk(static_cast<std::size_t>(kChunk) * static_cast<std::size_t>(info.channels));
    // Reserve only what a checked header promises, and never much more than a few seconds'
    // worth ahead of the data actually decoded.
    if (info.frames > 0)
        out.samples.reserve(static_cast<std::size_t>(std::min<sf_count_t>(info.frames, 1 << 20)) *
                            static_cast<std::size_t>(info.channels));
    sf_count_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunk);
        if (got <= 0) break;
        frames += got;
        // Tested before the chunk is appended, so `out` never grows past the limit.
        if (frames > limitFrames) {
            out = {};
            error = "too long (more than " + std::to_string(limits.maxSeconds) + " s or " +
                    std::to_string(limits.maxSamples) + " samples)";
            return false;
        }
        // The last chunk is usually partly filled, so only what was read is copied: 100 stereo
        // frames give 200 floats.
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
    }
    if (frames <= 0) {
        out = {};
        error = "no usable samples";
        return false;
    }
    // Damaged streams can decode to NaN or infinity; silence them so no mix goes bad.
    for (float& v : out.samples)
        if (!std::isfinite(v)) v = 0.0f;
    // Set only on success; after a failure both fields remain 0.
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    return true;
}

bool LoadSoundFile(const std::string& path, DecodedSound& out, std::string& error,
                   const SoundLimits& limits) {
    out = {};
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBounded(path, limits.maxFileBytes, bytes, error)) return false;
    if (DecodeSound(bytes, out, error, limits)) return true;
    // Only decode errors get the path added here; a read error is passed on as ReadFileBounded
    // worded it.
    error = "cannot decode \"" + path + "\": " + error;
    return false;
}

}  // namespace engine
