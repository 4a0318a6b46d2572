#pragma once
// Restarts the running map and returns to the menu, on the map scene's object "Settings".
// A restart goes through "Loading Scene", which loads the map named by the preference
// "SCENE" again; the menu is the scene "Menu". In a room the owner's restart or return makes
// every other member reload its own map, and a client leaving its room makes every client
// of the room reload.
//
// Remote methods, without arguments: "SyncRestartScene" (every client restarts) and
// "SyncRestartSceneNotOwner" (every client but the owner restarts).
#include "engine/core/SceneSingleton.h"
#include "engine/net/SyncComponent.h"

namespace game {

// The scenes a restart and a return go through.
inline constexpr const char* kLoadingSceneName = "Loading Scene";
inline constexpr const char* kMenuSceneName = "Menu";
// The preference naming the map the loading scene loads.
inline constexpr const char* kScenePrefKey = "SCENE";

class PlayerSceneManager : public engine::SyncComponent, public engine::SceneSingleton<PlayerSceneManager> {
public:
    NB_TYPENAME(PlayerSceneManager)
    NB_METHODS(PlayerSceneManager, engine::SyncComponent, {"Restart", &PlayerSceneManager::Restart},
               {"GoMenu", &PlayerSceneManager::GoMenu},
               {"BroadcastRestartScene", &PlayerSceneManager::BroadcastRestartScene})

    PlayerSceneManager();

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Settings".
    static constexpr const char* kSingletonObject = "Settings";

    // The restart button: the owner of a room tells the others first; then the map reloads.
    void Restart();
    // The menu button: the same message to the room, then the menu.
    void GoMenu();
    // Makes every client of the room restart, this one included (the room menu's leave).
    void BroadcastRestartScene();

    void SyncRestartScene();
    void SyncRestartSceneNotOwner();

private:
    // A reload is on its way: a second request (the owner's restart reaching a member that
    // is already restarting) is not repeated.
    bool reloading = false;
    void TellMembersWhenOwner();
};

}  // namespace game
