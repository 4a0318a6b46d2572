#pragma once
// The escape game mode's pick-ups: keys count like coins ("Keys: 2/6") and top health up to
// 100; the last key opens the exit (the notice shows), and from then on reaching any exit
// door wins the map. The exit stays open for the scene's life, also across reloads.
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/CountedItemsController.h"

namespace game {

class KeysController : public CountedItemsController {
public:
    NB_TYPENAME(KeysController)

    KeysController() : CountedItemsController("Keys") {}

    engine::Ref<engine::Text> keysCountText;
    engine::Ref<engine::Text> goExitText;  // the exit notice, its object off in the scene
    std::vector<engine::Ref<engine::Transform>> door;

    int keysCount() const { return Count(); }
    void SetKeysCount(int value) { SetCount(value); }
    bool isExitOpen() const { return goExit; }

    void OnItemPickUp(int _itemId, bool broadcastRemote) override;
    void OnUpdate() override;

protected:
    engine::Text* CountText() const override { return keysCountText.get(); }

private:
    bool goExit = false;
};

}  // namespace game
