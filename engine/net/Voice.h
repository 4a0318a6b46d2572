#pragma once
// The room's voice: 20 ms frames of mono 48 kHz sound, Opus-coded at 24 kbit/s, sent on the
// unreliable channel and decoded per sender on the other clients. A lost frame is filled in
// by the decoder's concealment; a late or repeated one is dropped.
//
// The frames come from an IVoiceFrameSource: the microphone in the game, a synthetic tone
// headless. Decoded frames go to onFrame, where the game plays them through the sender's
// avatar voice source.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/net/RoomClient.h"

struct OpusEncoder;
struct OpusDecoder;

namespace engine {

inline constexpr int kVoiceSampleRate = 48000;
inline constexpr int kVoiceFrameSamples = 960;  // 20 ms
inline constexpr int kVoiceBitrate = 24000;

class IVoiceFrameSource {
public:
    virtual ~IVoiceFrameSource() = default;
    // Fills one frame; false when none is ready (the microphone has not captured enough).
    virtual bool NextFrame(std::span<float, kVoiceFrameSamples> out) = 0;
};

// A steady tone, for headless runs and tests.
class SyntheticVoiceSource final : public IVoiceFrameSource {
public:
    explicit SyntheticVoiceSource(float frequency = 220.0f, float amplitude = 0.3f)
        : frequency(frequency), amplitude(amplitude) {}
    bool NextFrame(std::span<float, kVoiceFrameSamples> out) override;

private:
    float frequency;
    float amplitude;
    double phase = 0;
};

class VoiceEncoder {
public:
    VoiceEncoder();
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;
    bool ok() const { return encoder != nullptr; }
    // One Opus packet for the frame; empty on failure.
    std::vector<std::uint8_t> Encode(std::span<const float, kVoiceFrameSamples> pcm);

private:
    OpusEncoder* encoder = nullptr;
};

class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;
    bool ok() const { return decoder != nullptr; }
    // Decodes a packet, or conceals a lost one when `packet` is empty; false when the packet
    // is not valid Opus.
    bool Decode(std::span<const std::uint8_t> packet, std::span<float, kVoiceFrameSamples> pcm);

private:
    OpusDecoder* decoder = nullptr;
};

// This client's voice out and everyone else's in, over the room client.
class VoiceChannel {
public:
    VoiceChannel(IRoomClient& client, Log& log);

    void SetSource(IVoiceFrameSource* source) { this->source = source; }
    // The microphone button.
    void SetSending(bool on) { sendingOn = on; }
    bool sending() const { return sendingOn; }

    // Advances by `seconds` of real time: sends every frame that came due.
    void Update(float seconds);

    // A decoded (or concealed) frame of `user`'s voice.
    Event<const std::string& /*user*/, std::span<const float>> onFrame;
    int framesReceived(const std::string& user) const;
    int framesSent() const { return sent; }

private:
    struct Peer {
        std::unique_ptr<VoiceDecoder> decoder = std::make_unique<VoiceDecoder>();
        bool started = false;
        std::uint16_t nextSequence = 0;
        int frames = 0;
    };
    void Receive(const std::string& user, std::uint16_t sequence, const std::vector<std::uint8_t>& frame);

    IRoomClient& client;
    Log& log;
    IVoiceFrameSource* source = nullptr;
    bool sendingOn = false;
    VoiceEncoder encoder;
    double due = 0;
    std::uint16_t sequence = 0;
    int sent = 0;
    std::map<std::string, Peer> peers;
    Connection voiceIn;
    Connection leftRoom;
};

}  // namespace engine
