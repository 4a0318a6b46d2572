/*
 * Builds clips from silence, files or bytes, gives access to their samples, saves them and hands
 * out 16-bit device copies. Both loaders decode into a DecodedSound and pass it through
 * FromDecoded, which leaves the size limits to Create. SetData and DeviceBuffer are tied by
 * dataVersion: an upload remembers the version it was made from, and one with an older version is
 * replaced at the next request for it. Create guarantees positive frame, channel and rate values,
 * which the modulo and division code here needs.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecode.h"
#include "engine/core/Log.h"

namespace engine {

const char* AudioTypeName(AudioType type) {
    switch (type) {
        case AudioType::MPEG:
            return "MPEG";
        case AudioType::WAV:
            return "WAV";
        case AudioType::OGGVORBIS:
            return "OGGVORBIS";
        // Leaves the switch for the shared return below, which also catches a value outside the
        // enumerators.
        case AudioType::Unknown:
            break;
    }
    return "unknown";
}

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : clipName(std::move(name)),
      frameCount(frames),
      channelCount(channels),
      sampleRate(frequency),
      sampleData(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || channels > 8 || frequency <= 0) return nullptr;
    // Widened to 64 bits before multiplying: 1,000,000,000 frames of 8 channels would overflow an
    // int. The check comes before the constructor, which allocates and zeroes the whole clip.
    if (static_cast<std::int64_t>(lengthSamples) * channels > kMaxSamples) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSamples, channels, frequency));
}

bool AudioClip::SetData(const float* data, int count, int offsetSamples) {
    // A null pointer is accepted with a count of 0; the call then writes nothing but still bumps
    // the version.
    if (count < 0 || offsetSamples < 0 || (count > 0 && !data)) return false;
    const std::size_t total = sampleData.size();
    // The offset counts frames while the index counts floats. In a stereo clip of 10 frames,
    // offset 12 wraps to frame 2, which is index 4.
    std::size_t at = (static_cast<std::size_t>(offsetSamples) % static_cast<std::size_t>(frameCount)) *
                     static_cast<std::size_t>(channelCount);
    for (int i = 0; i < count; ++i) {
        sampleData[at] = data[i];
        // Wraps float by float, so a count longer than the clip goes round again and the later
        // values overwrite the earlier ones.
        if (++at == total) at = 0;
    }
    // Makes the existing device copies stale; DeviceBuffer compares this number with the one
    // stored in each upload.
    ++dataVersion;
    return true;
}

bool AudioClip::GetData(float* out, int count, int offsetSamples) const {
    if (count < 0 || offsetSamples < 0 || (count > 0 && !out)) return false;
    const std::size_t total = sampleData.size();
    // Same start index as in SetData, so equal offsets address the same samples.
    std::size_t at = (static_cast<std::size_t>(offsetSamples) % static_cast<std::size_t>(frameCount)) *
                     static_cast<std::size_t>(channelCount);
    for (int i = 0; i < count; ++i) {
        out[i] = sampleData[at];
        if (++at == total) at = 0;
    }
    return true;
}

// ---- Decoding ----

std::shared_ptr<AudioClip> AudioClip::FromDecoded(DecodedSound& sound, const std::string& name) {
    // Integer division drops an incomplete last frame: 7 stereo samples give 3 frames.
    const auto frames = sound.samples.size() / static_cast<std::size_t>(sound.channels);
    // Bounded before the cast to int below, which could otherwise change the value.
    if (frames == 0 || frames > static_cast<std::size_t>(kMaxSamples)) return nullptr;
    auto clip = Create(name, static_cast<int>(frames), sound.channels, sound.sampleRate);
    if (!clip) return nullptr;
    // Cuts off the leftover samples (7 become 6), so that sampleData holds exactly frameCount *
    // channelCount floats. The wrapping in SetData and the indexing in DeviceBuffer depend on that
    // size. The move then replaces the silence Create filled in.
    sound.samples.resize(clip->sampleData.size());
    clip->sampleData = std::move(sound.samples);
    return clip;
}

namespace {

// A clip holds at most kMaxSamples floats; the decoder stops at the same bound.
SoundLimits ClipLimits() {
    SoundLimits limits;
    limits.maxSamples = static_cast<std::size_t>(AudioClip::kMaxSamples);
    return limits;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, Log& log) {
    DecodedSound sound;
    std::string error;
    if (!LoadSoundFile(path, sound, error, ClipLimits())) {
        log.Error("audio: cannot load '" + path + "': " + error);
        return nullptr;
    }
    auto clip = FromDecoded(sound, std::filesystem::path(path).stem().string());
    if (!clip)
        log.Error("audio: cannot load '" + path + "': no usable samples (empty, too long or malformed)");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(std::span<const std::uint8_t> bytes, Log& log,
                                                 AudioType typeHint, std::string name) {
    const std::string what = name.empty() ? std::string("audio data") : "'" + name + "'";
    // The hint goes into the message only, as in "cannot decode 'hit' (expected WAV)"; DecodeSound
    // is not given it.
    const std::string expected = typeHint == AudioType::Unknown
                                     ? std::string()
                                     : std::string(" (expected ") + AudioTypeName(typeHint) + ")";
    DecodedSound sound;
    std::string error;
    if (!DecodeSound(bytes, sound, error, ClipLimits())) {
        log.Error("audio: cannot decode " + what + expected + ": " + error);
        return nullptr;
    }
    auto clip = FromDecoded(sound, name);
    if (!clip) log.Error("audio: cannot decode " + what + expected + ": no usable samples");
    return clip;
}

bool AudioClip::SaveFile(const std::string& path, Log& log) const {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower case lets ".WAV" match ".wav". The unsigned char parameter matters because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    int format = 0;
    if (ext == ".wav")
        format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else if (ext == ".ogg")
        format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (ext == ".flac")
        format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    else if (ext == ".mp3")
        format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    if (!format) {
        log.Error("audio: cannot save '" + path + "': unknown extension '" + ext + "'");
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channelCount;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // With no handle to ask, a null argument fetches the reason for the last failed open.
        log.Error("audio: cannot save '" + path + "': " + sf_strerror(nullptr));
        return false;
    }
    // Without this, out-of-range floats wrap around in integer formats.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The writef variant counts frames, not single samples, hence the comparison with frameCount
    // below.
    sf_count_t written = sf_writef_float(file, sampleData.data(), frameCount);
    sf_close(file);
    if (written != frameCount) {
        log.Error("audio: cannot save '" + path + "': short write");
        return false;
    }
    return true;
}

// ---- Device copies ----

std::shared_ptr<audio::DeviceBuffer> AudioClip::DeviceBuffer(
    const std::shared_ptr<audio::AudioDevice>& device, bool mono) const {
    if (!device) return nullptr;
    // Uploads hold their device weakly, so a clip does not keep a device alive; entries of devices
    // that are gone are dropped here.
    std::erase_if(uploads, [](const Upload& u) { return u.device.expired(); });
    // Mono sound needs no separate down-mix.
    if (channelCount == 1) mono = false;
    for (auto& u : uploads)
        if (u.device.lock() == device && u.mono == mono) {
            // Unchanged samples reuse the copy, so repeated plays neither convert nor upload
            // again.
            if (u.version == dataVersion) return u.buffer;
            u.buffer.reset();  // voices still playing the old copy keep it alive
        }
    // Removes the entry emptied above, so that the push_back below leaves one entry per device and
    // mono flag.
    std::erase_if(uploads, [](const Upload& u) { return !u.buffer; });

    // Devices play mono and stereo; more channels are folded down to mono.
    const int outChannels = (mono || channelCount > 2) ? 1 : channelCount;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frameCount) *
                                  static_cast<std::size_t>(outChannels));
    // Clamps first, since a value beyond 1 would not fit 16 bits. 0.5 becomes 16384, and both 1.0
    // and 2.0 become 32767; -1.0 becomes -32767, keeping the range symmetric.
    auto toPcm = [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    for (int f = 0; f < frameCount; ++f) {
        const float* in = &sampleData[static_cast<std::size_t>(f) * static_cast<std::size_t>(channelCount)];
        if (outChannels == channelCount) {
            for (int c = 0; c < channelCount; ++c)
                pcm[static_cast<std::size_t>(f * channelCount + c)] = toPcm(in[c]);
        } else {
            // Averaging rather than summing keeps the mix in range: 1.0 left and 0.0 right give
            // 0.5.
            float sum = 0;
            for (int c = 0; c < channelCount; ++c) sum += in[c];
            pcm[static_cast<std::size_t>(f)] = toPcm(sum / static_cast<float>(channelCount));
        }
    }
    auto buffer = device->MakeBuffer(pcm.data(), pcm.size(), outChannels, sampleRate);
    // A refusal is not remembered, so the next request converts and tries again.
    if (!buffer) return nullptr;
    uploads.push_back({device, buffer, mono, dataVersion});
    return buffer;
}

}  // namespace engine
