/*
 * Mirrors a player into the room. On the possessor's client StartLocal hangs the avatar on the
 * Player and turns the player's events into broadcasts; elsewhere StartCopy prepares a visible
 * copy, the remotes change its state, and StepCopy derives leg swing, footsteps and voice muffling
 * from its movement. Effects run the other way: Kick, Hurt, AddNoise and Shake called on a copy
 * are broadcast and carried out on the possessor's client. Broadcasts reach all clients, so the
 * remotes test IsLocal, the sender or both. Start settles possessor first, because the sender test
 * depends on it.
 */
#include "game/multiplayer/MultiplayerAvatar.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/multiplayer/AvatarAnimator.h"
#include "game/multiplayer/GameChat.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/multiplayer/RoomText.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"

namespace game {
namespace {

struct LocalAvatarSlot {
    engine::Ref<MultiplayerAvatar> avatar;
};

bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The limit holds for each axis, not for the length: (limit, limit, limit) still passes.
bool Bounded(engine::Vector3 v, float limit) {
    return Finite(v) && std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

float Channel(float c) {
    return std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 1.0f;
}

void Recolor(engine::GameObject* object, engine::Color color) {
    if (!object) return;
    if (auto* r = object->GetComponent<engine::MeshRenderer>()) r->instanceColor = color;
}

}  // namespace

MultiplayerAvatar::MultiplayerAvatar() {
    // Broadcast calls a remote by this string, so the two must match exactly; some, such as
    // "ToggleFL" and "Jump", differ from their method's name.
    RegisterRemote("CrouchBody", &MultiplayerAvatar::CrouchBody);
    RegisterRemote("ToggleFL", &MultiplayerAvatar::ToggleFLRemote);
    RegisterRemote("Grounded", &MultiplayerAvatar::GroundedRemote);
    RegisterRemote("Jump", &MultiplayerAvatar::JumpRemote);
    RegisterRemote("Fall", &MultiplayerAvatar::FallRemote);
    RegisterRemote("BroadcastSyncColor", &MultiplayerAvatar::BroadcastSyncColor);
    RegisterRemote("SyncColor", &MultiplayerAvatar::SyncColor);
    RegisterRemote("SyncControlling", &MultiplayerAvatar::SyncControlling);
    RegisterRemote("KickBroadcastRemote", &MultiplayerAvatar::KickBroadcastRemote);
    RegisterRemote("HurtBroadcastRemote", &MultiplayerAvatar::HurtBroadcastRemote);
    RegisterRemote("AddNoiseBroadcastRemote", &MultiplayerAvatar::AddNoiseBroadcastRemote);
    RegisterRemote("ShakeBroadcastRemote", &MultiplayerAvatar::ShakeBroadcastRemote);
    // A name from the room is a player's own words: one plain line, bounded.
    Name.OnChanged([this](const std::string&, const std::string& current) {
        std::string plain = roomtext::Plain(current, roomtext::kMaxNameChars);
        if (plain != current) Name.SetLocally(plain);
    });
}

MultiplayerAvatar* MultiplayerAvatar::instance(engine::World& world) {
    return world.Statics<LocalAvatarSlot>().avatar.get();
}

// An empty sender means the call was made on this client. While possessor is unknown, every other
// sender is refused.
bool MultiplayerAvatar::FromPossessor() const {
    const std::string& sender = remoteSender();
    return sender.empty() || (!possessor.empty() && sender == possessor);
}

// Without a menu or a known ownerName, no remote sender passes.
bool MultiplayerAvatar::FromOwner() const {
    const std::string& sender = remoteSender();
    if (sender.empty()) return true;
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    return menu && !menu->ownerName.empty() && sender == menu->ownerName;
}

// ---- Start ----

void MultiplayerAvatar::Start() {
    // The possessor's name comes with the room's record of the spawned object.
    if (auto* c = world().TryService<engine::IRoomClient>()) {
        auto it = c->spawned().find(engine::net::SpawnedObjectOf(networkId()));
        if (IsRegistered() && it != c->spawned().end()) possessor = it->second.owner;
    }
    if (IsLocal())
        StartLocal();
    else
        StartCopy();
    // Comes last, so the menu receives a local avatar whose colour and name are already set.
    if (NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world())) menu->AddUser(*this);
}

void MultiplayerAvatar::StartLocal() {
    world().Statics<LocalAvatarSlot>().avatar = this;
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    if (menu) menu->localAvatar = static_cast<IRoomAvatar*>(this);
    Player* player = Player::instance();
    if (player) {
        transform().SetParent(&player->transform(), false);
        transform().SetLocalPosition({0, 0, 0});
        transform().SetLocalRotation(engine::Quaternion::identity());
    }
    // The player does not see its own avatar: no part of it (the eyes sit right in front of
    // the camera) is drawn here, while the room keeps showing it to everyone else.
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetEnabled(false);
    // The player has a flashlight of its own; this one is lit on the copies only.
    if (engine::Light* light = FL.get()) light->gameObject().SetActive(false);
    if (player) {
        if (PlayerCameraTransform* cam = player->camPos.get()) playerHead = &cam->transform();
        player->onCrouch.Subscribe(*this, [this](bool v) { OnCrouch(v); });
        player->onFLToggle.Subscribe(*this, [this](bool v) { OnFLToggle(v); });
        player->onGrounded.Subscribe(*this, [this](bool v) { OnGrounded(v); });
        player->onJump.Subscribe(*this, [this] { Broadcast("Jump"); });
        player->onFall.Subscribe(*this, [this] { Broadcast("Fall"); });
        player->onDeath.Subscribe(*this, [this] { OnDeath(); });
        player->onRespawn.Subscribe(*this, [this] { OnRespawn(); });
        // The subscriptions cover what happens from now on, so the state the player is already in
        // is passed on once by hand.
        OnCrouch(player->isCrouch);
        engine::Light* playerLight = player->FL.get();
        OnFLToggle(playerLight && playerLight->gameObject().activeSelf());
        OnGrounded(player->isGrounded);
    }
    if (menu) {
        myColor = menu->playerColor;
        Name = roomtext::Plain(menu->PlayerNameText(), roomtext::kMaxNameChars);
    }
    // The avatar stands on the player's own spot, where a second capsule would be in the way; only
    // copies enable it.
    if (engine::CapsuleCollider* c = collider.get()) c->SetEnabled(false);
    voiceSending = false;
}

void MultiplayerAvatar::StartCopy() {
    if (engine::CapsuleCollider* c = collider.get()) c->SetEnabled(true);
    if (engine::Light* light = FL.get()) light->shadows = true;
    SetColor(myColor);
    for (engine::GameObject* part : {body.get(), avatarHeadMesh.get()})
        if (part) part->SetLayer(7);
    // Without this the first StepCopy would take the distance from an old lastPos for one step's
    // movement.
    lastPos = transform().position();
}

// ---- Colour and control ----

void MultiplayerAvatar::BroadcastColor() {
    // Asks for the colour instead of sending it: every client gets the request, and only the
    // possessor's client, which holds the player's choice, answers with SyncColor. That is why
    // this also works when called on a copy.
    Broadcast("BroadcastSyncColor");
}

void MultiplayerAvatar::BroadcastSyncColor() {
    if (IsLocal()) Broadcast("SyncColor", myColor);
}

void MultiplayerAvatar::SyncColor(engine::Color col) {
    if (IsLocal() || !FromPossessor()) return;
    SetColor({Channel(col.r), Channel(col.g), Channel(col.b), Channel(col.a)});
}

// An alpha of exactly 0 stands for no colour and gives opaque white, so "#FF000000" from the
// palette shows as white on the copies, not as red.
void MultiplayerAvatar::SetColor(engine::Color col) {
    if (col.a == 0.0f) {
        myColor = engine::Color::white();
        col = myColor;
    }
    Recolor(body.get(), col);
    Recolor(avatarHeadMesh.get(), col);
}

void MultiplayerAvatar::SetControlling(bool value) {
    if (IsLocal()) isControlling = value;
}

void MultiplayerAvatar::BroadcastControlling() {
    NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world());
    if (!menu || !menu->isOwner) return;
    Player* player = Player::instance();
    Broadcast("SyncControlling", player && player->IsControlling());
}

