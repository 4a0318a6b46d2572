#include "game/nextbots/Nextbot.h"

#include <charconv>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Billboard.h"
#include "game/common/PrefKeys.h"
#include "game/common/RoomSession.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/IPlayer.h"
#include "game/player/PlayerController.h"

namespace game {

using engine::Vector3;

namespace {

bool IsOwnerHere(engine::World& world) {
    return session::Of(world).IsOwner();
}

// A call that runs here, or one that the room's owner sent.
bool FromOwner(engine::World& world, const std::string& sender) {
    const std::string owner = session::Of(world).OwnerName();
    return sender.empty() || (!owner.empty() && sender == owner);
}

// The game time rounded to a tenth, in the short general form: "12.3", "7".
std::string TenthsText(float seconds) {
    const float rounded = engine::Mathf::Round(seconds * 10.0f) / 10.0f;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), rounded);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The player controller takes the largest difficulty multiplier of the nextbots and the
// player speed and kill force of the last one set up.
void TunePlayerForNextbot(engine::World& world, NextbotsController* controller, float multiplier,
                          float playerSpeed, float killForce) {
    PlayerController* pc = controller ? controller->playerController.get() : nullptr;
    if (!pc) pc = PlayerController::instance(world);
    if (!pc) return;
    if (multiplier > pc->speedMultiplier.value()) pc->speedMultiplier = multiplier;
    pc->defaultSpeed = playerSpeed;
    pc->explosionForce = killForce;
}

}  // namespace

Nextbot::Nextbot() {
    RegisterRemote("SyncNextbotId", &Nextbot::SyncNextbotId);
    RegisterRemote("ToggleSound", &Nextbot::ToggleSound);
}

void Nextbot::ResolveRefs() {
    if (!nma) nma = GetComponent<engine::NavMeshAgent>();
    if (!ad) ad = GetComponent<engine::AudioSource>();
    if (!nextbotsManager) {
        if (NextbotsController* c = NextbotsController::instance(world()))
            nextbotsManager = c->GetComponent<NextbotsManager>();
        if (!nextbotsManager) nextbotsManager = world().FindObjectOfType<NextbotsManager>();
    }
}

// ---- Flags ----

void Nextbot::SetIsControlling(bool value) {
    _isControlling = value;
    if (_isOwnerNextbot)
        if (engine::NavMeshAgent* agent = nma.get()) agent->SetEnabled(!value);
    for (auto& r : meshRenderers)
        if (engine::Billboard* b = r.get()) b->gameObject().SetActive(!value);
}

void Nextbot::SetMultiplayer(bool value) {
    if (engine::Component* sync = transformSynchronizable.get()) sync->SetEnabled(value);
    _multiplayer = value;
}

void Nextbot::SetIsOwnerNextbot(bool value) {
    if (engine::NavMeshAgent* agent = nma.get()) agent->SetEnabled(value);
    _isOwnerNextbot = value;
}

// ---- Start and set-up ----

void Nextbot::Start() {
    ResolveRefs();
    if (IsOwnerHere(world())) InitNextbot();
    if (NextbotsController* c = NextbotsController::instance(world())) c->Append(this);
}

