/*
 * Runs the cycle of death and respawn for the local player. Start collects the respawn points,
 * places the player and subscribes to the death event; OnDeath swaps the views, throws the doll
 * and loads _respawnTime, which Update counts down until the respawn screen appears. RespawnPlayer
 * swaps the views back, revives and places the player and restarts the clock. playerDeath keeps
 * the order: OnDeath acts only while it is false, RespawnPlayer only while it is true.
 */
#include "game/player/PlayerController.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/common/IGameClock.h"
#include "game/common/IScreenNoise.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"

namespace game {

namespace {
// Summed frame times drift by a few millionths from the exact total; the countdown ends
// once what is left is below this.
constexpr float kCountdownSlack = 1e-4f;
}  // namespace

PlayerController::PlayerController() = default;

void PlayerController::Start() {
    RegisterSingleton(world(), this);

    Player* player = Player::instance(world());
    if (player) {
        player->onDeath.Subscribe(*this, [this] { OnDeath(); });
    } else {
        world().log().Warning("PlayerController: no player in the scene, deaths are not followed");
    }

    respawnPoints.clear();
    if (engine::Transform* points = respawnPointsObject.get())
        for (engine::Transform* child : points->children()) respawnPoints.emplace_back(child);
    TeleportPlayerRandom();

    if (IInterstitialAd* ad = interstitialAdManager.get()) ad->LoadInterstitialAd();

    // The doll's camera and light take over the player's culling masks, so the death view shows
    // the same layers. This happens once; later mask changes are not followed.
    if (engine::Camera* camera = dollCamera.get())
        if (PlayerCamera* playerCamera = PlayerCamera::instance(world()))
            if (engine::Camera* view = playerCamera->playerCamera.get())
                camera->cullingMask = view->cullingMask;
    if (engine::Light* light = dollLight.get())
        if (engine::Light* own = playerLight.get()) light->cullingMask = own->cullingMask;
}

void PlayerController::Update() {
    if (Player* player = Player::instance(world())) {
        // While defaultSpeed is 0 too, the copy repeats each frame. Once it holds, say, 1.2, the
        // body takes it and this test fails, so later changes of the synchronised values reach the
        // body only if its multiplier returns to 0.
        if (player->defaultSpeedMultiplier == 0.0f) {
            player->defaultSpeedMultiplier = defaultSpeed.value();
            player->speedMultiplier = speedMultiplier.value();
        }
    }

    if (_respawnTime > 0.0f) {
        _respawnTime -= world().time().frameDeltaTime;
        if (_respawnTime <= kCountdownSlack) {
            _respawnTime = 0.0f;
            if (playerDeath) ShowRespawnScreen();
        }
    }
}

IGameClock* PlayerController::TheTimer() {
    if (!timer) timer = IGameClock::instance(world());
    return timer.get();
}

void PlayerController::ShowRespawnScreen() {
    if (engine::GameObject* screen = respawnCanvas.get()) screen->SetActive(true);
    if (IInterstitialAd* ad = interstitialAdManager.get()) ad->ShowAd();
}

void PlayerController::TeleportPlayerRandom() {
    std::vector<engine::Transform*> live;
    // Points destroyed since Start are empty here and drop out, so the random index covers only
    // usable ones.
    for (const auto& point : respawnPoints)
        if (engine::Transform* t = point.get()) live.push_back(t);
    Player* player = Player::instance(world());
    if (live.empty()) {
        world().log().Warning("PlayerController: no respawn points, the player keeps its place");
    } else if (player) {
        int index = world().random().Range(0, static_cast<int>(live.size()));
        engine::Transform* point = live[static_cast<std::size_t>(index)];
        // The map gives every respawn point a heading into open space (0 where it has none).
        player->Teleport(point->position(), point->eulerAngles().y);
        lastPlacedAt = point->gameObject().name();
    }
    AddScreenNoise(world(), 0.0f);
}

// An object on both lists would end in the state the second loop sets, so keep the lists apart.
void PlayerController::OnActivateObjects(bool status) {
    for (const auto& object : activateObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(status);
    for (const auto& object : disactivateObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(!status);
}

void PlayerController::OnDeath() {
    // Without this a second death event would restart the countdown and throw the doll again.
    if (playerDeath) return;
    playerDeath = true;
    world().log().Info("Player died");
    // The doll is on the death-view list, so it is active before it is posed, heard and pushed
    // below.
    OnActivateObjects(false);

    engine::GameObject* doll = playerRigdoll.get();
    if (doll) {
        if (Player* player = Player::instance(world()))
            doll->transform().SetPositionAndRotation(player->transform().position(),
                                                     player->transform().rotation());
        if (auto* sound = doll->GetComponent<engine::AudioSource>()) sound->Play();
    }

    _respawnTime = respawnTime;

    // The doll's light shines only if the player's was on at death; with no player light it stays
    // off.
    if (engine::Light* light = dollLight.get()) {
        engine::Light* own = playerLight.get();
        // The living view is already hidden here: ask the light itself, not its hierarchy.
        light->SetEnabled(own && own->enabled() && own->gameObject().activeSelf());
    }

    if (engine::Rigidbody* body = dollRig.get()) {
        // The doll is reused: a throw starts from rest.
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        // The sign is dropped to keep the ranges below in order, and a NaN or infinite force
        // counts as 0. A force of -300 gives x and z between -300 and 300 and y between 0 and 300,
        // so the push is never downward.
        const float force = std::isfinite(explosionForce) ? std::fabs(explosionForce) : 0.0f;
        engine::Random& random = world().random();
        const float x = random.Range(-force, force);
        const float y = random.Range(0.0f, force);
        const float z = random.Range(-force, force);
        body->AddForce({x, y, z}, engine::ForceMode::Force);
    }

    if (IGameClock* clock = TheTimer()) clock->SetRunning(false);

    // Without a countdown the screen would never appear.
    if (!(respawnTime > 0.0f)) {
        // The negated test also brings a NaN time here, besides zero and negative ones.
        _respawnTime = 0.0f;
        ShowRespawnScreen();
    }
}

void PlayerController::RespawnPlayer() {
    if (!playerDeath) return;
    playerDeath = false;
    _respawnTime = 0.0f;
    OnActivateObjects(true);
    if (engine::GameObject* screen = respawnCanvas.get()) screen->SetActive(false);
    if (Player* player = Player::instance(world())) player->Respawn();
    // Cleared so that a teleport that finds no live point leaves it empty, which tells the two log
    // lines apart.
    lastPlacedAt.clear();
    TeleportPlayerRandom();
    world().log().Info(lastPlacedAt.empty() ? std::string("Player respawned where they fell")
                                            : "Player respawned at " + lastPlacedAt);
    if (IGameClock* clock = TheTimer()) {
        clock->ResetTimer(true);
        clock->SetRunning(true);
    }
    AddScreenNoise(world(), 0.0f);
}

}  // namespace game
