#include "game/multiplayer/NextbotsRoomMenu.h"

#include "engine/core/World.h"
#include "engine/ui/InputField.h"

namespace game {

std::vector<IRoomAvatar*> NextbotsRoomMenu::UsersInRoom() const {
    std::vector<IRoomAvatar*> present;
    for (const auto& user : usersInRoom)
        if (IRoomAvatar* avatar = user.get()) present.push_back(avatar);
    return present;
}

std::string NextbotsRoomMenu::PlayerNameText() const {
    engine::InputField* field = playerName.get();
    return field ? field->text() : std::string();
}

}  // namespace game
