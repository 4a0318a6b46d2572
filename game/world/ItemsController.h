#pragma once
// Base of the map's pick-up controllers (coins, keys, medkits). The controller's children
// mark where its items lie; at start it places one copy of `itemObject` at each mark, and
// every frame it picks up (at most) one item the local player has come strictly closer to
// than `itemPickupRange`. It also owns the once-per-scene win: the nextbots freeze, the win
// panel shows and the timer stops. In a room pick-ups, wins and reloads reach every member.
//
// Remote methods: "BroadCastPickUp" (int item, string sender), "BroadCastOnWin" (string
// sender), "BroadcastRemoteReload" (string sender); a copy ignores calls carrying its own
// user name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/net/SyncComponent.h"

namespace engine {
class GameObject;
class Transform;
class IRoomTransport;
}  // namespace engine

namespace game {

class PlayerSounds;

class ItemsController : public engine::SyncComponent {
public:
    NB_TYPENAME(ItemsController)

    struct Item {
        // Reads as none once picked up, until a reload places a new one.
        engine::Ref<engine::GameObject> item;
    };

    ItemsController();

    // ---- Scene fields ----
    std::vector<engine::Ref<engine::Transform>> itemsPos;  // the children are appended at start
    engine::Ref<engine::Transform> player;
    engine::Prefab itemObject;
    float itemPickupRange = 1.2f;
    engine::Vector3 rotatingSpeed{};  // degrees per second about the item's own axes
    std::string itemSoundName = "Noname";
    float soundVolume = 1.0f;
    engine::Ref<PlayerSounds> playerSounds;
    engine::Ref<engine::GameObject> winPanel;

    // ---- State ----
    std::vector<Item> items;  // one per mark, same index; empty before start

    // Number of items (marks) of the controller.
    int itemCount() const { return static_cast<int>(items.size()); }
    // The items exist (the base OnStart has run).
    bool started() const { return hasStarted; }
    bool isWon() const { return win; }
    // Whether item `id` is present now.
    bool ItemPresent(int id) const;

    virtual void OnStart();
    virtual void OnUpdate() {}
    virtual void Reload(bool broadcastRemote);
    virtual void OnItemPickUp(int _itemId, bool broadcastRemote);
    void OnWin(bool broadcastRemote);
    void JoinedRoom(engine::IRoomTransport* multiplayer, const std::string& room, const std::string& user);

    // Remote methods.
    void BroadCastPickUp(int _itemId, std::string UName);
    void BroadCastOnWin(std::string UName);
    void BroadcastRemoteReload(std::string UName);

    void Start() override;
    void Update() override;

protected:
    // The local player controls a nextbot: no pick-ups, no per-frame rules.
    bool PlayerControlsNextbot() const;
    // Online state: in a room, and this client's user name.
    bool IsMultiplayer() const;
    std::string MyUserName() const;
    // Places a new copy of the item at mark k.
    void PlaceItem(int k);

private:
    bool win = false;
    bool hasStarted = false;
};

}  // namespace game