void MultiplayerAvatar::SyncControlling(bool value) {
    // Only true has an effect: it hides body and head, while false leaves them as they are.
    if (!FromPossessor() || !value) return;
    if (engine::GameObject* b = body.get()) b->SetActive(false);
    if (engine::GameObject* h = avatarHeadMesh.get()) h->SetActive(false);
}

// ---- State from the possessor ----

void MultiplayerAvatar::CrouchBody(bool value) {
    if (!FromPossessor()) return;
    if (engine::Transform* head = avatarHead.get()) head->SetLocalPosition({0, value ? 0.4f : 1.25f, 0});
    if (engine::GameObject* b = body.get()) {
        // The mesh is 2 high, so a scale of h makes it 2h high and a centre at h keeps its lower
        // end at 0: 1.1 high standing, 0.2 crouched.
        const float h = value ? 0.1f : 0.55f;
        engine::Vector3 s = b->transform().localScale();
        b->transform().SetLocalScale({s.x, h, s.z});
        b->transform().SetLocalPosition({0, h, 0});
    }
    if (!IsLocal()) isCrouch = value;
}

void MultiplayerAvatar::ToggleFLRemote(bool value) {
    if (IsLocal() || !FromPossessor()) return;
    if (engine::Light* light = FL.get()) light->gameObject().SetActive(value);
    // Slot 0 holds the sound for on, slot 1 the one for off; an empty slot stays silent.
    if (engine::AudioSource* source = ad.get())
        if (const auto& clip = flClips[value ? 0 : 1]) source->PlayOneShot(clip);
}

