/*
 * Sends this client's voice to the room and plays the voices of others. Update opens the channel
 * once the room client exists, decides whether to send, then advances the channel and the
 * speakers' playbacks. Arriving frames go through Play, which looks up the sender's avatar and
 * feeds the playback bound to its audio source. A source set by the game takes precedence over the
 * microphone.
 */
#include "game/multiplayer/RoomVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/World.h"
#include "engine/net/RoomClient.h"
#include "engine/net/voice/MicrophoneVoiceSource.h"
#include "engine/net/voice/VoicePlayback.h"
#include "game/multiplayer/MultiplayerAvatar.h"
#include "game/multiplayer/NextbotsRoomMenu.h"

namespace game {

// Defaulted here, where the types held by unique_ptr are complete; the header only declares them
// forward, which is not enough to delete them.
RoomVoice::RoomVoice() = default;
RoomVoice::~RoomVoice() = default;

RoomVoice* RoomVoice::instance(engine::World& world) {
    return world.FindObjectOfType<RoomVoice>();
}

void RoomVoice::SetSource(std::unique_ptr<engine::IVoiceFrameSource> frames) {
    source = std::move(frames);
    if (voice) voice->SetSource(source.get());
}

int RoomVoice::framesPlayed(const std::string& user) const {
    auto it = speakers.find(user);
    return it == speakers.end() ? 0 : it->second.frames;
}

bool RoomVoice::WantsToSend() {
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    MultiplayerAvatar* local = MultiplayerAvatar::instance(world());
    if (!menu || !menu->isMultiplayer || !local || !local->voiceSending) return false;
    if (source) return true;
    // A failed start leaves the flag set, so later frames return false without trying the device
    // again.
    if (!microphone && !microphoneFailed) {
        microphone = std::make_unique<engine::MicrophoneVoiceSource>(world().Service<engine::Microphone>());
        // Without a microphone the player simply stays silent; the failure is logged once.
        microphoneFailed = !microphone->Start();
        if (microphoneFailed) microphone.reset();
    }
    if (voice && microphone) voice->SetSource(microphone.get());
    return microphone != nullptr;
}

void RoomVoice::Update() {
    if (!voice) {
        auto* client = world().TryService<engine::IRoomClient>();
        if (!client) return;
        voice = std::make_unique<engine::VoiceChannel>(*client, world().log());
        voice->SetSource(source.get());
        frames = voice->onFrame.Subscribe(
            [this](const std::string& user, std::span<const float> frame) { Play(user, frame); });
    }
    const bool talk = WantsToSend();
    voice->SetSending(talk);
    if (microphone && !talk && !source) {
        // The microphone records only while the player talks.
        voice->SetSource(nullptr);
        // The channel was handed a raw pointer to this object, so it is given null before the
        // object is destroyed.
        microphone.reset();
    }
    // Unscaled time keeps the voice at its normal pace while the game's time scale is slowed or
    // zero.
    const float dt = world().time().unscaledDeltaTime;
    voice->Update(dt);
    for (auto& [user, speaker] : speakers)
        if (speaker.playback && speaker.source) speaker.playback->Update(dt);
}

void RoomVoice::Play(const std::string& user, std::span<const float> frame) {
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    if (!menu) return;
    engine::AudioSource* mouth = nullptr;
    for (IRoomAvatar* a : menu->UsersInRoom())
        if (auto* avatar = dynamic_cast<MultiplayerAvatar*>(a))
            if (!avatar->IsLocal() && avatar->possessor == user) mouth = avatar->voice.get();
    // A voice whose avatar is not here yet is not heard.
    if (!mouth) return;
    Speaker& speaker = speakers[user];
    // The entry and its frame count outlive the avatar; only the source and playback are replaced.
    if (speaker.source.get() != mouth) {
        // A new avatar (the scene reloaded): its own source plays from now on.
        speaker.source = mouth;
        speaker.playback = std::make_unique<engine::VoicePlayback>(*mouth);
    }
    speaker.playback->Push(frame);
    ++speaker.frames;
}

}  // namespace game
