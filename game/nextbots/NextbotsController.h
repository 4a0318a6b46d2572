#pragma once
// The nextbots of a map scene, on the object "Nextbots controller". When the map starts it
// creates every chosen nextbot (NextbotsManager::nbsInGame) as many times as chosen: offline
// as copies of `nextbotPrefab` chasing the local player, online through the room's spawner.
// It pauses, resumes, freezes and deletes them for the rest of the game, hands a nextbot to
// the local player (and switches between them), and in a room the owner re-targets the
// nextbots among the living players every `chooseTargetTime` seconds.
//
// Remote method: "SyncNextbots" (no arguments).
#include <cstdint>
#include <functional>
#include <map>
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

    // Asks the room for a networked object of the template registered under `name`. The
    // room answers later: the object arrives through Adopt with the returned ticket (0: the
    // room cannot make it now). Empty: online spawning falls back to `nextbotMultiplayerPrefab`.
    using Spawner = std::function<std::uint32_t(const std::string& name, engine::Vector3 position)>;
    static constexpr const char* kMultiplayerPrefabName = "Nextbot multiplayer";
    // A member asks for the nextbot ids this many times at most, `kSyncRetrySeconds` apart,
    // while a copy still has no descriptor; the owner answers each member as often.
    static constexpr int kSyncAttempts = 4;
    static constexpr float kSyncRetrySeconds = 1.5f;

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
    // Online it is asked of the room and set up in Adopt: nullptr then.
    Nextbot* InstantiateNextbot(int nbId);
    // Sets up a networked nextbot the room built here: `ticket` is this client's own request
    // for it, 0 for a copy of another client's (which takes its id from the owner).
    void Adopt(engine::GameObject& go, std::uint32_t ticket);

    // Room handlers (hooked to the online state's events when the controller starts).
    void JoinedRoom();
    void OtherJoinedRoom();
    void LeftRoom();
    void SyncNextbots();  // remote
    engine::Routine WaitNextbotLoaded();
    // Asks again for the nextbot ids while a copy has no descriptor, a bounded number of times.
    engine::Routine RetrySyncNextbots();

    // Called by a nextbot when it starts.
    void Append(Nextbot* nextbot);

private:
    // How often this owner has answered each member's request for the nextbots since it joined.
    std::map<std::string, int> answeredSync;
    // This client's requests for networked nextbots on their way: ticket to nextbot id.
    std::map<std::uint32_t, int> pendingSpawns;
    // Some nextbot copy here has no descriptor yet (or none has arrived).
    bool CopiesWaiting() const;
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
