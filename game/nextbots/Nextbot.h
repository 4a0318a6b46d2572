#pragma once
// One chasing enemy: a camera-facing picture (or frame animation), a looping 3D sound and a
// nav-mesh agent. The controller creates it, sets its flags and id before it starts; when it
// starts (on the room owner, or offline) it sets itself up from its descriptor (InitNextbot)
// and appends itself to the controller's list. Each physics step it runs the chase step:
// animate, keep a target in a room, mirror or publish its networked pose, sleep, measure the
// target from its eye point, cast a sight ray, steer, face, hit, raise noise and shake, and
// set its speed (with stop-and-go for the Jumping and Tarvok tiers).
//
// Remote methods: "SyncNextbotId" (int), "ToggleSound" (bool). Synchronised fields:
// "syncPos" (Vector3), "syncRot" (float, degrees).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncComponent.h"
#include "game/common/IControllableNextbot.h"
#include "game/nextbots/NextbotsManager.h"

namespace engine {
class AudioSource;
class Billboard;
class GameObject;
class NavMeshAgent;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class IPlayer;

class Nextbot : public engine::SyncComponent, public IControllableNextbot {
public:
    NB_TYPENAME(Nextbot)
    NB_METHODS(Nextbot, engine::SyncComponent, {"InitNextbot", &Nextbot::InitNextbot},
               {"SetSpeed", &Nextbot::SetSpeed}, {"RemoteToggleSound", &Nextbot::RemoteToggleSound},
               {"Unfreeze", &Nextbot::Unfreeze})

    Nextbot();

    std::shared_ptr<NextbotAttribute> nextbotAttribute;  // empty: the step does nothing
    IPlayer* iplayer = nullptr;  // the target's player interface; checked against iplayerAlive
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::NavMeshAgent> nma;
    float defaultSpeed = 0.0f;
    NextbotTier tierId = NextbotTier::Nerd;
    engine::Ref<engine::AudioSource> ad;
    engine::Ref<engine::Component> transformSynchronizable;  // may be absent
    // The camera-facing pictures; each sits on its own child object.
    std::vector<engine::Ref<engine::Billboard>> meshRenderers;
    engine::Ref<NextbotsManager> nextbotsManager;
    int nextbotId = 0;
    std::vector<engine::Ref<engine::Transform>> respawnPoints;
    float stopTime = 1.0f;
    float _stopTime = 0.0f;
    float killDistance = 0.0f;
    std::optional<GifAnimator> gifAnimator;
    engine::AnimationCurve shakeAnimationCurve;
    engine::Vector3 shakeForce{};
    bool shake = false;
    float stopingMoovingTime = 0.0f;
    float _stopingMoovingTime = 0.0f;
    float moovingTime = 0.0f;
    float _moovingTime = 0.0f;
    DifficultyLevel difficultyLevel = DifficultyLevel::Nerd;
    float noiseNextbotDistance = 20.0f;
    float criticalSpeedMultiplier = 1.0f;
    bool freeze = false;
    bool pause = false;
    engine::Ref<engine::GameObject> nextbotHat;  // may be absent
    float multiplayerWaitTime = 3.0f;
    float _multiplayerWaitTime = 3.0f;
    engine::Vector3 lastPos{};
    engine::Vector3 nextbotCorePoint{};
    bool isSeePlayer = false;  // the last sight ray's answer (see StepSight for when one is cast)
    int sightWait = -1;        // far steps to skip before the next sight ray; -1: none cast yet
    float dreamTime = 0.0f;
    bool isDreaming = false;
    float targetDistance = 0.0f;

    engine::SyncVar<engine::Vector3> syncPos{*this, "syncPos", engine::Vector3{}};
    engine::SyncVar<float> syncRot{*this, "syncRot", 0.0f};

    float defaultSummarySpeed = 0.0f;
    float summaryAngularSpeed = 0.0f;
    float summaryAacceleration = 0.0f;

    // Properties over _isControlling, _multiplayer, _isOwnerNextbot.
    bool isControlling() const { return _isControlling; }
    void SetIsControlling(bool value);
    bool multiplayer() const { return _multiplayer; }
    void SetMultiplayer(bool value);
    bool isOwnerNextbot() const { return _isOwnerNextbot; }
    void SetIsOwnerNextbot(bool value);

    void Start() override;
    void FixedUpdate() override;

    // Takes the descriptor of nextbotId and applies it.
    void InitNextbot();
    // Agent speed, angular speed and acceleration from the tier, difficulty and critical
    // multiplier, doubled while the target is unseen and kBoostDistance or more away.
    void SetSpeed();
    // A new target (may be empty): clears the old target's noise first.
    void SetTarget(engine::Transform* newTarget);
    void SetNextbotTexture(const std::shared_ptr<engine::Texture>& picture);
    void Teleport(engine::Vector3 position);
    void BroadcastNextbotId(int id);
    void SyncNextbotId(int id);  // remote
    void RemoteToggleSound() override;
    bool SoundEnabled() const override;
    void ToggleSound(bool value);  // remote
    // The user whose client holds this networked nextbot ("" when none).
    std::string DriverName() const;
    void Unfreeze();

    // The eye point for a player at `playerPosition`: the position raised by the height
    // difference when it is in (0, 1.7), by 1.7 above that, not at all otherwise.
    engine::Vector3 EyePointFor(engine::Vector3 playerPosition) const;
    static engine::Vector3 EyePoint(engine::Vector3 nextbotPosition, engine::Vector3 playerPosition);

    // A controlled nextbot's victim scan over the avatars' positions: every avatar closer
    // than killDistance to its eye point is a victim, in order; the last one is the target,
    // and its own eye point and distance are the ones the hit, noise and shake use.
    struct VictimScan {
        std::vector<int> victims;  // indices into the positions, in scan order
        engine::Vector3 eyePoint{};
        float distance = 0.0f;
    };
    static VictimScan ScanVictims(engine::Vector3 nextbotPosition,
                                  const std::vector<engine::Vector3>& positions, float killDistance);
    // The live target interface (nullptr once its object is gone).
    IPlayer* targetPlayer() const;

    // Switches the sound source on (resuming the clip where it stood) or off.
    void SetSoundEnabled(bool on);

    static constexpr float kStepFrameTime = 1.0f / 60.0f;
    static constexpr float kMaxEyeRaise = 1.7f;
    static constexpr float kSightHeight = 0.255f;
    static constexpr float kSightRange = 100.0f;
    static constexpr float kSightMargin = 1.0f;     // past the aim point, into the target's body
    static constexpr float kBoostDistance = 10.0f;  // unseen from here on: twice the speed
    static constexpr float kFreshSightDistance = 12.0f;
    static constexpr int kSightInterval = 4;
    static constexpr float kNullSleepTime = 90.0f;

private:
    void StepAnimation();
    // Room upkeep; false when the step ends here.
    bool StepRoom();
    void Publish();
    // Sleep; false while asleep.
    bool StepSleep();
    // Eye point, distance and (controlled) victim scan; false when the step ends here.
    bool StepEyePoint();
    void StepSight();
    void StepHit();
    void StepNoise();
    void StepRhythm();
    void ApplyShake();
    int DrawDamage() const;
    void ResolveRefs();

    bool _isControlling = false;
    bool _multiplayer = false;
    bool _isOwnerNextbot = false;
    engine::Ref<engine::Object> iplayerAlive;  // lifetime of iplayer's component
    float pausedSoundTime = 0.0f;
};

}  // namespace game
