#pragma once
// The tips panel between the menu and the loading scene. It shows the tips of the chosen game
// mode the first time that mode is played at difficulty 0 and the first time it is played at a
// higher difficulty; otherwise it hides itself and goes straight on to loading. All its work
// runs when it starts; a panel that stays is left by its play button.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Menu;

class GameTips : public engine::Component {
public:
    NB_TYPENAME(GameTips)

    struct TextField {
        std::string name;
        engine::Ref<engine::GameObject> tipsTextField;
        engine::Ref<engine::GameObject> bhopText;
        engine::Ref<engine::GameObject> nerdText;
    };

    std::vector<TextField> textFields;  // by game mode: 0 coins, 1 survival, 2 escape
    engine::Ref<Menu> menu;

    void Start() override;

    // Whether the last start kept the panel on screen.
    bool stayed() const { return stays; }

private:
    bool stays = false;
};

}  // namespace game
