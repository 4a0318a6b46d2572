#pragma once
// The local player's life in a map scene, on the object "Player Controller". It owns the
// map's respawn points and places the player on a random one (at map start, after a fall
// below the map, at respawn). When the player dies it throws a rag doll from the player's
// pose, swaps the living view for the death view, stops the timer and counts down
// `respawnTime` seconds of frame time, then shows the respawn screen and the interstitial
// advert it asked for when the map started. The respawn button calls RespawnPlayer.
//
// It also carries the two synchronised speed values the nextbots give the player and hands
// them to the player's body while its own base multiplier is still 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "engine/net/SyncComponent.h"
#include "game/common/IInterstitialAd.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class IGameClock;

class PlayerController : public engine::SyncComponent, public engine::SceneSingleton<PlayerController> {
public:
    NB_TYPENAME(PlayerController)
    NB_METHODS(PlayerController, engine::SyncComponent, {"RespawnPlayer", &PlayerController::RespawnPlayer},
               {"TeleportPlayerRandom", &PlayerController::TeleportPlayerRandom})

    PlayerController();

    std::vector<engine::Ref<engine::GameObject>> activateObjects;     // living view
    std::vector<engine::Ref<engine::GameObject>> disactivateObjects;  // death view
    engine::Ref<engine::Transform> respawnPointsObject;               // its children are the respawn points
    std::vector<engine::Ref<engine::Transform>> respawnPoints;        // filled at start, child order
    engine::Ref<engine::Light> playerLight;
    engine::Ref<engine::Light> dollLight;
    engine::Ref<engine::Camera> dollCamera;
    float respawnTime = 5.0f;                       // seconds of frame time from death to the respawn screen
    float _respawnTime = 0.0f;                      // remaining countdown; runs while above 0
    engine::Ref<engine::GameObject> playerRigdoll;  // the rag doll, with its death sound
    engine::Ref<engine::Rigidbody> dollRig;         // receives the death force
    float explosionForce = 0.0f;                    // each nextbot's set-up writes its kill force here
    engine::Ref<IGameClock> timer;
    engine::Ref<IInterstitialAd> interstitialAdManager;  // the scene's advert; may be empty
    engine::Ref<engine::GameObject> respawnCanvas;       // the respawn screen and its button
    engine::SyncVar<float> defaultSpeed{*this, "defaultSpeed", 0.0f};
    engine::SyncVar<float> speedMultiplier{*this, "speedMultiplier", 0.0f};
    bool playerDeath = false;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Player Controller".
    static constexpr const char* kSingletonObject = "Player Controller";

    void Start() override;
    void Update() override;

    // Moves the player to a random respawn point with yaw 0 and clears the noise overlay.
    // Without respawn points the player keeps its place and a warning is logged.
    void TeleportPlayerRandom();
    // Handler of the player's death event; a second death while dead changes nothing.
    void OnDeath();
    // The respawn button: revives the player at a random respawn point, protected for 180
    // steps, hides the respawn screen and restarts the timer for the whole room. Does
    // nothing while the player is alive.
    void RespawnPlayer();
    // Living view on (status true) or death view on (false).
    void OnActivateObjects(bool status);

private:
    void ShowRespawnScreen();
    // The linked timer, else the scene's (the timer is set up after this controller).
    IGameClock* TheTimer();
    // Name of the respawn point the player was last placed on (for the log).
    std::string lastPlacedAt;
};

}  // namespace game
