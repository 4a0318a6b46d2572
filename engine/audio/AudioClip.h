#pragma once
// A sound: float samples, interleaved by channel, at a sample rate. Clips are shared
// (std::shared_ptr): sources, one-shots and the game's tables hold the same clip.
//
// A clip is either made from samples (Create + SetData, as the tone generator does) or decoded
// from a file or from bytes by libsndfile: WAV, Ogg Vorbis, MP3, FLAC and Ogg Opus. The audio
// service uploads a clip to the sound device lazily on its first play, and again after a
// SetData; the device copy goes with the clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Log;
struct DecodedSound;
namespace audio {
class AudioDevice;
class DeviceBuffer;
}  // namespace audio

// The container a caller expects; decoding detects the real one from the bytes, the hint
// only names what was expected in errors.
enum class AudioType { Unknown, MPEG, WAV, OGGVORBIS };
const char* AudioTypeName(AudioType type);

class AudioClip {
public:
    // Longest decoded clip accepted, in samples of all channels (about 6 min of 48 kHz stereo).
    static constexpr std::int64_t kMaxSamples = 32 * 1024 * 1024;

    // A silent clip of `lengthSamples` frames; nullptr when a size is not positive, there are
    // more than 8 channels, or the clip would exceed kMaxSamples.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    // Decodes a file; on failure logs an error naming the path and returns nullptr. The clip's
    // name is the file name without its extension.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, Log& log);
    // Decodes bytes held in memory (a download, a packed asset).
    static std::shared_ptr<AudioClip> LoadMemory(std::span<const std::uint8_t> bytes, Log& log,
                                                 AudioType typeHint = AudioType::Unknown,
                                                 std::string name = {});
    // Writes the clip in the format its extension names (.wav: 16-bit PCM, .ogg: Vorbis,
    // .flac, .mp3); false with an error logged otherwise. The content tools use it.
    bool SaveFile(const std::string& path, Log& log) const;

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    void SetName(std::string n) { clipName = std::move(n); }
    int frequency() const { return sampleRate; }
    int channels() const { return channelCount; }
    // Length in sample frames (one frame holds a sample of every channel).
    int samples() const { return frameCount; }
    // Length in seconds.
    float length() const { return static_cast<float>(frameCount) / static_cast<float>(sampleRate); }

    // Copies `count` floats (interleaved) into the clip from frame `offsetSamples` on; writing
    // past the end wraps to the start, as a recording ring does. False for a negative count or
    // offset, or a null pointer with a count.
    bool SetData(const float* data, int count, int offsetSamples);
    // Copies `count` floats out from frame `offsetSamples` on, wrapping the same way.
    bool GetData(float* out, int count, int offsetSamples) const;
    std::span<const float> data() const { return sampleData; }
    // Bumped on every SetData: playing voices pick the new samples up.
    std::uint64_t version() const { return dataVersion; }

    // The device copy for `device`, uploading when missing or stale. `mono` asks for a
    // down-mixed copy (3D sources pan mono sound only). Used by the audio service.
    std::shared_ptr<audio::DeviceBuffer> DeviceBuffer(const std::shared_ptr<audio::AudioDevice>& device,
                                                      bool mono) const;

private:
    AudioClip(std::string name, int frames, int channels, int frequency);
    static std::shared_ptr<AudioClip> FromDecoded(DecodedSound& sound, const std::string& name);

    struct Upload {
        std::weak_ptr<audio::AudioDevice> device;
        std::shared_ptr<audio::DeviceBuffer> buffer;
        bool mono = false;
        std::uint64_t version = 0;
    };

    std::string clipName;
    int frameCount;
    int channelCount;
    int sampleRate;
    std::vector<float> sampleData;
    std::uint64_t dataVersion = 1;
    mutable std::vector<Upload> uploads;
};

}  // namespace engine
