#pragma once
// A player's networked avatar. The room builds one from the avatar template for every user
// on every client. On the client whose user it belongs to (its possessor) it is the local
// avatar: it rides on the local player and sends the player's crouch, flashlight, grounded
// state, jumps, landings, death and respawn to the room, and carries the player's name,
// colour and death and control flags. Everywhere else it is a copy: it shows the player's
// colour, crouch and flashlight, plays its steps from the surface under it, muffles the
// voice behind walls, and posts the player's arrival and departure in the chat line.
//
// Nextbots chase avatars, so the avatar is also an IPlayer: what a nextbot does to a copy is
// relayed to the possessor, whose local avatar passes it to the local Player.
//
// Receivers check senders: state calls count only from the avatar's possessor, relayed
// effects only from the room's owner (whose nextbots deal them); every number must be finite
// and in range, and a name is plain text of bounded length.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncComponent.h"
#include "game/common/RoomSession.h"
#include "game/player/IPlayer.h"

namespace engine {
class AudioClip;
class AudioLowPassFilter;
class AudioSource;
class CapsuleCollider;
class GameObject;
class Light;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class AvatarAnimator;

class MultiplayerAvatar : public engine::SyncComponent, public IPlayer, public IRoomAvatar {
public:
    NB_TYPENAME(MultiplayerAvatar)

    // Largest force or shake component and noise a relay may carry.
    static constexpr float kMaxRelayForce = 1000.0f;
    static constexpr float kMaxRelayNoise = 100.0f;
    static constexpr int kMaxHurt = 100;
    static constexpr int kMaxHurtTime = 180;

    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> avatarHeadMesh;
    engine::Ref<engine::Transform> playerHead;
    engine::Ref<engine::Transform> avatarHead;
    engine::Ref<engine::CapsuleCollider> collider;
    float speed = 0.0f;
    bool isCrouch = false;
    bool isGrounded = false;
    engine::SyncVar<bool> isDeath{*this, "isDeath", false, engine::SyncWrite::OwnerOnly};
    engine::SyncVar<bool> isControlling{*this, "isControlling", false, engine::SyncWrite::OwnerOnly};
    engine::Ref<engine::Light> FL;
    float animSpeed = 0.1f;
    float walkSpeed = 0.5f;
    float stepSpeed = 1.0f;
    float walkTime = 0.0f;
    engine::Ref<AvatarAnimator> anim;
    engine::Vector3 lastPos{};
    engine::Ref<engine::AudioSource> ad;
    engine::Ref<engine::AudioSource> voice;
    engine::Ref<engine::AudioLowPassFilter> voiceFilter;
    bool voiceSending = false;  // the voice sender: switched by the microphone button
    std::array<std::shared_ptr<engine::AudioClip>, 2> flClips{};
    engine::SyncVar<std::string> Name{*this, "Name", std::string(), engine::SyncWrite::OwnerOnly};
    engine::Color myColor = engine::Color::white();
    std::string surface;
    int layerIgnore = 0;
    bool onGroundedRemote = false;
    float noiseRemote = 0.0f;
    engine::Vector3 shakeRemote{};

    // The user name of the avatar's possessor ("" offline).
    std::string possessor;
    // A copy has posted its player's arrival.
    bool announced = false;

    MultiplayerAvatar();

    // This client's own avatar, or nullptr.
    static MultiplayerAvatar* instance(engine::World& world);
    // This client owns the avatar (it is the local one).
    bool IsLocal() const { return isMine(); }

    void BroadcastColor();
    void BroadcastSyncColor();
    void SyncColor(engine::Color col);
    void SetColor(engine::Color col);
    void BroadcastControlling();
    void SyncControlling(bool value);
    void CrouchBody(bool value);
    void ToggleFLRemote(bool value);
    void GroundedRemote(bool value);
    void JumpRemote();
    void FallRemote();
    void KickBroadcastRemote(engine::Vector3 force);
    void HurtBroadcastRemote(int hurt, int hurtTime);
    void AddNoiseBroadcastRemote(float noise);
    void ShakeBroadcastRemote(engine::Vector3 force);

    // ---- IPlayer ----
    void Kick(engine::Vector3 force) override;
    void Hurt(int hurt, int hurtTime) override;
    void AddNoise(float noise) override;
    void Shake(engine::Vector3 force) override;
    bool IsDeath() override { return isDeath.value(); }
    engine::GameObject* GO() override { return &gameObject(); }

    // ---- IRoomAvatar ----
    engine::Transform* AvatarTransform() override { return &transform(); }
    bool IsControlling() const override { return isControlling.value(); }
    bool IsAlive() const override { return !isDeath.value() && !isControlling.value(); }
    void SetControlling(bool value) override;
    void SetVoice(bool on) override { voiceSending = on; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The call being delivered comes from this avatar's possessor (or runs here).
    bool FromPossessor() const;
    // The call being delivered comes from the room's owner (or runs here).
    bool FromOwner() const;
    void StartLocal();
    void StartCopy();
    void StepCopy();
    void OnCrouch(bool value);
    void OnFLToggle(bool value);
    void OnGrounded(bool value);
    void OnDeath();
    void OnRespawn();
};

}  // namespace game
