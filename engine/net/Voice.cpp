/*
 * Carries sound between a frame source, Opus and the room client. Sending is paced by Update,
 * which turns elapsed time into whole frames, encodes each and sends it under a running sequence
 * number. Arriving packets go from the onVoice subscription to Receive, which checks that number
 * against the next one expected and passes decoded sound to onFrame. Each sender has its own
 * decoder, since Opus carries state from frame to frame.
 */
#include "engine/net/Voice.h"

#include <opus/opus.h>

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Frames a sender may skip and still be concealed; a bigger gap restarts its stream.
constexpr int kMaxConcealedFrames = 3;

}  // namespace

bool SyntheticVoiceSource::NextFrame(std::span<float, kVoiceFrameSamples> out) {
    const double step = 2 * std::numbers::pi * frequency / kVoiceSampleRate;
    for (float& s : out) {
        s = amplitude * static_cast<float>(std::sin(phase));
        // The phase lives on between calls, so frames join without a click; wrapping it at a full
        // turn keeps it small and precise.
        phase = std::fmod(phase + step, 2 * std::numbers::pi);
    }
    return true;
}

VoiceEncoder::VoiceEncoder() {
    int error = 0;
    encoder = opus_encoder_create(kVoiceSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        encoder = nullptr;
        return;
    }
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kVoiceBitrate));
}

VoiceEncoder::~VoiceEncoder() {
    if (encoder) opus_encoder_destroy(encoder);
}

std::vector<std::uint8_t> VoiceEncoder::Encode(std::span<const float, kVoiceFrameSamples> pcm) {
    if (!encoder) return {};
    std::array<unsigned char, net::kMaxVoiceFrameBytes> out;
    opus_int32 n = opus_encode_float(encoder, pcm.data(), kVoiceFrameSamples, out.data(),
                                     static_cast<opus_int32>(out.size()));
    if (n <= 0) return {};
    return {out.begin(), out.begin() + n};
}

VoiceDecoder::VoiceDecoder() {
    int error = 0;
    decoder = opus_decoder_create(kVoiceSampleRate, 1, &error);
    if (error != OPUS_OK) decoder = nullptr;
}

VoiceDecoder::~VoiceDecoder() {
    if (decoder) opus_decoder_destroy(decoder);
}

bool VoiceDecoder::Decode(std::span<const std::uint8_t> packet, std::span<float, kVoiceFrameSamples> pcm) {
    if (!decoder) return false;
    // Opus takes a null packet of length zero as a lost frame and makes up sound from its own
    // state.
    int n = opus_decode_float(decoder, packet.empty() ? nullptr : packet.data(),
                              static_cast<opus_int32>(packet.size()), pcm.data(), kVoiceFrameSamples, 0);
    // A packet of another duration fails too: 10 ms would give 480 samples, not 960.
    return n == kVoiceFrameSamples;
}

VoiceChannel::VoiceChannel(IRoomClient& client, Log& log) : client(client), log(log) {
    if (!encoder.ok()) log.Error("Voice: the Opus encoder did not start; this client sends no voice");
    voiceIn = client.onVoice.Subscribe(
        [this](const std::string& user, std::uint16_t seq, const std::vector<std::uint8_t>& frame) {
            Receive(user, seq, frame);
        });
    // A new room starts every stream again.
    leftRoom = client.onLeftRoom.Subscribe([this] { peers.clear(); });
}

void VoiceChannel::Update(float seconds) {
    if (!sendingOn || !source || !client.InRoom() || !encoder.ok()) {
        // Time spent muted or outside a room earns no frames to send later.
        due = 0;
        return;
    }
    due += seconds;
    constexpr double kFrame = static_cast<double>(kVoiceFrameSamples) / kVoiceSampleRate;
    // A long stall sends at most a few frames, not a burst of stale sound.
    due = std::min(due, 4 * kFrame);
    std::array<float, kVoiceFrameSamples> pcm;
    // After a one-second stall `due` is 0.08, so four frames of 0.02 go out. The slack can leave a
    // tiny negative rest, which the next call makes up.
    while (due >= kFrame - 1e-6) {  // frame times add up in floats
        due -= kFrame;
        if (!source->NextFrame(pcm)) break;
        std::vector<std::uint8_t> packet = encoder.Encode(pcm);
        if (packet.empty()) continue;
        // A number is used up only here, so a failed encode leaves no gap for receivers to
        // conceal.
        client.SendVoice(sequence++, packet);
        ++sent;
    }
}

void VoiceChannel::Receive(const std::string& user, std::uint16_t seq,
                           const std::vector<std::uint8_t>& frame) {
    Peer& peer = peers[user];
    if (!peer.decoder->ok()) return;
    std::array<float, kVoiceFrameSamples> pcm;
    if (peer.started) {
        // The signed 16-bit difference survives the wrap of the counter: with 65534 expected, 1
        // gives 3 and is three frames ahead, while 65533 gives -1 and is late.
        auto ahead = static_cast<std::int16_t>(seq - peer.nextSequence);
        if (ahead < 0) return;  // late or repeated
        if (ahead <= kMaxConcealedFrames) {
            for (int i = 0; i < ahead; ++i)
                if (peer.decoder->Decode({}, pcm)) onFrame.Invoke(user, pcm);
        }
    }
    peer.started = true;
    // Moved on before decoding, so a packet that turns out invalid still uses up its number and is
    // not concealed later.
    peer.nextSequence = static_cast<std::uint16_t>(seq + 1);
    if (!peer.decoder->Decode(frame, pcm)) {
        log.Warning("Voice: a frame from " + user + " is not valid Opus; dropped");
        return;
    }
    ++peer.frames;
    onFrame.Invoke(user, pcm);
}

int VoiceChannel::framesReceived(const std::string& user) const {
    auto it = peers.find(user);
    return it == peers.end() ? 0 : it->second.frames;
}

}  // namespace engine
