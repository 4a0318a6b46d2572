#include "game/frontend/PlayerSceneManager.h"

#include "engine/core/World.h"
#include "game/common/RoomSession.h"

namespace game {

namespace {

bool OnlineOwner(engine::World& world) {
    IRoomSession& room = session::Of(world);
    return room.IsOwner() && room.IsMultiplayer();
}

bool IsOwner(engine::World& world) {
    return session::Of(world).IsOwner();
}

}  // namespace

PlayerSceneManager::PlayerSceneManager() {
    RegisterRemote("SyncRestartScene", &PlayerSceneManager::SyncRestartScene);
    RegisterRemote("SyncRestartSceneNotOwner", &PlayerSceneManager::SyncRestartSceneNotOwner);
}

void PlayerSceneManager::TellMembersWhenOwner() {
    if (OnlineOwner(world())) Broadcast("SyncRestartSceneNotOwner");
}

void PlayerSceneManager::Restart() {
    if (reloading) return;
    reloading = true;
    TellMembersWhenOwner();
    engine::World& w = world();
    // The loading scene reloads the map that SCENE names: the one running here, also when
    // the game was started on it directly rather than from the menu.
    const std::string running = w.scenes().activeScene().name();
    if (!running.empty() && running != kLoadingSceneName && running != kMenuSceneName)
        w.prefs().SetString(kScenePrefKey, running);
    if (w.scenes().HasScene(kLoadingSceneName)) {
        w.scenes().LoadScene(kLoadingSceneName);
    } else {
        // A build without the loading scene reloads the map straight away.
        w.scenes().LoadScene(w.prefs().GetString(kScenePrefKey, running));
    }
}

void PlayerSceneManager::GoMenu() {
    TellMembersWhenOwner();
    if (!world().scenes().HasScene(kMenuSceneName)) {
        world().log().Warning("PlayerSceneManager: this build has no scene \"Menu\"; the map goes on");
        return;
    }
    world().scenes().LoadScene(kMenuSceneName);
}

void PlayerSceneManager::BroadcastRestartScene() {
    Broadcast("SyncRestartScene");
}

void PlayerSceneManager::SyncRestartScene() {
    Restart();
}

void PlayerSceneManager::SyncRestartSceneNotOwner() {
    // Only the room's owner restarts the members' maps.
    const std::string& sender = remoteSender();
    const std::string owner = session::Of(world()).OwnerName();
    if (!sender.empty() && !owner.empty() && sender != owner) return;
    if (!IsOwner(world())) Restart();
}

}  // namespace game
