#pragma once
// Medkits: each pick-up heals the local player to exactly full health. Not tied to a game
// mode and without a count.
#include "engine/core/Ref.h"
#include "game/world/ItemsController.h"

namespace game {

class Player;

class MedkitController : public ItemsController {
public:
    NB_TYPENAME(MedkitController)

    engine::Ref<Player> playerClass;

    void OnItemPickUp(int _itemId, bool broadcastRemote) override;
};

}  // namespace game