void MultiplayerAvatar::GroundedRemote(bool value) {
    if (IsLocal() || !FromPossessor()) return;
    isGrounded = value;
}

void MultiplayerAvatar::JumpRemote() {
    // A dead player's copy is crouched too, because OnDeath sends a crouch, so it makes no jump
    // sound either.
    if (IsLocal() || !FromPossessor() || isCrouch) return;
    PlayerSounds::PlayJumpClip(ad.get(), surface);
}

void MultiplayerAvatar::FallRemote() {
    if (IsLocal() || !FromPossessor()) return;
    PlayerSounds::PlayFallClip(ad.get(), surface);
}

// ---- Relayed effects: they act on the possessor's client only ----

void MultiplayerAvatar::KickBroadcastRemote(engine::Vector3 force) {
    // Every client receives this, but only the possessor's passes IsLocal, and only the room
    // owner's word is accepted. A force out of range is dropped whole, not shortened.
    if (!IsLocal() || !FromOwner() || !Bounded(force, kMaxRelayForce)) return;
    if (Player* player = Player::instance()) player->Kick(force);
}

void MultiplayerAvatar::HurtBroadcastRemote(int hurt, int hurtTime) {
    // A negative damage would heal, a negative or huge cooldown would make the player immune
    // or open to every hit at once: refused.
    if (!IsLocal() || !FromOwner()) return;
    if (hurt < 0 || hurt > kMaxHurt || hurtTime < 0 || hurtTime > kMaxHurtTime) return;
    if (Player* player = Player::instance()) player->Hurt(hurt, hurtTime);
}

void MultiplayerAvatar::AddNoiseBroadcastRemote(float noise) {
    // The isfinite test is needed because a NaN fails both comparisons and would slip through
    // them.
    if (!IsLocal() || !FromOwner() || !std::isfinite(noise) || noise < 0.0f || noise > kMaxRelayNoise) return;
    ScreenNoise::AddNoise(noise);
}

void MultiplayerAvatar::ShakeBroadcastRemote(engine::Vector3 force) {
    if (!IsLocal() || !FromOwner() || !Bounded(force, kMaxRelayForce)) return;
    Player* player = Player::instance();
    if (PlayerCameraTransform* cam = player ? player->camPos.get() : nullptr) {
        cam->shakeVelocity = force;
        cam->lockY = true;
    }
}

// ---- IPlayer ----

void MultiplayerAvatar::Kick(engine::Vector3 force) {
    // On a copy this only asks the possessor's client to act. FromOwner accepts the request there
    // only if the room owner's client sent it, so from other clients it has no effect; the same
    // goes for Hurt, AddNoise and Shake.
    if (IsLocal()) {
        if (Player* player = Player::instance()) player->Kick(force);
    } else {
        Broadcast("KickBroadcastRemote", force);
    }
}

void MultiplayerAvatar::Hurt(int hurt, int hurtTime) {
    if (IsLocal()) {
        if (Player* player = Player::instance()) player->Hurt(hurt, hurtTime);
    } else {
        Broadcast("HurtBroadcastRemote", hurt, hurtTime);
    }
}

void MultiplayerAvatar::AddNoise(float noise) {
    // Callers may repeat a value in every step, as only a change is passed on: once 0.3 is out,
    // further calls with 0.3 send nothing, and a 0 is sent again.
    if (noise == noiseRemote) return;
    noiseRemote = noise;
    if (IsLocal())
        ScreenNoise::AddNoise(noise);
    else
        Broadcast("AddNoiseBroadcastRemote", noise);
}

void MultiplayerAvatar::Shake(engine::Vector3 force) {
    // The length is squared, so forces less than 0.00001 apart count as the same and are not sent
    // again.
    if ((force - shakeRemote).sqrMagnitude() < 1e-10f) return;
    shakeRemote = force;
    if (IsLocal()) {
        Player* player = Player::instance();
        if (PlayerCameraTransform* cam = player ? player->camPos.get() : nullptr) {
            cam->shakeVelocity = force;
            cam->lockY = true;
        }
    } else {
        Broadcast("ShakeBroadcastRemote", force);
    }
}

// ---- The player's events (local avatar) ----

void MultiplayerAvatar::OnCrouch(bool value) {
    Broadcast("CrouchBody", value);
}

