// The nextbot's chase step, run each physics step: animate, keep a target in a room, mirror
// or publish the networked pose, sleep, measure the target from the eye point, cast a sight
// ray, steer, face, hit, raise noise and shake, and set the speed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Billboard.h"
#include "game/common/RoomSession.h"
#include "game/nextbots/Nextbot.h"
#include "game/player/IPlayer.h"

namespace game {

using engine::Vector3;

void Nextbot::FixedUpdate() {
    // Not set up (no descriptor): nothing to do.
    if (!nextbotAttribute) return;
    // The picture animates even while the nextbot is frozen or asleep.
    StepAnimation();
    // In a room: keep a living target, or mirror the client that steers this nextbot.
    if (multiplayer() && !StepRoom()) return;
    Publish();
    // Offline, a frozen or paused nextbot stands still; with no target there is nothing to chase.
    if (!multiplayer() && (freeze || pause)) return;
    if (!target && !isControlling()) return;
    if (!StepSleep()) return;
    if (!StepEyePoint()) return;
    engine::Transform* t = target.get();
    IPlayer* player = targetPlayer();
    StepSight();
    // After a hit the nextbot waits out stopTime; otherwise it heads for a living target.
    const float dt = world().time().fixedDeltaTime;
    if (_stopTime != 0.0f) {
        _stopTime = std::fmax(0.0f, _stopTime - dt);
    } else if (!isControlling() && player && !player->IsDeath()) {
        if (engine::NavMeshAgent* agent = nma.get()) agent->SetDestination(t->position());
    }
    // Face the target, turning about the vertical axis only.
    if (!isControlling()) {
        const Vector3 here = transform().position();
        const Vector3 to = t->position() - here;
        if (to.x * to.x + to.z * to.z > 1e-10f)
            transform().SetRotation(engine::Quaternion::AngleAxis(
                std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg, Vector3::up()));
    }
    StepHit();
    StepNoise();
    StepRhythm();
}

void Nextbot::StepAnimation() {
    if (!gifAnimator || !nextbotAttribute->HasFrames()) return;
    const auto& frames = nextbotAttribute->gif;
    const GifAnimator::StepResult r =
        gifAnimator->Step(static_cast<int>(frames.size()), nextbotAttribute->loopGif);
    if (r.shownFrame < 0) return;
    SetNextbotTexture(frames[static_cast<std::size_t>(r.shownFrame)]);
    if (r.wrapped && nextbotAttribute->reloadSound)
        if (engine::AudioSource* source = ad.get()) {
            source->SetTime(0.0f);
            source->Play();
        }
}

bool Nextbot::StepRoom() {
    IRoomSession& room = session::Of(world());
    if (!isControlling()) {
        // Stuck test: while the nextbot barely moves, the time it keeps its target runs down.
        const Vector3 here = transform().position();
        const float moved = Vector3::Distance(lastPos, here);
        lastPos = here;
        if (moved < 0.02f) _multiplayerWaitTime -= world().time().fixedDeltaTime;
        // A dead target is dropped at once; a living one is kept until the stuck time runs out.
        if (IPlayer* p = targetPlayer(); p && p->IsDeath()) {
            iplayer = nullptr;
            iplayerAlive.reset();
        }
        bool keep = false;
        if (targetPlayer()) {
            if (_multiplayerWaitTime > 0.0f) {
                keep = true;
            } else {
                iplayer = nullptr;
                iplayerAlive.reset();
                _multiplayerWaitTime = multiplayerWaitTime;
            }
        }
        // Re-target among the living users.
        if (!keep) {
            std::vector<IRoomAvatar*> alive = room.GetAliveUsers();
            if (!alive.empty()) {
                const int i = world().random().Range(0, static_cast<int>(alive.size()));
                SetTarget(alive[static_cast<std::size_t>(i)]->AvatarTransform());
            }
        }
        // Nobody left to chase: the step ends here.
        if (!targetPlayer()) return false;
    }
    // Only the client that steers this nextbot moves it; the others take its published pose.
    if (!isOwnerNextbot()) {
        transform().SetPositionAndRotation(syncPos.value(),
                                           engine::Quaternion::Euler(0.0f, syncRot.value(), 0.0f));
        return false;
    }
    return true;
}

void Nextbot::Publish() {
    const Vector3 here = transform().position();
    if ((here - syncPos.value()).sqrMagnitude() >= 1e-10f) syncPos = here;
    const float yaw = transform().eulerAngles().y;
    if (yaw != syncRot.value()) syncRot = yaw;
}

bool Nextbot::StepSleep() {
    if (dreamTime > 0.0f) {
        if (!isDreaming) {
            if (engine::NavMeshAgent* agent = nma.get()) agent->SetEnabled(false);
            if (engine::GameObject* hat = nextbotHat.get()) hat->SetActive(false);
            isDreaming = true;
            for (auto& r : meshRenderers)
                if (engine::Billboard* b = r.get()) b->gameObject().SetActive(false);
            if (engine::AudioSource* source = ad.get()) source->SetEnabled(false);
        }
        dreamTime -= world().time().fixedDeltaTime;
        return false;
    }
    if (isDreaming) {
        if (engine::NavMeshAgent* agent = nma.get()) agent->SetEnabled(true);
        for (auto& r : meshRenderers)
            if (engine::Billboard* b = r.get()) b->gameObject().SetActive(true);
        if (engine::AudioSource* source = ad.get()) {
            source->SetEnabled(true);
            source->Play();
        }
        isDreaming = false;
    }
    return true;
}

bool Nextbot::StepEyePoint() {
    if (isControlling()) {
        const std::vector<IRoomAvatar*> users = session::Of(world()).UsersInRoom();
        if (users.size() >= 2) {
            std::vector<engine::Transform*> avatars;
            std::vector<Vector3> positions;
            for (IRoomAvatar* avatar : users) {
                if (!avatar || avatar->IsControlling()) continue;
                if (engine::Transform* at = avatar->AvatarTransform()) {
                    avatars.push_back(at);
                    positions.push_back(at->position());
                }
            }
            const VictimScan scan = ScanVictims(transform().position(), positions, killDistance);
            for (int i : scan.victims) {
                engine::Transform* at = avatars[static_cast<std::size_t>(i)];
                if (target.get() != at) SetTarget(at);
            }
            if (scan.victims.empty()) {
                SetTarget(nullptr);
            } else {
                // The victim's own measure, not that of the last avatar scanned.
                nextbotCorePoint = scan.eyePoint;
                targetDistance = scan.distance;
            }
        }
        if (transform().localPosition() != Vector3::zero()) transform().SetLocalPosition(Vector3::zero());
        if (!(transform().localRotation() == engine::Quaternion::identity()))
            transform().SetLocalRotation(engine::Quaternion::identity());
        if (!target) return false;
        return true;
    }
    engine::Transform* t = target.get();
    if (!t) return false;
    nextbotCorePoint = EyePointFor(t->position());
    targetDistance = Vector3::Distance(nextbotCorePoint, t->position());
    return true;
}

void Nextbot::StepSight() {
    // What the nextbot sees decides two things only: a hit, inside killDistance once the
    // pause after the last one is over (as this step will count it down), and the doubled
    // chase speed, from kBoostDistance out. Otherwise nothing reads it, so no ray.
    const bool mayHit =
        targetDistance < killDistance && std::fmax(0.0f, _stopTime - world().time().fixedDeltaTime) == 0.0f;
    if (!mayHit && targetDistance < kBoostDistance) {
        sightWait = 0;  // look at once on leaving the band
        return;
    }
    // Beyond kFreshSightDistance a sight a few steps old changes nothing a player can notice
    // (it only picks the chase speed there), so far nextbots look every kSightInterval steps,
    // each on its own phase so the rays spread over the steps.
    const bool far = targetDistance > kFreshSightDistance;
    if (far && sightWait > 0) {
        --sightWait;
        return;
    }
    if (far) {
        const Vector3 at = transform().position();
        sightWait = sightWait < 0 ? static_cast<int>(std::fabs(at.x) + std::fabs(at.z)) % kSightInterval
                                  : kSightInterval - 1;
    } else {
        sightWait = 0;
    }
    engine::Transform* t = target.get();
    const Vector3 aim = t->position() + Vector3::up() * kSightHeight;
    const Vector3 toAim = aim - nextbotCorePoint;
    // The ray ends just past the aim point, inside the target's body: whatever lies farther
    // cannot decide what the nextbot sees first.
    const float reach = std::fmin(kSightRange, toAim.magnitude() + kSightMargin);
    engine::RaycastHit hit;
    isSeePlayer =
        world().Service<engine::PhysicsWorld>().Raycast(nextbotCorePoint, toAim.normalized(), reach, hit) &&
        hit.tag() == "Player";
}

int Nextbot::DrawDamage() const {
    const Vector2Int r = nextbotAttribute->hurtRange;
    // A reversed range (the custom builder allows one) draws from [smaller, larger).
    return world().random().Range(std::min(r.x, r.y), std::max(r.x, r.y));
}

void Nextbot::StepHit() {
    IPlayer* player = targetPlayer();
    if (!player || _stopTime != 0.0f || !(targetDistance < killDistance) || !isSeePlayer) return;
    player->Kick(transform().forward() * nextbotAttribute->kickForce);
    player->Hurt(DrawDamage(), 0);
    _stopTime = stopTime;
}

void Nextbot::StepNoise() {
    if (nextbotId < 0) return;
    IPlayer* player = targetPlayer();
    if (!player) return;
    const float noise =
        targetDistance < noiseNextbotDistance ? 1.0f - targetDistance / noiseNextbotDistance : 0.0f;
    player->AddNoise(noise);
}

void Nextbot::ApplyShake() {
    if (!shake || shakeAnimationCurve.length() < 2) return;
    if (!(targetDistance < shakeAnimationCurve[1].time)) return;
    if (IPlayer* player = targetPlayer())
        player->Shake(shakeForce * shakeAnimationCurve.Evaluate(targetDistance));
}

void Nextbot::StepRhythm() {
    const bool stopAndGo =
        (tierId == NextbotTier::Jumping && stopingMoovingTime > 0.0f) || tierId == NextbotTier::Tarvok;
    if (!stopAndGo) {
        ApplyShake();
        SetSpeed();
        return;
    }
    const float dt = world().time().fixedDeltaTime;
    if (_stopingMoovingTime > 0.0f) {
        _stopingMoovingTime -= dt;
        if (_stopingMoovingTime <= 0.0f) {
            _moovingTime = moovingTime;
            SetSpeed();
        }
    }
    if (_moovingTime > 0.0f) {
        _moovingTime -= dt;
        if (_moovingTime <= 0.0f) {
            _stopingMoovingTime = stopingMoovingTime;
            ApplyShake();
            if (engine::NavMeshAgent* agent = nma.get()) agent->speed = 0.0f;
        }
    }
}

}  // namespace game
