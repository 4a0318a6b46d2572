/*
 * Adds the coin rules to a pick-up once the base class has removed the item.
 */
#include "game/world/CoinController.h"

#include "game/player/Player.h"

namespace game {

void CoinController::OnItemPickUp(int _itemId, bool broadcastRemote) {
    // Checked here too, because the base's own check can't stop the count below.
    if (!ItemPresent(_itemId)) return;
    ItemsController::OnItemPickUp(_itemId, broadcastRemote);
    SetCoinsCount(coinsCount() + 1);
    if (coinsCount() == itemCount()) OnWin(true);
    if (Player* p = playerClass.get(); p && p->healthBar.value < 90) p->Heal(10);
    ApplyProgressRules();
}

}  // namespace game
