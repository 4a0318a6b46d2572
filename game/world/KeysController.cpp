/*
 * Counts keys, tops up health and ends the map at an exit door. OnItemPickUp sets goExit once the
 * count reaches the number of items, and only then does OnUpdate start measuring the distance to
 * the doors.
 */
#include "game/world/KeysController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"

namespace game {

void KeysController::OnItemPickUp(int _itemId, bool broadcastRemote) {
    // An item that is no longer present neither counts nor heals.
    if (!ItemPresent(_itemId)) return;
    ItemsController::OnItemPickUp(_itemId, broadcastRemote);
    SetKeysCount(keysCount() + 1);
    if (keysCount() >= itemCount()) {
        goExit = true;
        if (engine::Text* notice = goExitText.get()) notice->gameObject().SetActive(true);
    }
    if (Player* p = playerClass.get()) {
        const int h = p->healthBar.value;
        // With full health at 100, 85 gains 10 and 95 gains only 5.
        if (h < Player::kFullHealth) p->Heal(h <= 90 ? 10 : Player::kFullHealth - h);
    }
    ApplyProgressRules();
}

void KeysController::OnUpdate() {
    if (PlayerControlsNextbot() || !goExit) return;
    engine::Transform* at = player.get();
    if (!at) return;
    for (const auto& exit : door)
        if (engine::Transform* d = exit.get())
            if (engine::Vector3::Distance(at->position(), d->position()) < itemPickupRange) OnWin(true);
}

}  // namespace game
