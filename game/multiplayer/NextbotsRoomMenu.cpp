#include "game/multiplayer/NextbotsRoomMenu.h"

#include "engine/core/World.h"
#include "engine/ui/InputField.h"

namespace game {

NextbotsRoomMenu* NextbotsRoomMenu::instance() {
    engine::World* world = engine::World::Current();
    return world ? instance(*world) : nullptr;
}

NextbotsRoomMenu* NextbotsRoomMenu::instance(engine::World& world) {
    return world.Singleton<NextbotsRoomMenu>("Network");
}

std::vector<MultiplayerAvatar*> NextbotsRoomMenu::GetAliveUsers() const {
    std::vector<MultiplayerAvatar*> alive;
    if (!isUserAlive) return alive;
    for (const auto& user : usersInRoom)
        if (MultiplayerAvatar* avatar = user.get())
            if (isUserAlive(*avatar)) alive.push_back(avatar);
    return alive;
}

std::string NextbotsRoomMenu::PlayerNameText() const {
    engine::InputField* field = playerName.get();
    return field ? field->text() : std::string();
}

}  // namespace game
