#pragma once
// The nextbots of a map scene, on the object "Nextbots controller". When the map starts it
// creates every chosen nextbot (NextbotsManager::nbsInGame) as many times as chosen: offline
// as copies of `nextbotPrefab` chasing the local player, online through the room's spawner.
// It pauses, resumes, freezes and deletes them for the rest of the game, hands a nextbot to
// the local player (and switches between them), and in a room the owner re-targets the
// nextbots among the living players every `chooseTargetTime` seconds.
//
// Remote method: "SyncNextbots" (no arguments).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/World.h"
#include "engine/net/SyncComponent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Nextbot;
class PlayerController;

class NextbotsController : public engine::SyncComponent, public engine::SceneSingleton<NextbotsController> {
public:
    NB_TYPENAME(NextbotsController)
    NB_METHODS(NextbotsController, engine::SyncComponent, {"LoadAll", &NextbotsController::LoadAll},
               {"DeleteAll", &NextbotsController::DeleteAll}, {"FreezeAll", &NextbotsController::FreezeAll},
               {"PauseAll", &NextbotsController::PauseAll}, {"UnpauseAll", &NextbotsController::UnpauseAll},
               {"ResetTargets", &NextbotsController::ResetTargets},
               {"ControllingNextbot", &NextbotsController::ControllingNextbot},
               {"SwitchControllingNB", &NextbotsController::SwitchControllingNB})

    // Creates a networked object from the template registered under `name`; the room
    // package fills it. Empty: online spawning falls back to `nextbotMultiplayerPrefab` here.
    using Spawner = std::function<engine::GameObject*(const std::string& name, engine::Transform* parent)>;
    static constexpr const char* kMultiplayerPrefabName = "Nextbot multiplayer";

    NextbotsController();

    bool disableNBEditor = false;                // freeze the nextbots made at start
    engine::Prefab nextbotPrefab;                // the offline template
    engine::Prefab nextbotMultiplayerPrefab;     // the networked template ("Nextbot multiplayer")
    std::vector<engine::Ref<Nextbot>> nextbots;  // in the order they started
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::Transform> respawnPointsObject;
    Spawner spawner;
    float chooseTargetTime = 30.0f;
    float _chooseTargetTime = 0.0f;
    bool isControllingNextbot = false;
    engine::Ref<engine::GameObject> controllingNextbotToggle;
    engine::Ref<engine::GameObject> playAsNBButton;
    int controllingNBId = 0;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Nextbots controller".
    static constexpr const char* kSingletonObject = "Nextbots controller";

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void LoadAll();
    void DeleteAll();
    void FreezeAll();
    void PauseAll();
    void UnpauseAll();
    void ResetTargets();
    void ControllingNextbot();
    void SetControllingNextbot(int index);
    void SwitchControllingNB();
    // Creates one nextbot of id `nbId` (it starts later, then appends itself to `nextbots`).
    Nextbot* InstantiateNextbot(int nbId);

    // Room handlers (hooked to the online state's events when the controller starts).
    void JoinedRoom();
    void OtherJoinedRoom();
    void LeftRoom();
    void SyncNextbots();  // remote
    engine::Routine WaitNextbotLoaded();

    // Called by a nextbot when it starts.
    void Append(Nextbot* nextbot);

private:
    // Members whose request for the nextbots this owner has answered since they joined.
    std::set<std::string> answeredSync;
    std::vector<engine::Vector3> focusPoints;  // kept between steps: no allocation in the step
    void Retarget();
    // Hands the players' positions to the crowd, which steers finely only near them.
    void FocusCrowd();
    void HookRoomEvents();
    bool freezeOnStart = false;  // disableNBEditor: freeze the first nextbots as they start
    int pendingFreeze = 0;
    int lastLoadCount = 0;  // nextbots the last LoadAll made
    bool roomHooked = false;
};

}  // namespace game