void Nextbot::InitNextbot() {
    ResolveRefs();
    engine::World& w = world();
    NextbotsManager* manager = nextbotsManager.get();
    if (!manager) {
        w.log().Error("Nextbot " + gameObject().name() + " has no nextbots manager; it stays idle");
        return;
    }

    // The descriptor; without one the nextbot stays idle. A negative id (the null nextbot)
    // starts asleep.
    std::shared_ptr<NextbotAttribute> attr = manager->GetAttribute(nextbotId);
    if (!attr) {
        w.log().Error("Nextbot id " + std::to_string(nextbotId) + " has no descriptor; it stays idle");
        return;
    }
    DecodeNextbotMediaOf(w, *attr);
    nextbotAttribute = attr;
    if (nextbotId < 0) dreamTime = kNullSleepTime;

    // A name that tells copies of one descriptor apart: the name and the game time.
    gameObject().SetName(attr->name + "_" + TenthsText(w.time().time));

    // The nextbot with id 0 wears no hat.
    if (engine::GameObject* hat = nextbotHat.get(); hat && nextbotId == 0) hat->SetActive(false);

    // The looping sound starts at a random point and priority, so several nextbots of one
    // descriptor do not play in step.
    if (engine::AudioSource* source = ad.get()) {
        source->clip = attr->audioClip;
        source->volume = attr->audioVolume;
        source->maxDistance = attr->audioRange;
        source->priority = w.random().Range(64, 188);
        source->loop = !attr->reloadSound;
        if (attr->audioClip) source->SetTime(w.random().Range(0.0f, attr->audioClip->length()));
        source->Play();
    }

    // Tier and difficulty set the base speed; the saved difficulty wins over the default.
    tierId = NextbotsManager::ClampTier(static_cast<int>(attr->tier), ("nextbot " + attr->name).c_str());
    const NextbotTierClass& tier = manager->Tier(tierId);
    defaultSpeed = tier.defaultSpeed;
    if (w.prefs().HasKey(prefs::kDifficultyLevel))
        difficultyLevel = NextbotsManager::ClampDifficulty(w.prefs().GetInt(prefs::kDifficultyLevel),
                                                           "the preference \"difficultyLevel\"");
    SetSpeed();

    // A frame animation or a single picture.
    if (attr->HasFrames()) {
        gifAnimator.emplace(attr->gifTime);
    } else {
        gifAnimator.reset();
        // A custom nextbot whose picture could not be loaded keeps the reference look.
        std::shared_ptr<engine::Texture> picture = attr->Picture();
        if (!picture && attr->isCustom && manager->referenceAttribute)
            picture = manager->referenceAttribute->Picture();
        SetNextbotTexture(picture);
    }

    // Player tuning: the multiplier only rises; the last nextbot sets the base speed.
    NextbotsController* controller = NextbotsController::instance(world());
    TunePlayerForNextbot(world(), controller, manager->DifficultyMultiplier(tierId, difficultyLevel),
                         tier.playerSpeedMultiplier, attr->killForce);

    // Own copies of the descriptor's shake, noise and stop-and-go timings (the Tarvok rule
    // below overrides the timings).
    shake = attr->shake;
    shakeAnimationCurve = attr->shakeAnimationCurve;
    shakeForce = attr->shakeForce;
    noiseNextbotDistance = attr->noiseNextbotDistance;
    stopingMoovingTime = attr->stopingMoovingTime;
    moovingTime = attr->moovingTime;
    _moovingTime = attr->moovingTime;

    // Respawn points: refilled from scratch on every initialisation, then one drawn at random.
    respawnPoints.clear();
    if (controller)
        if (engine::Transform* parent = controller->respawnPointsObject.get())
            for (engine::Transform* child : parent->children()) respawnPoints.emplace_back(child);
    if (respawnPoints.empty()) {
        w.log().Info("Nextbot " + gameObject().name() + " has no respawn points; it stays where it was made");
    } else {
        const int index = w.random().Range(0, static_cast<int>(respawnPoints.size()));
        if (engine::Transform* p = respawnPoints[static_cast<std::size_t>(index)].get())
            Teleport(p->position());
    }

    // The Tarvok tier always moves in stop-and-go, whatever its descriptor says.
    if (tierId == NextbotTier::Tarvok) {
        stopingMoovingTime = 3.0f;
        moovingTime = 0.4f;
    }
}

void Nextbot::SetSpeed() {
    float m = 1.0f;
    const NextbotTierClass* e = nullptr;
    if (NextbotsManager* manager = nextbotsManager.get()) {
        e = &manager->Tier(tierId);
        m = manager->DifficultyMultiplier(tierId, difficultyLevel);
    }
    static const NextbotTierClass kDefaultTier{};
    if (!e) e = &kDefaultTier;
    const float c = criticalSpeedMultiplier;
    defaultSummarySpeed = defaultSpeed * m * c;
    summaryAngularSpeed = e->angularSpeed * m * c;
    summaryAacceleration = e->acceleration * m * c;

    const float f = (isSeePlayer || targetDistance < kBoostDistance) ? 1.0f : 2.0f;
    if (engine::NavMeshAgent* agent = nma.get()) {
        agent->speed = f * defaultSummarySpeed;
        agent->angularSpeed = f * summaryAngularSpeed;
        agent->acceleration = f * summaryAacceleration;
    }
}

