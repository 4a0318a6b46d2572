#pragma once
// The coins game mode's pick-ups: every coin counts ("Coins: 3/20"), heals 10 below 90
// health, and the last one wins the map.
#include "engine/core/Ref.h"
#include "game/world/CountedItemsController.h"

namespace game {

class CoinController : public CountedItemsController {
public:
    NB_TYPENAME(CoinController)

    CoinController() : CountedItemsController("Coins") {}

    engine::Ref<engine::Text> coinsCountText;

    int coinsCount() const { return Count(); }
    void SetCoinsCount(int value) { SetCount(value); }

    void OnItemPickUp(int _itemId, bool broadcastRemote) override;

protected:
    engine::Text* CountText() const override { return coinsCountText.get(); }
};

}  // namespace game