void MultiplayerAvatar::OnFLToggle(bool value) {
    Broadcast("ToggleFL", value);
}

void MultiplayerAvatar::OnGrounded(bool value) {
    if (value == onGroundedRemote) return;
    onGroundedRemote = value;
    Broadcast("Grounded", value);
}

void MultiplayerAvatar::OnDeath() {
    isDeath = true;
    // Death borrows the crouch pose to lower the avatar; OnRespawn puts the player's real crouch
    // state back.
    OnCrouch(true);
}

void MultiplayerAvatar::OnRespawn() {
    isDeath = false;
    // FixedUpdate has moved the avatar to the doll, so it is put back onto the player, its parent.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::Quaternion::identity());
    Player* player = Player::instance();
    OnCrouch(player && player->isCrouch);
}

// ---- Steps ----

void MultiplayerAvatar::Update() {
    // A copy posts its player's arrival once the name has come, never with an empty name.
    if (!IsLocal() && !announced && !Name.value().empty()) {
        // Set once, so a later change of name posts nothing. Each client's copy writes to its own
        // chat line, which is why no broadcast is needed.
        announced = true;
        GameChat::SendMessageChat(world(), Name.value() + " joined room.");
    }
}

void MultiplayerAvatar::FixedUpdate() {
    if (!IsLocal()) {
        StepCopy();
        return;
    }
    if (engine::Transform* head = avatarHead.get())
        if (engine::Transform* ph = playerHead.get()) head->SetRotation(ph->rotation());
    // While dead the avatar leaves the player's spot and follows the doll, in position and
    // rotation.
    if (isDeath.value())
        if (PlayerController* controller = PlayerController::instance())
            if (engine::GameObject* doll = controller->playerRigdoll.get())
                transform().SetPositionAndRotation(doll->transform().position(),
                                                   doll->transform().rotation());
}

void MultiplayerAvatar::StepCopy() {
    const engine::Vector3 here = transform().position();
    // Distance per fixed step, not per second, and animSpeed is in the same unit: with animSpeed
    // 0.1, a step of 0.05 swings the legs at half strength and one of 0.12 is clamped to full.
    speed = (here - lastPos).magnitude();
    lastPos = here;
    if (AvatarAnimator* a = anim.get())
        a->SetFloat("Speed", animSpeed > 0.0f ? std::clamp(speed / animSpeed, 0.0f, 1.0f) : 0.0f);
    auto& physics = world().Service<engine::PhysicsWorld>();
    // layerIgnore names the layers to skip, so it is inverted into those the rays may hit.
    const int mask = ~layerIgnore;
    engine::RaycastHit hit;
    engine::Vector3 down = transform().rotation() * engine::Vector3{0, -1, 0};
    // The ray starts 0.17 above the avatar's origin and ends 0.17 below it, which allows for small
    // height errors. On a miss, surface keeps its last tag.
    if (physics.Raycast(here + engine::Vector3{0, 0.17f, 0}, down, 0.34f, hit, mask)) surface = hit.tag();
    if (isGrounded && speed > 0.01f && walkSpeed > 0.0f && !isCrouch) {
        // The count grows with the distance covered, up to walkSpeed a step, so footsteps come
        // closer together as the copy speeds up.
        walkTime += stepSpeed * world().time().fixedDeltaTime * std::clamp(speed, 0.0f, walkSpeed);
        if (walkTime > 1.0f) {
            walkTime = 0.0f;
            PlayerSounds::PlayWalkClip(ad.get(), surface);
        }
    }
    engine::AudioSource* v = voice.get();
    engine::AudioLowPassFilter* filter = voiceFilter.get();
    Player* player = Player::instance();
    if (v && filter && player) {
        const engine::Vector3 target = player->transform().position();
        const float range = v->maxDistance;
        // Out of the voice's range no ray is cast and the filter keeps its last state.
        if ((target - here).magnitude() < range) {
            engine::Vector3 from = here + engine::Vector3{0, 0.17f, 0};
            engine::Vector3 to = target + engine::Vector3{0, 0.17f, 0};
            // Clear means that the first thing hit is the player; a wall in between, or a ray that
            // hits nothing, muffles the voice.
            bool clear = physics.Raycast(from, to - from, range, hit, mask) && hit.tag() == "Player";
            filter->SetEnabled(!clear);
        }
    }
}

void MultiplayerAvatar::OnDestroy() {
    // A user whose name never arrived was never announced either.
    if (!Name.value().empty()) GameChat::SendMessageChat(world(), Name.value() + " left room.");
    // Pairs with AddUser in Start, so the menu is told before the avatar is gone.
    if (NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world())) menu->RemoveUser(*this);
}

}  // namespace game