// ---- Targets, pictures, position ----

IPlayer* Nextbot::targetPlayer() const {
    return iplayerAlive ? iplayer : nullptr;
}

void Nextbot::SetTarget(engine::Transform* newTarget) {
    if (IPlayer* old = targetPlayer()) old->AddNoise(0.0f);
    iplayer = newTarget ? newTarget->gameObject().GetComponent<IPlayer>() : nullptr;
    iplayerAlive = dynamic_cast<engine::Object*>(iplayer);
    target = newTarget;
    _multiplayerWaitTime = multiplayerWaitTime;
    sightWait = -1;  // what was seen was the old target: look at the new one on the next step
}

void Nextbot::SetNextbotTexture(const std::shared_ptr<engine::Texture>& picture) {
    for (auto& r : meshRenderers)
        if (engine::Billboard* b = r.get()) b->SetTexture(picture);
}

void Nextbot::Teleport(Vector3 position) {
    engine::NavMeshAgent* agent = nma.get();
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(position);
    if (agent && !(multiplayer() && !IsOwnerHere(world()))) agent->SetEnabled(true);
}

// ---- Remote methods ----

void Nextbot::BroadcastNextbotId(int id) {
    Broadcast("SyncNextbotId", id);
}

void Nextbot::SyncNextbotId(int id) {
    // Only the owner decides which nextbot this is.
    if (IsOwnerHere(world()) || !FromOwner(world(), remoteSender())) return;
    nextbotId = id;
    InitNextbot();
}

void Nextbot::RemoteToggleSound() {
    engine::AudioSource* source = ad.get();
    const bool off = !source || !source->enabled();
    Broadcast("ToggleSound", off);
}

std::string Nextbot::DriverName() const {
    auto* client = world().TryService<engine::IRoomClient>();
    if (!client) return std::string();
    auto it = client->spawned().find(engine::net::SpawnedObjectOf(networkId()));
    return it != client->spawned().end() ? it->second.owner : std::string();
}

bool Nextbot::SoundEnabled() const {
    engine::AudioSource* source = ad.get();
    return source && source->enabled();
}

void Nextbot::ToggleSound(bool value) {
    // The owner, or the player driving this networked nextbot (whose client holds it).
    const std::string& sender = remoteSender();
    if (!FromOwner(world(), sender) && !(IsRegistered() && sender == DriverName())) return;
    SetSoundEnabled(value);
}

void Nextbot::SetSoundEnabled(bool on) {
    engine::AudioSource* source = ad.get();
    if (!source) return;
    if (!on) {
        if (source->enabled()) pausedSoundTime = source->isPlaying() ? source->time() : 0.0f;
        source->SetEnabled(false);
        return;
    }
    const bool wasOff = !source->enabled();
    source->SetEnabled(true);
    if (!source->isPlaying()) {
        // Back where the sound stood when it went off, so the loop goes on rather than restarting.
        if (wasOff && source->clip) source->SetTime(std::fmin(pausedSoundTime, source->clip->length()));
        source->Play();
    }
}

void Nextbot::Unfreeze() {
    freeze = false;
}

Vector3 Nextbot::EyePoint(Vector3 nextbotPosition, Vector3 playerPosition) {
    const float h = playerPosition.y - nextbotPosition.y;
    float raise = 0.0f;
    if (h > 0.0f && h < kMaxEyeRaise)
        raise = h;
    else if (h > kMaxEyeRaise)
        raise = kMaxEyeRaise;
    return nextbotPosition + Vector3::up() * raise;
}

Vector3 Nextbot::EyePointFor(Vector3 playerPosition) const {
    return EyePoint(transform().position(), playerPosition);
}

Nextbot::VictimScan Nextbot::ScanVictims(Vector3 nextbotPosition, const std::vector<Vector3>& positions,
                                         float killDistance) {
    VictimScan scan;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 eye = EyePoint(nextbotPosition, positions[i]);
        const float d = Vector3::Distance(eye, positions[i]);
        if (d < killDistance) {
            scan.victims.push_back(static_cast<int>(i));
            scan.eyePoint = eye;
            scan.distance = d;
        }
    }
    return scan;
}

}  // namespace game
