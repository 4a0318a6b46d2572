/*
 * Heals by exactly the missing amount after the base pick-up, so with full health at 100, 30 gains
 * 70.
 */
#include "game/world/MedkitController.h"

#include "game/player/Player.h"

namespace game {

void MedkitController::OnItemPickUp(int _itemId, bool broadcastRemote) {
    if (!ItemPresent(_itemId)) return;
    ItemsController::OnItemPickUp(_itemId, broadcastRemote);
    if (Player* p = playerClass.get()) p->Heal(Player::kFullHealth - p->healthBar.value);
}

}  // namespace game
