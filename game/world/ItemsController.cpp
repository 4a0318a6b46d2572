/*
 * Runs the life of a set of items: place, watch, pick up, win and reload. Start fills the lists
 * through the virtual OnStart, and Update then passes the first item in range to OnItemPickUp. An
 * item's index also names it to other clients, so the marks must be in the same order on all of
 * them. The broadcastRemote flag decides whether an action is sent to the room; the remote methods
 * pass false, so a received call isn't sent on again.
 */
#include "game/world/ItemsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/common/RoomSession.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"
#include "game/player/PlayerSounds.h"
#include "game/world/Timer.h"

namespace game {

ItemsController::ItemsController() {
    // These names must match the strings given to Broadcast below.
    RegisterRemote("BroadCastPickUp", &ItemsController::BroadCastPickUp);
    RegisterRemote("BroadCastOnWin", &ItemsController::BroadCastOnWin);
    RegisterRemote("BroadcastRemoteReload", &ItemsController::BroadcastRemoteReload);
}

bool ItemsController::ItemPresent(int id) const {
    // The range test comes first, because ids also arrive from other clients.
    return id >= 0 && id < itemCount() && items[static_cast<std::size_t>(id)].item;
}

bool ItemsController::IsMultiplayer() const {
    return session::Of(world()).IsMultiplayer();
}

std::string ItemsController::MyUserName() const {
    return session::Of(world()).MyUserName();
}

bool ItemsController::PlayerControlsNextbot() const {
    Player* p = Player::instance(world());
    return p && p->IsControlling();
}

void ItemsController::Start() {
    // Goes before the subscription, so a join event, which reloads, finds the item list filled.
    OnStart();
    if (IRoomSession* room = session::Find(world()))
        room->JoinRoomEvent().Subscribe(
            *this, [this](engine::IRoomTransport* multiplayer, const std::string& room,
                          const std::string& user) { JoinedRoom(multiplayer, room, user); });
}

void ItemsController::PlaceItem(int k) {
    // k must be a valid index; a lost mark or an unset prefab leaves the slot as it is.
    engine::Transform* mark = itemsPos[static_cast<std::size_t>(k)].get();
    if (!mark || !itemObject) return;
    items[static_cast<std::size_t>(k)].item =
        world().Instantiate(itemObject, mark->position(), engine::Quaternion::identity(), &transform());
}

void ItemsController::OnStart() {
    // All marks are gathered before the first item is placed, because PlaceItem parents its copies
    // to this same transform and they would be taken for marks.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform().children()))
        itemsPos.emplace_back(child);
    items.assign(itemsPos.size(), Item{});
    for (int k = 0; k < itemCount(); ++k) PlaceItem(k);
    hasStarted = true;
}

void ItemsController::Update() {
    if (PlayerControlsNextbot()) return;
    engine::Transform* playerTransform = player.get();
    const float dt = world().time().deltaTime();
    // The bound is on the square, so speeds below 0.00001 degrees per second count as no spin.
    const bool spin = rotatingSpeed.sqrMagnitude() >= 1e-10f;
    for (int k = 0; k < itemCount(); ++k) {
        engine::GameObject* item = items[static_cast<std::size_t>(k)].item.get();
        if (!item) continue;
        if (playerTransform && engine::Vector3::Distance(playerTransform->position(),
                                                         item->transform().position()) < itemPickupRange) {
            // A second item in range waits for the next Update. OnUpdate is called here as well,
            // because the return skips the call at the end.
            OnItemPickUp(k, true);
            OnUpdate();
            return;
        }
        if (spin) item->transform().Rotate(rotatingSpeed * dt, engine::Space::Self);
    }
    OnUpdate();
}

void ItemsController::OnItemPickUp(int _itemId, bool broadcastRemote) {
    if (!ItemPresent(_itemId)) return;
    Item& record = items[static_cast<std::size_t>(_itemId)];
    // The sound comes before the destruction, since a remote pick-up plays at the item's position.
    if (PlayerSounds* sounds = playerSounds.get(); sounds && !itemSoundName.empty()) {
        if (broadcastRemote)
            sounds->PlayPlayerClip(itemSoundName, soundVolume);
        else
            sounds->PlayPlayerClip(itemSoundName, soundVolume, record.item->transform().position());
    }
    // Gone at once: a pick-up of the same item arriving in this frame finds nothing.
    world().Destroy(record.item.get());
    record.item.reset();
    if (IsMultiplayer() && broadcastRemote) Broadcast("BroadCastPickUp", _itemId, MyUserName());
}

void ItemsController::OnWin(bool broadcastRemote) {
    // Reload leaves win set, so collecting everything again has no further effect here.
    if (win) return;
    world().log().Info("You win");
    if (NextbotsController* nbs = NextbotsController::instance(world())) nbs->FreezeAll();
    if (engine::GameObject* panel = winPanel.get()) panel->SetActive(true);
    if (Timer* timer = Timer::instance(world())) timer->isWork = false;
    win = true;
    if (IsMultiplayer() && broadcastRemote) Broadcast("BroadCastOnWin", MyUserName());
}

void ItemsController::Reload(bool broadcastRemote) {
    // Only empty slots are filled, so items still lying there aren't duplicated.
    for (int k = 0; k < itemCount(); ++k)
        if (!items[static_cast<std::size_t>(k)].item) PlaceItem(k);
    if (IsMultiplayer() && broadcastRemote) Broadcast("BroadcastRemoteReload", MyUserName());
}

void ItemsController::JoinedRoom(engine::IRoomTransport*, const std::string&, const std::string&) {
    Reload(true);
}

void ItemsController::BroadCastPickUp(int _itemId, std::string UName) {
    if (UName == MyUserName()) return;
    // Another client's index outside our list, or an item already gone here, changes nothing.
    if (!ItemPresent(_itemId)) return;
    // The call is virtual, so a derived controller's rules, such as the coin count, also run for
    // remote pick-ups.
    OnItemPickUp(_itemId, false);
}

void ItemsController::BroadCastOnWin(std::string UName) {
    if (UName == MyUserName()) return;
    OnWin(false);
}

void ItemsController::BroadcastRemoteReload(std::string UName) {
    // The sender has reloaded before broadcasting, so its own call coming back must not reload a
    // second time.
    if (UName == MyUserName()) return;
    Reload(false);
}

}  // namespace game
